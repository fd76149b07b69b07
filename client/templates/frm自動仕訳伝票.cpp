/*
 * Runs the screen for journal slip templates in two modes: registering templates, and working
 * through the periodic ones month by month. The constructor builds the controls, loading creates
 * the business object and binds the slip lines to its recordset, and the first activation hands
 * over the slip type and operator. The business object reads records and calls back into this form
 * to show data, totals and focus. state_ ties the rest together: it selects the button mask, the
 * locks, the status text and whether the form may close, so after it changes the buttons and
 * status need updating.
 */
#include "client/templates/frm自動仕訳伝票.h"

#include <QApplication>
#include <QFrame>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm検索.h"
#include "client/descriptions/Frm摘要登録.h"
#include "client/descriptions/frm摘要選択.h"
#include "client/slips/ui/SlipLineParts.h"
#include "client/templates/frm自動仕訳登録.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "rows/DR仕訳明細部門別.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

using namespace Qt::StringLiterals;

QPointer<frm自動仕訳伝票> gfrm自動仕訳伝票;
QPointer<frm自動仕訳伝票> gfrm定時仕訳;

namespace {

// Returned by the business object when there is no record. formLoad accepts it, since a company
// without templates is not an error.
const QString kEmpty = u"Recordset is Empty"_qs;
const QString kCloseTitle = u"Dadozuvedu"_qs;
// Indexed by button number: 0 to 12 stand below the slip, 13 and 14 on the month panel.
const char16_t* const kCaptions[15] = {u"<<",     u"<",    u">",    u">>",   u"新規",
                                       u"編集",   u"保存", u"中止", u"削除", u"コピー",
                                       u"行挿削", u"実行", u"終了", u"実行", u"キャンセル"};
// These take the place of the captions of buttons 1 to 3 while a slip is edited or added.
const char16_t* const kTaxCaptions[3] = {u"\u3000税\u3000区分", u"\u3000税\u3000処理", u"\u3000税\u3000端数"};

QString statusText(int32_t state) {
    switch (state) {
        case 0:
            return u"データベース接続エラー"_qs;
        case 1:
            return u"編集中ではない"_qs;
        case 2:
            return u"編集中"_qs;
        case 3:
            return u"新規レコードの追加中"_qs;
        case 4:
            return u"この伝票は削除されています"_qs;
        case 6:
            return u"新規ボタンを押してください"_qs;
        // Other states, such as 5, leave the status line blank.
        default:
            return {};
    }
}

// The boxes share one name and are told apart by their index, which matches their place in boxes_.
lumeno::SuperTB* inputBox(QWidget* parent, int index, const QString& caption, int16_t captionWidth,
                          int32_t fieldType) {
    auto* box = lumeno::SuperTB::fromDesign(parent, {{u"Text"_qs, QString()},
                                                     {u"FieldType"_qs, fieldType},
                                                     {u"Caption"_qs, caption},
                                                     {u"CaptionWidth"_qs, captionWidth},
                                                     {u"UpDownOrRightLeft"_qs, int16_t(1)}});
    box->setName(u"SuperTB1"_qs);
    box->setIndex(int16_t(index));
    box->ChangeColorOk(true);
    return box;
}

}  // namespace

// ---- Opening ------------------------------------------------------------------------------------------

frm自動仕訳伝票* open自動仕訳伝票(const SlipOperator& op) {
    // The operator is taken over only when the form is created; an open form is shown again with
    // the one it has.
    if (!gfrm自動仕訳伝票) {
        gfrm自動仕訳伝票 = new frm自動仕訳伝票(op, false);
        gfrm自動仕訳伝票->setDestroyOnUnload(true);
    }
    gfrm自動仕訳伝票->showForm();
    return gfrm自動仕訳伝票;
}

frm自動仕訳伝票* open定時仕訳(const SlipOperator& op) {
    // A form that is already loaded comes forward without the question, so the month's flags are
    // not reset in the middle of the work.
    if (gfrm定時仕訳 && gfrm定時仕訳->isLoaded()) {
        gfrm定時仕訳->showForm();
        return gfrm定時仕訳;
    }
    // No is the default button, because Yes sets 今月の処理 to 2 in every row of the table, with no
    // condition.
    if (forms::msgBox(u"今月の処理をクリアーしますか"_qs,
                      forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2) ==
        forms::answer::Yes) {
        const QString failed =
            sfCnExecute(u"UPDATE T_自動仕訳伝票 SET T_自動仕訳伝票.今月の処理 = 2;"_qs,
                        gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        if (!failed.isEmpty()) {
            forms::msgBox(
                chainError(failed, u"cmd定時仕訳_Click "_qs, -1, u"sfCnExecute の呼び出しでエラー"_qs));
            // The caller gets null here and must be ready for it: the form is not opened when the
            // reset failed.
            return nullptr;
        }
    }
    gfrm定時仕訳 = new frm自動仕訳伝票(op, true);
    gfrm定時仕訳->setDestroyOnUnload(true);
    // Given before showForm, ahead of the loading and activation that read the slip type.
    gfrm定時仕訳->set伝票タイプ(3);
    gfrm定時仕訳->showForm();
    return gfrm定時仕訳;
}

frm自動仕訳伝票::frm自動仕訳伝票(SlipOperator op, bool 定時, QWidget* parent)
    : forms::Form(parent), operator_(std::move(op)), periodic_(定時), display_(std::make_unique<CDisplay>()) {
    setName(u"frm自動仕訳伝票"_qs);
    setCaption(定時 ? u"定時仕訳"_qs : u"自動仕訳伝票\u3000登録"_qs);
    setMdiChild(true);
    setKeyPreview(true);
    build();
}

frm自動仕訳伝票::~frm自動仕訳伝票() {
    // The repeater is a child widget and is deleted by the base class, after this class's members
    // are gone. Letting go of the recordset first keeps it from holding on to data of the business
    // object while that is destroyed.
    if (lines_) lines_->setDataSource(nullptr);
}

DR仕訳明細部門別* frm自動仕訳伝票::line() const {
    // Null before the row control is loaded or when it is of another type, so callers test the
    // result.
    return lines_ ? dynamic_cast<DR仕訳明細部門別*>(lines_->repeatedControl()) : nullptr;
}

// The header's Enter and arrow keys walk by focus numbers; the lines are one field (21) of the walk.
void frm自動仕訳伝票::walk(forms::Control* from, int16_t keyCode) {
    // Controls inside the repeater are left out and the repeater itself is added once at the end.
    // Hidden controls are skipped, which takes the fields of the other mode out of the walk.
    std::vector<forms::Control*> own;
    for (forms::Control* c : controls())
        if (c->widget() && !lines_->isAncestorOf(c->widget()) && c != lines_ && c->widget()->isVisible())
            own.push_back(c);
    own.push_back(lines_);
    CursorIdou(own, from, keyCode);
}

// ---- Layout -------------------------------------------------------------------------------------------

void frm自動仕訳伝票::build() {
    buildHeader();
    buildFooter();
    buildButtons();
    // Must follow buildButtons: the loop at its end connects all fifteen buttons, the month
    // panel's two included.
    buildMonthPanel();
    applyTabOrder();
}

void frm自動仕訳伝票::buildHeader() {
    boxes_[0] = inputBox(this, 0, u"仕訳番号"_qs, 900, 0);
    placeTwips(boxes_[0], 240, 120, 2100, 330);
    // Locked until updateButtons releases the fields for editing.
    boxes_[0]->Locked(true);
    boxes_[1] = inputBox(this, 1, QString(), 0, 0);
    placeTwips(boxes_[1], 2880, 120, 540, 330);
    dayLabel_ = new forms::Label(this);
    dayLabel_->setName(u"Label1"_qs);
    dayLabel_->setText(u"日"_qs);
    placeTwips(dayLabel_, 3480, 160, 300, 300);
    boxes_[2] = inputBox(this, 2, u"コメント"_qs, 900, lumeno::文字);
    placeTwips(boxes_[2], 3960, 120, 5040, 330);
    boxes_[0]->setTabIndex(0);
    boxes_[1]->setTabIndex(1);
    boxes_[2]->setTabIndex(2);
    for (int i : {0, 1, 2}) {
        lumeno::SuperTB* box = boxes_[size_t(i)];
        box->Out.connect([this, box](int16_t& keyCode, int16_t&) { walk(box, keyCode); });
        box->GotFocus.connect([this, box, i] {
            // Outside editing and adding, gaining focus changes neither the input mode nor the
            // flag for entered lines.
            if (state_ != 2 && state_ != 3) return;
            box->IMEMode(i == 2 ? 4 : 2);
            // Asked on entry to the number box, because KeyPress below relies on the answer.
            if (i == 0) numberEntered();
        });
        box->LostFocus.connect([this, box, i] {
            box->IMEMode(2);
            if (i == 0) numberLeft();
        });
    }
    boxes_[0]->KeyPress.connect([this](int16_t& keyAscii) {
        // Setting the key to 0 discards it: once lines have been entered, the slip's number can no
        // longer be typed over.
        if ((state_ == 2 || state_ == 3) && 明細入力あり_) keyAscii = 0;
    });

    const char16_t* checkCaptions[2] = {u"定時仕訳とする", u"今月の処理"};
    for (int i = 0; i < 2; ++i) {
        auto* check = new fennick::ControlSPCheck(this);
        check->InitProperties();
        check->setName(u"ControlSPCheck1"_qs);
        check->setIndex(int16_t(i));
        check->Caption(QString::fromUtf16(checkCaptions[i]));
        check->CaptionWidth(1500);
        check->setTabIndex(3);
        // Both checks lie in the same place with the same tab index; sfSetTag makes one of them
        // visible according to the mode.
        placeTwips(check, 9240, 120, 1980, 330);
        check->Out.connect([this, check](int16_t& keyCode) { walk(check, keyCode); });
        checks_[size_t(i)] = check;
    }
    auto* idLabel = new forms::Label(this);
    idLabel->setName(u"Label2"_qs);
    idLabel->setText(u"伝票ID"_qs);
    placeTwips(idLabel, 11640, 160, 720, 300);
    id_ = new forms::TextBox(this);
    id_->setName(u"Text1"_qs);
    id_->setReadOnly(true);
    // Takes no focus and no typing. numberLeft reads the shown ID back from here.
    id_->setFocusPolicy(Qt::NoFocus);
    id_->setAlignment(Qt::AlignRight);
    placeTwips(id_, 12360, 120, 1200, 330);

    lines_ = new repeater::DataRepeater(this);
    lines_->setName(u"DataRepeater1"_qs);
    lines_->setTabIndex(4);
    placeTwips(lines_, 120, 600, 14300, 3480);
    lines_->RepeatedControlLoaded.connect([this] { rowsLoaded(); });
    auto focusLine = [this] {
        // The controls are built in the constructor, before formLoad creates business_, so events
        // arriving earlier must find the test.
        if (business_) business_->onRepeaterFocus();
    };
    lines_->Click.connect(focusLine);
    lines_->CurrentRecordChanged.connect(focusLine);
    lines_->GotFocus.connect(focusLine);
    lines_->LostFocus.connect([this] {
        if (business_) business_->onRepeaterLostFocus();
    });
}

void frm自動仕訳伝票::buildFooter() {
    totalsFrame_ = new QWidget(this);
    totalsFrame_->setObjectName(u"Frame5"_qs);
    placeTwips(totalsFrame_, 120, 4140, 14300, 780);
    memo_ = new forms::TextBox(totalsFrame_);
    memo_->setName(u"txtメモ"_qs);
    memo_->setTabIndex(5);
    placeTwips(memo_, 0, 140, 3780, 600);
    const SlipTotals built = buildSlipTotals(*totalsFrame_);
    totals_ = built.totals;
    balance_ = built.balance;
    // Starts with both totals empty; the two setters below refresh the balance as totals arrive.
    showBalance(*balance_, QString(), QString());
}

void frm自動仕訳伝票::buildButtons() {
    for (int i = 0; i < 3; ++i) {
        bars_[size_t(i)] = new QWidget(this);
        bars_[size_t(i)]->setObjectName(u"Frame"_qs + QString::number(i + 2));
    }
    placeTwips(bars_[0], 120, 4980, 7060, 540);
    placeTwips(bars_[1], 7260, 4980, 1620, 540);
    placeTwips(bars_[2], 8940, 4980, 820, 540);
    for (int i = 0; i <= 12; ++i) {
        // Buttons 0 to 9 go on the first bar, 10 and 11 on the second, 12 on the third. Positions
        // restart on each bar: button 3 is at 20 + 700 * 3 = 2120 and button 11 at 20 + 800 = 820.
        QWidget* holder = i <= 9 ? bars_[0] : i <= 11 ? bars_[1] : bars_[2];
        auto* button = new garvent::ControlCmdButton(holder);
        button->setName(u"cmdButton"_qs);
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(10 + i));
        button->Caption(QString::fromUtf16(kCaptions[i]));
        const int left = i <= 9 ? 20 + 700 * i : i <= 11 ? 20 + 800 * (i - 10) : 20;
        placeTwips(button, left, 20, i <= 9 ? 690 : 780, 495);
        buttons_[size_t(i)] = button;
    }
    picture1_ = new QFrame(this);
    picture1_->setObjectName(u"Picture1"_qs);
    // Able to take the focus so that updateStatus can move it off the input fields.
    picture1_->setFocusPolicy(Qt::ClickFocus);
    placeTwips(picture1_, 9900, 5040, 300, 300);
    status_ = new forms::Label(this);
    status_->setName(u"sbStatus"_qs);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    // The text for state 0 stands until updateStatus runs for the first time.
    status_->setText(statusText(0));
    placeTwips(status_, 0, 5580, 14600, 330);
    alignBottom(status_);
}

// The month panel: twelve month buttons in fiscal order, the chosen month, 実行 and キャンセル. It stays
// hidden below the form until 実行 (F11) opens it over the header.
void frm自動仕訳伝票::buildMonthPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(u"Frame月選択"_qs);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    placeTwips(panel, 120, 7200, 14300, 1140);
    panel->hide();
    monthPanel_ = panel;
    for (int i = 0; i < 12; ++i) {
        auto* month = new garvent::ControlCmdButton(panel);
        month->setName(u"ControlCmdButton1"_qs);
        month->setIndex(int16_t(i));
        month->setTabIndex(int16_t(30 + i));
        placeTwips(month, 120 + 780 * i, 120, 735, 420);
        month->Click.connect([this, i] { chooseMonth(i); });
        months_[size_t(i)] = month;
    }
    boxes_[3] = inputBox(panel, 3, QString(), 0, 0);
    // Stays locked, as lockTheControls leaves it out; the month is changed through the panel's
    // buttons or by code.
    boxes_[3]->Locked(true);
    placeTwips(boxes_[3], 120, 660, 600, 330);
    auto* monthLabel = new forms::Label(panel);
    monthLabel->setName(u"Label3"_qs);
    monthLabel->setText(u"月"_qs);
    placeTwips(monthLabel, 780, 700, 300, 300);
    for (int i = 13; i <= 14; ++i) {
        auto* button = new garvent::ControlCmdButton(panel);
        button->setName(u"cmdButton"_qs);
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(10 + i));
        button->Caption(QString::fromUtf16(kCaptions[i]));
        placeTwips(button, 9600 + 1500 * (i - 13), 600, 1380, 435);
        buttons_[size_t(i)] = button;
    }
    for (int i = 0; i <= 14; ++i) {
        garvent::ControlCmdButton* button = buttons_[size_t(i)];
        button->Click.connect([this, i] { cmdButton_Click(i); });
        button->GotFocus.connect([this, i] {
            if (!fKey_) return;
            // With fKey_ set, gaining focus counts as a click. The flag is cleared before the
            // command runs, so a later focus change does not trigger it again.
            fKey_ = false;
            cmdButton_Click(i);
        });
    }
}

QString frm自動仕訳伝票::sfSetTag() {
    return vb::trap(u"sfSetTag "_qs, [&] {
        // The part before the first semicolon is the focus number used by walk, followed by the
        // dataset and the field. The two modes differ in the day box, which has a number only in
        // periodic work, and in the checks, where the hidden one gets an empty tag and is bound to
        // no field.
        id_->setTag(u";ONET_自動仕訳伝票;FNID;"_qs);
        boxes_[0]->setTag(u"11;ONET_自動仕訳伝票;FN順番;"_qs);
        boxes_[1]->setTag(periodic_ ? u"13;ONET_自動仕訳伝票;FN日;"_qs : u";ONET_自動仕訳伝票;FN日;"_qs);
        boxes_[2]->setTag(u"18;ONET_自動仕訳伝票;FNコメント;"_qs);
        checks_[0]->setTag(periodic_ ? QString() : u"19;ONET_自動仕訳伝票;FN定時仕訳;"_qs);
        checks_[1]->setTag(periodic_ ? u"19;ONET_自動仕訳伝票;FN今月の処理;"_qs : QString());
        memo_->setTag(u"22;ONET_自動仕訳伝票;FNメモ;"_qs);
        lines_->setTag(u"21"_qs);
        boxes_[1]->setVisible(periodic_);
        dayLabel_->setVisible(periodic_);
        checks_[0]->setVisible(!periodic_);
        checks_[1]->setVisible(periodic_);
        // Periodic work starts with the current calendar month as the chosen one.
        if (periodic_) boxes_[3]->Text(QString::number(vb::Clock::now().date().month()));
        return QString();
    });
}

// ---- Load, activation, closing ------------------------------------------------------------------------

bool frm自動仕訳伝票::warn(const QString& result) {
    // True means a message was shown and the caller should stop. The pointer is reset here because
    // formLoad returns while the hourglass is still on.
    if (result.isEmpty()) return false;
    forms::setMousePointer(forms::pointer::Default);
    forms::msgBox(result, forms::mb::OKOnly | forms::mb::Exclamation);
    return true;
}

void frm自動仕訳伝票::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(6870);
    setWidth(14600);
    business_ = std::make_unique<CB仕訳伝票>();
    business_->set自動仕訳(-1);
    business_->setAutoNumberIsMyAutoNumber(-1);
    sfSetTag();
    Set月();
    display_->sfSetForm(formReference(this));
    QString r = business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    // The place of failure is added only to a non-empty result; added to an empty one, it would
    // turn success into an error.
    if (warn(r.isEmpty() ? r : r + u" | Form_Load Business.sfSetDBPath"_qs)) return;
    r = business_->sfSetTargetForm(this);
    if (warn(r.isEmpty() ? r : r + u" | Form_Load Business.sfSetTargetForm"_qs)) return;
    // Set before the table is read: periodic work is limited to templates flagged 定時仕訳=1,
    // registration starts without a condition.
    business_->setWhere句(periodic_ ? u"T_自動仕訳伝票.定時仕訳=1"_qs : QString());
    // The business object writes the new state into this copy. It is taken over only once the
    // record count is known, and with no records state 6 is used, which asks for the New button.
    int32_t shown = state_;
    r = business_->sfHSMainTable表示(periodic_ ? u"先頭"_qs : u"最後"_qs, vb::Val(boxes_[0]->Text()), shown);
    if (r != kEmpty && warn(r.isEmpty() ? r : r + u" | Form_Load Business.sfHSMainTable表示"_qs)) return;
    state_ = business_->データ件数() != 0 ? shown : 6;
    r = business_->sfSet番号Rst();
    if (r != kEmpty && warn(r.isEmpty() ? r : r + u" | Form_Load Business.sfSet番号Rst"_qs)) return;
    search_ = std::make_unique<frm検索>();
    searchAdapter_ = std::make_unique<SlipSearchAdapter>(*search_);
    search_->frm検索終了.connect([this](int32_t& ID, QString& kind) { searchEnded(ID, kind); });
    // The selection dialog receives a function, so a registration screen with the operator's
    // rights is made only when it asks for one.
    descriptions_ = std::make_unique<frm摘要選択>([this]() -> std::unique_ptr<I摘要登録画面> {
        auto screen = std::make_unique<Frm摘要登録>(operator_.入力権限, operator_.管理権限);
        screen->setMdiChild(true);
        return screen;
    });
    descriptions_->get摘要結果.connect([this](QString& text) { descriptionChosen(text); });
    // From here the lines show the business object's first sub-recordset. rowsLoaded uses
    // business_ freely, so this has to come after its creation.
    lines_->setDataSource(business_->ProxyHS->rstSub(0));
    lines_->setRepeatedControlName(u"Belmoro.DR仕訳明細部門別"_qs);
    updateButtons(true);
    updateStatus();
    // A list that is not open hands over no slip type: reading it creates nothing.
    if (type_ == 0) type_ = gfrm自動仕訳登録 ? gfrm自動仕訳登録->起動伝票タイプ() : int16_t(0);
    journalType_ = 2;
    business_->set仕訳タイプ(2);
    forms::setMousePointer(forms::pointer::Default);
}

void frm自動仕訳伝票::formActivate() {
    // While a dialog is up, activating this form passes the activation on to it. The flags must
    // therefore be cleared when the dialog ends.
    if (frm検索表示中_) {
        search_->activateWindow();
        return;
    }
    if (frm摘要選択表示中_) {
        descriptions_->activateWindow();
        return;
    }
    // State 0 returns without setting firstShown_, so a later activation can still do the setup.
    if (firstShown_ || state_ == 0) return;
    firstShown_ = true;
    business_->set伝票タイプ(type_);
    business_->set入力者ID(operator_.id);
    updateButtons(true);
    updateStatus();
    if (vb::Val(boxes_[1]->Text()) == 0) boxes_[1]->Text(u"1"_qs);
    // Comes after updateStatus, which would otherwise take the focus away again.
    sfFocus(boxes_[0]);
    CDRCTSetCol::instance().SetNotTrap消費税計算(true);
}

void frm自動仕訳伝票::rowsLoaded() {
    DR仕訳明細部門別* row = line();
    if (!row) return;
    // The adapter refers to one particular row control, so a newly loaded row needs a new one.
    rowAdapter_ = std::make_unique<SlipRowAdapter>(*row);
    connectLineRow(*row, *business_, *lines_);
    row->Form状態(vb::Variant(state_));
    business_->onRepeatedControlLoaded();
    if (type_ != 0) business_->set伝票タイプ(type_);
    // A row may load after lockTheControls has run and found none; this gives it the lock it
    // missed.
    if (state_ != 2 && state_ != 3) row->sfLocked(true);
}

void frm自動仕訳伝票::rebindLines() {
    const auto current = business_->ProxyHS->rstSub(0);
    // The business object may hold a different recordset after a new read. A changed one is bound
    // afresh, while the same one just needs its rows redrawn.
    if (current != lines_->dataSource())
        lines_->setDataSource(current);
    else
        lines_->refresh();
}

void frm自動仕訳伝票::queryUnload(int16_t& cancel, int16_t) {
    // Closing is refused while a slip is being edited or added; it has to be saved or abandoned
    // first. In other states the form closes without a question.
    if (state_ != 2 && state_ != 3) return;
    forms::msgBox(state_ == 2 ? u"カレントレコードの編集作業を終了してください。"_qs
                              : u"カレントレコードの追加作業を終了してください。"_qs,
                  forms::mb::OKOnly | forms::mb::Information, kCloseTitle);
    cancel = 1;
}

void frm自動仕訳伝票::formUnload(int16_t&) {
    // Loading may have stopped before the dialogs were made, hence the tests.
    if (search_) search_->unload();
    if (descriptions_) descriptions_->unload();
    lines_->setDataSource(nullptr);
}

void frm自動仕訳伝票::formResize() {
    if (heightTwips() < 6255) setHeight(6255);
    // At the built width of 14600 twips this gives 14300, the width the lines were laid out with.
    const int w = forms::twipsToPixels(std::max(widthTwips() - 300, 1000));
    const int barsTop = QWidget::height() - status_->height() - bars_[0]->height();
    for (QWidget* bar : bars_) bar->move(bar->x(), barsTop);
    status_->setGeometry(0, QWidget::height() - status_->height(), QWidget::width(), status_->height());
    // The layout is stacked from the bottom: status line, bars, totals, and the lines fill what is
    // left above. Their height is kept at 60 pixels or more, so a small form cannot give a
    // negative size.
    totalsFrame_->move(totalsFrame_->x(), barsTop - totalsFrame_->height());
    lines_->resize(w, std::max(totalsFrame_->y() - lines_->y() - forms::twipsToPixels(100), 60));
    monthPanel_->resize(w, monthPanel_->height());
}

// ---- States, masks and locks ------------------------------------------------------------------------------

void frm自動仕訳伝票::updateButtons(const vb::Variant& lockArg) {
    switch (state_) {
        case 1:
            // Position i of the mask belongs to button i. In "1111110011011" buttons 0 to 5 are
            // on, 保存 and 中止 (6, 7) off, 削除 and コピー (8, 9) on, 行挿削 (10) off, 実行 and 終了 (11, 12) on.
            // In this state the registration mask differs only in 実行, which is off.
            navigateButtons(periodic_ ? u"1111110011011"_qs : u"1111110011001"_qs);
            // Without the argument the locks stay as they are in this state; the other states set
            // them regardless.
            if (!lockArg.isMissing()) lockTheControls(vb::CBool(lockArg));
            break;
        case 2:
            // 終了 is off here and in state 3, in line with queryUnload refusing to close.
            navigateButtons(u"1111101111110"_qs);
            lockTheControls(false);
            break;
        case 3:
            navigateButtons(u"0000001111100"_qs);
            lockTheControls(false);
            break;
        case 4:
            navigateButtons(periodic_ ? u"1111000011001"_qs : u"1111100011001"_qs);
            lockTheControls(true);
            break;
        case 6:
            navigateButtons(periodic_ ? u"0000000000001"_qs : u"0000100000001"_qs);
            lockTheControls(true);
            break;
        default:
            break;
    }
    if (state_ == 2 || state_ == 3) {
        for (int i = 0; i < 3; ++i) buttons_[size_t(i + 1)]->Caption(QString::fromUtf16(kTaxCaptions[i]));
        // Must follow the mask, which may have switched button 4 on: in editing it has a use only
        // for tax method 2, as 事業区分.
        if (g会社.税計算方法 == 2)
            buttons_[4]->Caption(u"事業区分"_qs);
        else
            enableButton(4, false);
    } else {
        for (int i = 1; i <= 4; ++i) buttons_[size_t(i)]->Caption(QString::fromUtf16(kCaptions[i]));
    }
}

// A disabled button takes no focus or click and shows its caption greyed.
void frm自動仕訳伝票::enableButton(int index, bool enabled) {
    buttons_[size_t(index)]->setEnabled(enabled);
    buttons_[size_t(index)]->Enabled(enabled);
}

void frm自動仕訳伝票::navigateButtons(const QString& mask) {
    const QString t = mask.trimmed();
    // Positions beyond the end of a short mask count as off.
    for (int i = 0; i < 13; ++i) enableButton(i, i < t.size() && t[i] == u'1');
    // Shows the new button states at once. Waiting events are handled here too, so other handlers
    // may run before updateButtons goes on.
    QCoreApplication::processEvents();
}

void frm自動仕訳伝票::lockTheControls(bool lock) {
    for (int i : {0, 1, 2}) boxes_[size_t(i)]->Locked(lock);
    memo_->setReadOnly(lock);
    for (auto* check : checks_) {
        check->Enabled(!lock);
    }
    // Without a loaded row there is nothing to lock yet; rowsLoaded sees to it later.
    if (DR仕訳明細部門別* row = line()) row->sfLocked(lock);
}

void frm自動仕訳伝票::updateStatus() {
    status_->setText(statusText(state_));
    // Moves the focus off the fields, so a caller that wants it in a field must set it afterwards.
    picture1_->setFocus();
}

// ---- Totals and the class's view of the screen ---------------------------------------------------------

void frm自動仕訳伝票::set借方合計セット(vb::Currency total) {
    // 1234567 becomes "1,234,567" and zero shows as "0". The balance is then worked out from the
    // two texts, so the label has to be written first.
    totals_[0]->setText(vb::Format(vb::Variant(total), u"#,###,##0"_qs));
    showBalance(*balance_, totals_[0]->text(), totals_[1]->text());
}

void frm自動仕訳伝票::set貸方合計セット(vb::Currency total) {
    totals_[1]->setText(vb::Format(vb::Variant(total), u"#,###,##0"_qs));
    showBalance(*balance_, totals_[0]->text(), totals_[1]->text());
}

QString frm自動仕訳伝票::focusHeaderControl() { return sfFocus(boxes_[0]); }

QString frm自動仕訳伝票::sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) {
    const auto head = proxy.rstHeader();
    return proxy.sfSetDataToFieldFromControl(formReference(this), dataset, vb::Variant(head), display_.get());
}

QString frm自動仕訳伝票::sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                                       const QString& dataset) {
    // The header recordset has to be in place before the dataset is shown; if that fails, its
    // message is returned and nothing is shown.
    QString r = display_->sfSetrstHeader(vb::Variant(header));
    if (r.isEmpty()) r = display_->sfDatasetShow(dataset);
    return r;
}

QString frm自動仕訳伝票::sfSet白紙() { return display_->sfSet白紙(); }

I仕訳明細Row* frm自動仕訳伝票::currentRow() {
    DR仕訳明細部門別* row = line();
    if (!row) return nullptr;
    // Reuses the adapter made by rowsLoaded and creates one only if a row is asked for earlier.
    if (!rowAdapter_) rowAdapter_ = std::make_unique<SlipRowAdapter>(*row);
    return rowAdapter_.get();
}

// Both references are valid only after formLoad has created the dialogs.
I検索Dialog& frm自動仕訳伝票::frmKensaku() { return *searchAdapter_; }
I摘要選択Dialog& frm自動仕訳伝票::frmTekiyouSentaku() { return *descriptions_; }

// ---- Field handlers --------------------------------------------------------------------------------------

void frm自動仕訳伝票::numberEntered() {
    bool entered = false;
    business_->sfInspect明細入力の有無(entered);
    明細入力あり_ = entered;
}

void frm自動仕訳伝票::numberLeft() {
    if (state_ != 2 && state_ != 3) return;
    const QString text = boxes_[0]->Text();
    if (text.isEmpty() || boxes_[0]->Locked()) return;
    // The slip's own ID goes along with the number for the check. A number in use brings a
    // message, but the entry stays as typed.
    if (!business_->dfInspect番号(vb::Val(text), vb::Val(id_->text())))
        forms::msgBox(u"この番号は、すでに使用されています"_qs, forms::mb::OKOnly);
}

void frm自動仕訳伝票::searchEnded(int32_t ID, const QString& kind) {
    forms::setMousePointer(forms::pointer::Hourglass);
    lines_->focusRow();
    const double field = applySearchResult(*business_, ID, kind, u"frm自動仕訳伝票"_qs);
    // Cleared before the focus moves back, since formActivate would keep handing activation to the
    // dialog while it is set. A result of 0 means there is no line field to go to.
    frm検索表示中_ = false;
    lines_->focusRow();
    if (field != 0) business_->sfSetFocusDR明細(vb::Variant(field));
    forms::setMousePointer(forms::pointer::Default);
}

void frm自動仕訳伝票::descriptionChosen(const QString& text) {
    lines_->focusRow();
    business_->sfSet摘要文(text);
    // The text is stored in the line first, then the flag is released and the cursor placed on
    // field 18.7 of the line.
    frm摘要選択表示中_ = false;
    business_->sfSetFocusDR明細(vb::Variant(18.7));
}

void frm自動仕訳伝票::検索実行(const vb::Variant& 条件1, const vb::Variant& 条件2,
                               const vb::Variant& 番号From, const vb::Variant& 番号To) {
    try {
        business_->setWhere句(QString());
        const auto emptyText = [](const vb::Variant& v) { return v.isString() && v.asString().isEmpty(); };
        const double from = vb::Val(vb::CStr(番号From)), to = vb::Val(vb::CStr(番号To));
        // With both texts and the upper number empty and no lower number there is nothing to
        // search for, and the record on screen stays.
        if (emptyText(条件1) && emptyText(条件2) && emptyText(番号To) && from == 0) return;
        // Whole numbers only: nothing but digits reaches the condition.
        const QString lower =
            from > 0 ? u"T_自動仕訳伝票.順番 >= "_qs + QString::number(qint64(from)) + u' ' : QString();
        const QString upper =
            to > 0 ? u"T_自動仕訳伝票.順番 <= "_qs + QString::number(qint64(to)) + u' ' : QString();
        business_->setWhere句(!lower.isEmpty() && !upper.isEmpty()
                                  ? u"("_qs + lower + u" and "_qs + upper + u")"_qs
                                  : lower + upper);
        // The read updates state_ directly and may replace the recordset, so the lines, the
        // buttons and the status follow in that order.
        business_->sfHSMainTable表示(u"先頭"_qs, vb::Variant::null(), state_);
        rebindLines();
        updateButtons();
        updateStatus();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}
