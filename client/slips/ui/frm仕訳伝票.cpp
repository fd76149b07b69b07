/*
 * Drives the slip window: browsing, entering, saving, deleting and printing. formLoad creates the
 * slip class business_ and formActivate shows the first slip; after that a command runs through
 * cmdButton_Click, runCommand and commonExit. state_ (1 shown, 2 editing, 3 new, 4 deleted, 5
 * locked, 6 no slip) decides which buttons work and what a command may do. business_ reads and
 * stores the slip and calls back into the window for its controls. The repeater shows the
 * recordset of business_, so after a command that changes the lines it has to be bound or
 * refreshed again.
 */
#include "client/slips/ui/frm仕訳伝票.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm検索.h"
#include "client/descriptions/Frm摘要登録.h"
#include "client/descriptions/frm摘要選択.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "client/slips/ui/C伝票印刷.h"
#include "client/slips/ui/SlipLineParts.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/ProgramFolder.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/supertb/SuperTB.h"
#include "rows/DR仕訳明細部門別.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommonDialogs.h"
#include "runtime/forms/FormsAhead.h"
#include "runtime/forms/InputBox.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

using namespace Qt::StringLiterals;

// One window for each slip type. A QPointer turns null when its window is destroyed, so open仕訳伝票
// can test it before using the window again.
QPointer<frm仕訳伝票> gfrm振替伝票;
QPointer<frm仕訳伝票> gfrm出金伝票;
QPointer<frm仕訳伝票> gfrm入金伝票;
// The line clipboard is one for the program, so lines copied in one slip window can be pasted in
// another.
std::shared_ptr<ado::Recordset> gRst伝票一覧;

namespace {

// The answer of sfHSMainTable表示 when it finds no slip. It is compared as text, with upper and
// lower case, so the wording must match exactly.
const QString kEmpty = u"Recordset is Empty"_qs;
const QString kCloseTitle = u"Dadozuvedu"_qs;
const QString kDeleteTitle = u"振替伝票削除"_qs;
// The position is the button's index, and from 1 to 12 also its function key. During entry buttons
// 1 to 4 carry other captions, and updateButtons puts these back afterwards.
const char16_t* const kCaptions[14] = {u"<<",   u"<",    u">",      u">>",     u"新規", u"編集", u"保存",
                                       u"中止", u"削除", u"コピー", u"行挿削", u"仕訳", u"終了", u"印刷"};
const char16_t* const kTaxCaptions[3] = {u"\u3000税\u3000区分", u"\u3000税\u3000処理", u"\u3000税\u3000端数"};
const char16_t* const kTypeNames[3] = {u"入金伝票", u"出金伝票", u"振替伝票"};

// A state without a text of its own, such as 7, gives an empty string, which updateStatus takes as
// a sign to leave the status line alone.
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
        case 5:
            return u"この伝票は変更ロックされています"_qs;
        case 6:
            return u"新規ボタンを押してください"_qs;
        case 8:
            return u"各種設定が不十分のため入力できません"_qs;
        default:
            return {};
    }
}

// Val gives 0 for text that does not start with a number, so an empty slip number becomes 0 and
// raises no error.
int32_t valOf(const QString& text) { return int32_t(vb::Val(text)); }

// Expects a type from 1 to 3, since the type is used as an array index; open仕訳伝票 checks the range
// before it calls.
QString captionOf(int16_t type) {
    const QString kind = g会社.部門設定 == 1 ? u"(部門)"_qs : u"(無部門)"_qs;
    return QString::fromUtf16(kTypeNames[type - 1]) + u"\u3000入力"_qs + kind;
}

}  // namespace

// ---- Opening ------------------------------------------------------------------------------------------

namespace {

// Slip windows are made ahead without an operator: each opening gives the window its own.
std::unique_ptr<frm仕訳伝票> slipWindowMaker() { return std::make_unique<frm仕訳伝票>(SlipOperator{}); }

}  // namespace

void makeSlipWindowAhead() {
    forms::makeFormAheadSoon(forms::formKind<frm仕訳伝票>(), forms::formMaker<frm仕訳伝票>(slipWindowMaker));
}

// Returns null for a type outside 1 to 3. A loaded window is brought up again only if its caption
// still fits. The caption carries (部門) or (無部門), so after a change of the department setting a new
// window is made.
frm仕訳伝票* open仕訳伝票(int16_t 伝票タイプ, const SlipOperator& op,
                          const frm仕訳伝票::PickerFactory& pickers) {
    if (伝票タイプ < 1 || 伝票タイプ > 3) return nullptr;
    QPointer<frm仕訳伝票>& window = 伝票タイプ == 1   ? gfrm入金伝票
                                    : 伝票タイプ == 2 ? gfrm出金伝票
                                                      : gfrm振替伝票;
    const QString caption = captionOf(伝票タイプ);
    if (window && window->isLoaded() && window->caption() == caption) {
        window->showForm();
        return window;
    }
    window = forms::formMadeAhead<frm仕訳伝票>(slipWindowMaker);
    // The opening's operator, given before the load.
    window->useOperator(op, pickers);
    window->setDestroyOnUnload(true);
    // The order counts. MyCaption also loads the form, so business_ exists when the type and the
    // condition are handed over, and showForm comes last because the first activation already
    // reads slips with that condition.
    window->MyCaption(caption);
    window->伝票タイプ(伝票タイプ);
    window->Where句(u" T_仕訳伝票.伝票タイプ = "_qs + QString::number(伝票タイプ) + u" "_qs);
    window->showForm();
    return window;
}

// Builds the controls and reads no data. business_ stays null until formLoad, which is why
// handlers that can run earlier test it.
frm仕訳伝票::frm仕訳伝票(SlipOperator op, PickerFactory pickers, QWidget* parent)
    : forms::Form(parent),
      operator_(std::move(op)),
      pickers_(std::move(pickers)),
      display_(std::make_unique<CDisplay>()),
      printing_(std::make_unique<C伝票印刷>()) {
    setName(u"frm仕訳伝票"_qs);
    setMdiChild(true);
    setKeyPreview(true);
    build();
}

frm仕訳伝票::~frm仕訳伝票() {
    // The repeater lets go of the lines while business_, which supplied them, still exists; the
    // members are destroyed only after this body.
    if (lines_) lines_->setDataSource(nullptr);
}

// Call it before the load: formLoad copies the operator's ID and name into business_, and a later
// change here would not reach them.
void frm仕訳伝票::useOperator(SlipOperator op, PickerFactory pickers) {
    operator_ = std::move(op);
    pickers_ = std::move(pickers);
}

void frm仕訳伝票::MyCaption(const QString& caption) {
    setCaption(caption);
    load();
}

void frm仕訳伝票::伝票タイプ(int16_t type) {
    type_ = type;
    // Before the lines are bound the row takes the type when it is loaded.
    if (business_ && line()) business_->set伝票タイプ(type);
    if (type >= 1 && type <= 3) typeLabel_->setText(QString::fromUtf16(kTypeNames[type - 1]));
}

// The condition is also kept in the window, so one set before the load is passed on by formLoad.
void frm仕訳伝票::Where句(const QString& where) {
    where_ = where;
    if (business_) business_->setWhere句(where);
}

// The list has a single entry for the codes 2, 3, 5, 6 and 8, stored under 8, so code 3 selects 2
// 期中仕訳. Code 4 is listed only when 中間決算 is 1. A code that is not in the list leaves the selection
// as it is and asks the operator.
void frm仕訳伝票::仕訳タイプ(int16_t code) {
    const int16_t listed = code == 2 || code == 3 || code == 5 || code == 6 ? 8 : code;
    forms::ComboBox* list = combos_[1];
    for (int i = 0; i < list->listCount(); ++i) {
        if (list->itemData(i) != listed) continue;
        list->setListIndex(i);
        return;
    }
    forms::msgBox(u"仕訳タイプを選んで下さい"_qs, forms::mb::OKOnly);
}

QString frm仕訳伝票::GetTextBoxText() const { return number_->text(); }

// Text that is no date gives 0.0, the VB date 30 December 1899, which the period check in saveSlip
// then refuses.
vb::Variant frm仕訳伝票::GetCtl日付() const {
    const QString text = date_->MyDate();
    if (!vb::IsDate(vb::Variant(text))) return vb::Variant::date(0.0);
    return vb::CDate(vb::Variant(text));
}

// Null until the repeater has loaded its row control, so callers also use it to ask whether a row
// exists yet.
DR仕訳明細部門別* frm仕訳伝票::line() const {
    return lines_ ? dynamic_cast<DR仕訳明細部門別*>(lines_->repeatedControl()) : nullptr;
}

// The header's Enter and arrow walk by focus numbers: the lines' own fields are the row's, not the
// screen's, so the walk reaches the lines as one field (25).
void frm仕訳伝票::walk(forms::Control* from, int16_t keyCode) {
    std::vector<forms::Control*> own;
    // isAncestorOf is false for the widget itself, so the repeater is left out by its own test and
    // added once after the loop.
    for (forms::Control* c : controls())
        if (c->widget() && !lines_->isAncestorOf(c->widget()) && c != lines_) own.push_back(c);
    own.push_back(lines_);
    CursorIdou(own, from, keyCode);
}

// ---- Layout ---------------------------------------------------------------------------------------------

void frm仕訳伝票::build() {
    // The menus have to come after the header, footer and buttons: buildMenus moves the existing
    // children down by the height of the menu bar, and a control made later would stand too high.
    buildHeader();
    buildFooter();
    buildButtons();
    buildMenus();
    applyTabOrder();
    // The parts carry the window's colour from the start, so that its first paint is already the
    // one that stays; a colour kept from an earlier opening is copied to them again when restored.
    copyColourToParts();
}

// The menu bar (ファイル: 閉じる; ヘルプ: ヘルプの表示) above the fields, which stand below it, and the
// pop-up menu of the right button (色の設定).
void frm仕訳伝票::buildMenus() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(u"mnu"_qs);
    QMenu* file = menuBar_->addMenu(u"ファイル"_qs);
    file->setObjectName(u"mnuファイル"_qs);
    // Closing from the menu runs button 12, so it passes the same checks as 終了.
    connect(file->addAction(u"閉じる"_qs), &QAction::triggered, this, [this] { cmdButton_Click(12); });
    QMenu* help = menuBar_->addMenu(u"ヘルプ"_qs);
    help->setObjectName(u"mnuヘルプ"_qs);
    connect(help->addAction(u"ヘルプの表示"_qs), &QAction::triggered, this, [this] { showHelp(); });
    menuBar_->adjustSize();
    menuHeight_ = menuBar_->sizeHint().height();
    // Only direct children are moved. The controls inside the frames go down with their parent and
    // would otherwise move twice.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != menuBar_) child->move(child->x(), child->y() + menuHeight_);
    popup_ = new QMenu(this);
    popup_->setObjectName(u"mnuMyPopup"_qs);
    connect(popup_->addAction(u"色の設定"_qs), &QAction::triggered, this, [this] { chooseColour(); });
}

// The help document of the program folder when it is there; otherwise the operator is told.
void frm仕訳伝票::showHelp() {
    const QString path = QDir(programFolder()).filePath(u"orvantahlp.chm"_qs);
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        forms::msgBox(u"ヘルプファイル（orvantahlp.chm）が見つかりません。"_qs,
                      forms::mb::OKOnly | forms::mb::Information);
}

// The colour chosen becomes the window's; it is stored with the window's place when it closes.
void frm仕訳伝票::chooseColour() {
    uint32_t colour = backColor();
    if (!forms::chooseColor(colour)) return;
    setBackColor(colour);
    copyColourToParts();
}

// The number label, the lines, Picture1 and the five frames take the window's colour.
void frm仕訳伝票::copyColourToParts() {
    const QColor colour = forms::oleToQColor(backColor());
    QList<QWidget*> parts{findChild<QWidget*>(u"Label伝票番号"_qs), lines_->viewport(), picture1_,
                          totalsFrame_};
    for (QWidget* bar : bars_) parts.append(bar);
    for (QWidget* part : parts) {
        if (!part) continue;
        QPalette palette = part->palette();
        // Both roles are set, because a widget may paint its background with Window or, like the
        // viewport of a list, with Base.
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::Base, colour);
        part->setPalette(palette);
        part->setAutoFillBackground(true);
    }
}

void frm仕訳伝票::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        popup_->exec(event->globalPosition().toPoint());
        return;
    }
    forms::Form::mouseReleaseEvent(event);
}

void frm仕訳伝票::buildHeader() {
    typeLabel_ = new forms::Label(this);
    typeLabel_->setName(u"Label伝票タイプ"_qs);
    QFont big = typeLabel_->font();
    big.setPointSize(14);
    big.setBold(true);
    typeLabel_->setFont(big);
    placeTwips(typeLabel_, 240, 120, 2400, 420);
    // A hidden box tagged with the field 伝票タイプ. When a slip is shown its type arrives here, and
    // the Change handler passes it on to the window and the cash account.
    typeBox_ = new forms::TextBox(this);
    typeBox_->setName(u"Text伝票タイプ"_qs);
    typeBox_->hide();
    typeBox_->Change.connect([this] {
        // A blanked slip has no type of its own: the window keeps its own.
        const auto shown = int16_t(vb::CInt(vb::Variant(vb::Val(typeBox_->text()))));
        if (shown < 1 || shown > 3) return;
        伝票タイプ(shown);
        setCashOrder();
    });
    auto* numberLabel = new forms::Label(this);
    numberLabel->setName(u"Label伝票番号"_qs);
    numberLabel->setText(u"伝票番号"_qs);
    placeTwips(numberLabel, 12240, 180, 900, 300);
    number_ = new forms::TextBox(this);
    number_->setName(u"Text1"_qs);
    // The slip number is shown, never typed: a save always goes to the slip that was loaded.
    number_->setReadOnly(true);
    number_->setFocusPolicy(Qt::NoFocus);
    number_->setAlignment(Qt::AlignRight);
    placeTwips(number_, 13140, 150, 1200, 300);

    department_ = lumeno::SuperTB::fromDesign(this, {{u"Text"_qs, QString()}});
    department_->setName(u"SuperTB1"_qs);
    department_->Caption(u"部門"_qs);
    department_->CaptionWidth(600);
    department_->UpDownOrRightLeft(1);
    department_->FieldType(0);
    department_->ChangeColorOk(true);
    department_->setTabIndex(0);
    placeTwips(department_, 240, 780, 1500, 330);
    // On entering the field during an entry, the lines are checked for input. If there is any,
    // KeyPress below swallows typed characters, so the department cannot be typed over once lines
    // exist.
    department_->GotFocus.connect([this] {
        if (state_ != 2 && state_ != 3) return;
        department_->IMEMode(2);
        bool entered = false;
        business_->sfInspect明細入力の有無(entered);
        明細入力あり_ = entered;
    });
    department_->KeyDown.connect([this](int16_t& keyCode, int16_t&) { departmentKeyDown(keyCode); });
    department_->KeyPress.connect([this](int16_t& keyAscii) {
        if ((state_ == 2 || state_ == 3) && 明細入力あり_) keyAscii = 0;
    });
    department_->Change.connect([this] { departmentChanged(); });
    department_->Out.connect([this](int16_t& keyCode, int16_t&) { walk(department_, keyCode); });
    departmentName_ = new forms::TextBox(this);
    departmentName_->setName(u"txt部門名"_qs);
    departmentName_->setReadOnly(true);
    departmentName_->setFocusPolicy(Qt::NoFocus);
    placeTwips(departmentName_, 1800, 780, 1800, 330);

    // Index 0 is the department list, hidden until the space key calls it up over the department
    // box. Index 1 is the journal type.
    for (int i = 0; i < 2; ++i) {
        auto* combo = new forms::ComboBox(this, 2);
        combo->setName(u"Combo1"_qs);
        combo->setIndex(int16_t(i));
        combo->Click.connect([this, i] {
            if (i == 1) journalTypeClicked();
        });
        combo->GotFocus.connect([this, i] {
            if (i == 0) combos_[0]->showPopup();
        });
        // With Alt (4) or an open list the key stays with the combo box. Otherwise Enter (13) and
        // the arrows (37 to 40) walk through the header, and the key is set to 0 so that it does
        // not change the selection as well.
        combo->KeyDown.connect([this, combo](int16_t& keyCode, int16_t& shift) {
            if (shift == 4 || combo->view()->isVisible()) return;
            if (keyCode == 13 || (keyCode >= 37 && keyCode <= 40)) {
                walk(combo, keyCode);
                keyCode = 0;
            }
        });
        combo->LostFocus.connect([this, i] {
            if (i == 0) departmentListLeft();
        });
        combos_[size_t(i)] = combo;
    }
    placeTwips(combos_[0], 1800, 780, 1800, 330);
    combos_[0]->hide();
    auto* typeCaption = new forms::Label(this);
    typeCaption->setText(u"仕訳タイプ"_qs);
    placeTwips(typeCaption, 7170, 840, 960, 300);
    placeTwips(combos_[1], 8130, 780, 1560, 330);

    date_ = new sorvik::ControlHizuke(this);
    date_->InitProperties();
    date_->setName(u"ControlHizuke1"_qs);
    date_->Caption(u"日付"_qs);
    // Wide enough for the era row (era list, two-digit year, weekday and 今日) as for the western one.
    placeTwips(date_, 3720, 420, 3400, 720);
    date_->Change.connect([this] { dateChanged(); });
    date_->Out.connect([this](int16_t& keyCode, int16_t&) { walk(date_, keyCode); });

    const char16_t* checkCaptions[2] = {u"既印刷", u"変更ロック"};
    // Index 0 is the printed mark and index 1 the change lock. For the lock, value 1 means locked
    // and 2 released.
    for (int i = 0; i < 2; ++i) {
        auto* check = new fennick::ControlSPCheck(this);
        check->InitProperties();
        check->setName(u"ControlSPCheck1"_qs);
        check->setIndex(int16_t(i));
        check->Caption(QString::fromUtf16(checkCaptions[i]));
        check->CaptionWidth(1100);
        placeTwips(check, 9750 + 1500 * i, 780, 1440, 330);
        check->Out.connect([this, check](int16_t& keyCode) { walk(check, keyCode); });
        check->DblClick.connect([this, i] { changeLockDblClick(i); });
        checks_[size_t(i)] = check;
    }
    periodicLabel_ = new forms::Label(this);
    periodicLabel_->setName(u"Label定時仕訳印"_qs);
    periodicLabel_->setText(u"定時仕訳印"_qs);
    placeTwips(periodicLabel_, 12240, 480, 900, 300);
    periodicMark_ = new forms::ComboBox(this, 2);
    periodicMark_->setName(u"Combo定時仕訳印"_qs);
    placeTwips(periodicMark_, 13140, 450, 1200, 330);

    lines_ = new repeater::DataRepeater(this);
    lines_->setName(u"DataRepeater1"_qs);
    placeTwips(lines_, 120, 1200, 14300, 3480);
    lines_->RepeatedControlLoaded.connect([this] { rowsLoaded(); });
    // Tells the slip class that a line has the focus. business_ is tested because it does not
    // exist before the load.
    auto focusLine = [this] {
        if (business_) business_->onRepeaterFocus();
    };
    lines_->Click.connect(focusLine);
    lines_->CurrentRecordChanged.connect(focusLine);
    lines_->GotFocus.connect([this, focusLine] {
        // No line is entered before the slip has a date.
        if (!vb::IsDate(vb::Variant(date_->MyDate()))) {
            sfFocus(date_);
            return;
        }
        focusLine();
    });
    lines_->LostFocus.connect([this] {
        if (business_) business_->onRepeaterLostFocus();
    });
    // Covers the same area as the lines. It is created after them, and Qt places a later sibling
    // on top.
    deleted_ = new hollin::ControlSakujyo(this);
    deleted_->setName(u"ControlSakujyo1"_qs);
    placeTwips(deleted_, 120, 1200, 14300, 3480);
    deleted_->Click.connect([this] { deletedMarkClicked(); });
}

void frm仕訳伝票::buildFooter() {
    totalsFrame_ = new QWidget(this);
    totalsFrame_->setObjectName(u"Frame5"_qs);
    placeTwips(totalsFrame_, 120, 4740, 14300, 780);
    const SlipTotals built = buildSlipTotals(*totalsFrame_);
    totals_ = built.totals;
    balance_ = built.balance;
    auto* operatorCaption = new forms::Label(totalsFrame_);
    operatorCaption->setName(u"Label入力者"_qs);
    operatorCaption->setText(u"入力者"_qs);
    placeTwips(operatorCaption, 11400, 60, 700, 300);
    operatorName_ = new forms::TextBox(totalsFrame_);
    operatorName_->setName(u"txt入力者"_qs);
    operatorName_->setReadOnly(true);
    operatorName_->setFocusPolicy(Qt::NoFocus);
    placeTwips(operatorName_, 12120, 30, 2100, 330);
    memo_ = new forms::TextBox(totalsFrame_);
    memo_->setName(u"txtメモ"_qs);
    placeTwips(memo_, 0, 30, 3780, 660);
}

// Buttons 0 to 9 stand in the first frame, 10 and 11 in the second, 12 in the third and 13 on the
// window itself. Button 0 is hidden, so the visible ones begin at 1, the index that F1 leads to.
void frm仕訳伝票::buildButtons() {
    for (int i = 0; i < 3; ++i) {
        bars_[size_t(i)] = new QWidget(this);
        bars_[size_t(i)]->setObjectName(u"Frame"_qs + QString::number(i + 2));
    }
    placeTwips(bars_[0], 120, 5580, 7060, 540);
    placeTwips(bars_[1], 7260, 5580, 1620, 540);
    placeTwips(bars_[2], 8940, 5580, 820, 540);
    const int16_t tabs[14] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 18, 21, 34};
    for (int i = 0; i < 14; ++i) {
        QWidget* holder = i <= 9    ? bars_[0]
                          : i <= 11 ? bars_[1]
                          : i == 12 ? bars_[2]
                                    : static_cast<QWidget*>(this);
        auto* button = new garvent::ControlCmdButton(holder);
        button->setName(u"cmdButton"_qs);
        button->setIndex(int16_t(i));
        button->setTabIndex(tabs[i]);
        button->Caption(QString::fromUtf16(kCaptions[i]));
        if (i == 0) {
            placeTwips(button, 0, 120, 735, 255);
            button->setEnabled(false);
            button->hide();
        } else if (i <= 9) {
            // Button 1 starts at 20 and button 9 at 780 * 8 + 20 = 6260. That one ends at 7040,
            // just inside the frame's width of 7060.
            placeTwips(button, 780 * (i - 1) + 20, 20, 780, 495);
        } else if (i <= 11) {
            placeTwips(button, 20 + 800 * (i - 10), 20, 780, 495);
        } else if (i == 12) {
            placeTwips(button, 20, 20, 780, 495);
        } else {
            placeTwips(button, 11520, 120, 615, 495);
            button->setTag(u"18"_qs);
        }
        button->Click.connect([this, i] { cmdButton_Click(i); });
        // fKey_ is set only while formKeyDown moves the focus here, so a function key runs the
        // command and a mere Tab does not. It is cleared first, so that a focus change within the
        // command does not start a second one.
        button->GotFocus.connect([this, i] {
            if (!fKey_) return;
            fKey_ = false;
            cmdButton_Click(i);
        });
        buttons_[size_t(i)] = button;
    }
    picture1_ = new QFrame(this);
    picture1_->setObjectName(u"Picture1"_qs);
    picture1_->setFocusPolicy(Qt::ClickFocus);
    placeTwips(picture1_, 9900, 5640, 300, 300);
    status_ = new forms::Label(this);
    status_->setName(u"sbStatus"_qs);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setText(u"データベース接続エラー"_qs);
    placeTwips(status_, 0, 6180, 14600, 330);
    alignBottom(status_);
}

// The tags tie the controls to fields of T_仕訳伝票 and carry the focus numbers of the header walk.
// Without departments the department box is hidden and its number changes from 11 to -11. The slip
// number has no focus number, as it cannot be typed.
QString frm仕訳伝票::sfSetTag() {
    return vb::trap(u"sfSetTag "_qs, [&] {
        const bool departments = g会社.部門設定 == 1;
        department_->setTag(departments ? u"11"_qs : u"-11"_qs);
        department_->setVisible(departments);
        departmentName_->setVisible(departments);
        combos_[0]->setTag(u"-12"_qs);
        date_->setTag(u"13;ONET_仕訳伝票;FN日付;"_qs);
        combos_[1]->setTag(u"14;ONET_仕訳伝票;FN変換後仕訳タイプ;"_qs);
        checks_[0]->setTag(u"17;ONET_仕訳伝票;FN既印刷;"_qs);
        checks_[1]->setTag(u"18;ONET_仕訳伝票;FN変更ロック;"_qs);
        periodicMark_->setTag(u"19;ONET_仕訳伝票;FN定時仕訳印;"_qs);
        number_->setTag(u";ONET_仕訳伝票;FNID;"_qs);
        deleted_->setTag(u";ONET_仕訳伝票;FN削除;"_qs);
        lines_->setTag(u"25"_qs);
        operatorName_->setTag(u";ONET_仕訳伝票;FN氏名;"_qs);
        memo_->setTag(u"26;ONET_仕訳伝票;FNメモ;"_qs);
        typeBox_->setTag(u";ONET_仕訳伝票;FN伝票タイプ;"_qs);
        return QString();
    });
}

void frm仕訳伝票::fillTheLists() {
    try {
        forms::ComboBox* types = combos_[1];
        types->clearItems();
        auto add = [](forms::ComboBox* list, const QString& text, int32_t data) {
            list->setItemData(list->addListItem(text), data);
        };
        // The item data holds the journal type's code. 中間決算仕訳 is not always listed, so positions
        // shift, and other methods look at the data and not at the index.
        add(types, u"1 期首仕訳"_qs, 1);
        add(types, u"2 期中仕訳"_qs, 8);
        if (g会社.中間決算 == 1) add(types, u"3 中間決算仕訳"_qs, 4);
        add(types, u"4 決算仕訳"_qs, 7);
        types->setListIndex(-1);
        date_->Reki(g会社.日付の書式 == 1 ? 0 : 1);
        periodicMark_->clearItems();
        int32_t mark = 0;
        for (const char16_t* text : {u"○", u"●", u"□", u"■", u"☆", u"★"})
            add(periodicMark_, QString::fromUtf16(text), ++mark);
        periodicMark_->setListIndex(-1);  // no mark until a slip carries one
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

void frm仕訳伝票::fillDepartmentList() {
    combos_[0]->clearItems();
    if (g会社.部門設定 != 1) return;
    if (!gCol部門 || gCol部門->count() == 0) {
        departmentName_->setText(u"設定しない"_qs);
        return;
    }
    // The list shows entry(3) and keeps entry(0) as item data. departmentListLeft uses that number
    // as the key to find the department again in gCol部門.
    for (const vb::Variant& entry : *gCol部門)
        combos_[0]->setItemData(combos_[0]->addListItem(vb::CStr(entry(3))), vb::CLng(entry(0)));
    int16_t first = 0;
    sfSelectListItem(combos_[0], first);
}

void frm仕訳伝票::setCashOrder() {
    if (type_ != 0 && business_) business_->sfGet現金の順番();
}

// ---- Load, activation, closing ----------------------------------------------------------------------

bool frm仕訳伝票::warn(const QString& result, const QString& title) {
    // An empty result means success. The answer true lets a caller report a failure and leave in
    // one statement.
    if (result.isEmpty()) return false;
    forms::setMousePointer(forms::pointer::Default);
    forms::msgBox(result, forms::mb::OKOnly | forms::mb::Exclamation, title);
    return true;
}

// business_ gets the operator and the condition before it connects. When the connection fails the
// load ends after the message, before the window is handed to business_ as its target.
void frm仕訳伝票::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(7230);
    setWidth(14600);
    // The change lock starts released (2), the value that lets an edit pass in changeLocked.
    checks_[1]->Value(2);
    business_ = std::make_unique<CB仕訳伝票>();
    business_->set入力者ID(operator_.id);
    business_->set入力者名(operator_.name);
    business_->setWhere句(where_);
    sfSetTag();
    fillTheLists();
    display_->sfSetForm(formReference(this));
    const QString connected = business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    if (warn(connected.isEmpty() ? QString() : connected + u" | Form_Load Business.sfSetDBPath"_qs)) return;
    business_->sfSetTargetForm(this);
    updateStatus();
    business_->dfInspect_仕訳伝票数();
    forms::setMousePointer(forms::pointer::Default);
}

void frm仕訳伝票::formActivate() {
    // While the search window or the description picker is out, activating the slip window brings
    // that dialog forward and does nothing else. The flags must be cleared when a dialog ends, or
    // the slip window could not be reached.
    if (frm検索表示中_) {
        search_->activateWindow();
        return;
    }
    if (frm摘要選択表示中_) {
        descriptions_->activateWindow();
        return;
    }
    // The first slip is read on the first activation, not during the load. firstShown_ is set in
    // firstDisplay, so an attempt that ended early is repeated on the next activation.
    if (!firstShown_) {
        firstDisplay();
        return;
    }
    g科目変更フラグ = false;
    g残高変更フラグ = false;
    g部門変更フラグ = false;
}

void frm仕訳伝票::firstDisplay() {
    try {
        forms::setMousePointer(forms::pointer::Hourglass);
        if (連続検索に使用) {
            if (!openFoundSlips()) return;
        } else {
            const QString shown = business_->sfHSMainTable表示(u"最後"_qs, valOf(number_->text()), state_);
            // kEmpty is no failure here: a company without slips goes on to the branch for state
            // 6.
            if (!shown.isEmpty() && shown != kEmpty &&
                warn(shown + u" | Form_Load Business.sfHSMainTable表示"_qs))
                return;
            if (business_->データ件数() != 0) {
                // Value 1 of the deletion mark means that the slip shown is marked as deleted, so
                // the window starts in state 4.
                state_ = deleted_->Value() == 1 ? 4 : 1;
            } else {
                // With no slip at all, the only command left besides 終了 is 新規. The date is set to
                // the first day of the accounting period, as the lines cannot be entered without a
                // date.
                state_ = 6;
                deleted_->hide();
                date_->MyDate(vb::Format(g会社.会計期間開始日, u"yyyy/mm/dd"_qs));
                business_->Set期首の日付(g会社.会計期間開始日);
            }
        }
        CDRCTSetCol::instance().SetNotTrap消費税計算(false);
        lines_->setDataSource(business_->ProxyHS->rstSub(0));
        lines_->setRepeatedControlName(u"Belmoro.DR仕訳明細部門別"_qs);
        setCashOrder();
        fillDepartmentList();
        updateButtons(true);
        status_->setText(u"編集中ではない"_qs);
        firstShown_ = true;
        forms::setMousePointer(forms::pointer::Default);
        if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
            forms::msgBox(u"部門ありの設定ですが、部門が登録されていません"_qs, forms::mb::OKOnly);
            // The window may be destroyed by the unload, so the method returns without touching it
            // again.
            unload();
            return;
        }
        date_->Locked(true);
        // The periodic mark shows for the slip shown before the window's first paint, which the
        // focus call's event processing makes: hidden only after it, the mark was painted and then
        // erased by a second paint.
        const bool marked = !periodicMark_->currentText().isEmpty();
        periodicMark_->setVisible(marked);
        periodicLabel_->setVisible(marked);
        sfFocus(date_);
        CDRCTSetCol::instance().SetNotTrap消費税計算(true);
        const QString placed = sfSetForm位置(this);
        if (!placed.isEmpty())
            warn(placed + u" | Form_Load Business.sfSetDBPathの呼び出しでエラー"_qs);
        else
            copyColourToParts();
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description() + u" in Form Activate"_qs, forms::mb::OKOnly);
    }
}

// The found slips of T_仕訳ID, the first of them shown; the window closes when there is none.
bool frm仕訳伝票::openFoundSlips() {
    browse_ = std::make_shared<ado::Recordset>();
    // The list stays open for browse and last. It is opened with optimistic locking because
    // deleteByAdministrator removes records through it.
    browse_->open(u"SELECT T_仕訳ID.* FROM T_仕訳ID;"_qs, gLocalConnection, ado::adOpenDynamic,
                  ado::adLockOptimistic);
    if (dfIsEmptyRst(vb::Variant(browse_))) {
        forms::setMousePointer(forms::pointer::Default);
        unload();
        return false;
    }
    browse_->moveFirst();
    const vb::Variant id = browse_->value(u"ID"_qs);
    // The same ID as lower and upper bound picks a single slip, and the null dates leave the date
    // out: ID 120 gives ID >= 120 and ID <= 120.
    検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
    return true;
}

void frm仕訳伝票::連続検索再読込() {
    if (!firstShown_) return;  // the first display reads them
    // False means that no slip was found and the window is closing, so the lines are left alone.
    if (openFoundSlips()) rebindLines();
}

void frm仕訳伝票::rowsLoaded() {
    DR仕訳明細部門別* row = line();
    if (!row) return;
    // The old adapter refers to the row before, so each load of a row control needs a new one. The
    // events are connected before the state and the type are sent to the row.
    rowAdapter_ = std::make_unique<SlipRowAdapter>(*row);
    connectLineRow(*row, *business_, *lines_);
    row->Form状態(vb::Variant(state_));
    business_->onRepeatedControlLoaded();
    // The class learns the window's type (and saves it) once it has a line to hand it to.
    if (type_ != 0) business_->set伝票タイプ(type_);
}

void frm仕訳伝票::rebindLines() {
    // A command may leave a different recordset object or the same one with new content. A
    // different one has to be set as the data source; for the same one a refresh is enough.
    const auto current = business_->ProxyHS->rstSub(0);
    if (current != lines_->dataSource())
        lines_->setDataSource(current);
    else
        lines_->refresh();
}

// A save changes the lines' values, never their look: only the lines whose values changed are drawn
// again.
void frm仕訳伝票::showSavedLines() {
    const auto current = business_->ProxyHS->rstSub(0);
    if (current != lines_->dataSource())
        lines_->setDataSource(current);
    else
        lines_->refreshValues();
}

void frm仕訳伝票::queryUnload(int16_t& cancel, int16_t) {
    // A slip in entry must be saved or cancelled first. Setting cancel to 1 keeps the window open,
    // so an edit mark is not left behind by closing.
    if (state_ != 2 && state_ != 3) return;
    forms::msgBox(state_ == 2 ? u"カレントレコードの編集作業を終了してください。"_qs
                              : u"カレントレコードの追加作業を終了してください。"_qs,
                  forms::mb::OKOnly | forms::mb::Information, kCloseTitle);
    cancel = 1;
}

void frm仕訳伝票::formUnload(int16_t&) {
    // Place, size and colour are saved together with the caption, which differs by slip type and
    // department setting.
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips(),
                                         vb::Variant(int32_t(backColor())));
    if (!saved.isEmpty()) warn(saved + u" | Form_Unload sfSaveForm位置の呼び出しでエラー"_qs);
    forms::setMousePointer(forms::pointer::Default);
    browse_.reset();
    if (search_) search_->unload();
    if (descriptions_) descriptions_->unload();
    // The lines are released here too, because an unloaded window is not necessarily destroyed at
    // once.
    lines_->setDataSource(nullptr);
}

void frm仕訳伝票::formResize() {
    const int w = widthTwips();
    // 7230 is the height at which the lines are 3480 high, and further height goes to them in
    // full: a window of 8230 gives 4480. The lower limits of 1000 and 1200 keep the area from
    // collapsing in a very small window.
    const QRect area(lines_->x(), lines_->y(), forms::twipsToPixels(std::max(w - 300, 1000)),
                     forms::twipsToPixels(std::max(heightTwips() - 7230 + 3480, 1200)));
    lines_->setGeometry(area);
    deleted_->setGeometry(area);
    if (menuBar_) menuBar_->setGeometry(0, 0, QWidget::width(), menuHeight_);
}

// ---- States, masks and locks ---------------------------------------------------------------------------

void frm仕訳伝票::updateButtons(const vb::Variant& lockArg) {
    const bool search = 検索に使用 || 連続検索に使用;
    // Only state 1 asks for this: with no argument the locks stay as they are. The other states
    // handled below set the lock themselves.
    auto lockOnRequest = [&] {
        if (!lockArg.isMissing()) lockTheControls(vb::CBool(lockArg));
    };
    switch (state_) {
        case 1:
            // Character i belongs to button i and "1" enables it. 1111110011001 leaves browsing,
            // 新規, 編集, 削除, コピー and 終了; the mask for a search window also takes out 新規. Button 13 is
            // beyond the mask, and print伝票 checks the state itself.
            navigateButtons(search ? u"1111010011001"_qs : u"1111110011001"_qs);
            lockOnRequest();
            break;
        case 2:
            lockTheControls(false);
            // 編集 and 終了 are off, so an edit is left through 保存 or 中止. Buttons 1 to 4 stay on
            // because they jump to tax fields during entry.
            navigateButtons(u"1111101111110"_qs);
            break;
        case 3:
            // A window opened for a search takes no new slips, so its locks and mask stay as they
            // are.
            if (search) break;
            lockTheControls(false);
            navigateButtons(u"1111101111110"_qs);
            break;
        case 4:
            navigateButtons(search ? u"1111000011001"_qs : u"1111100011001"_qs);
            lockTheControls(true);
            break;
        case 5:
            navigateButtons(search ? u"1111000001001"_qs : u"1111100001001"_qs);
            lockTheControls(true);
            break;
        case 6:
            navigateButtons(search ? u"0000000000001"_qs : u"0000100000001"_qs);
            lockTheControls(true);
            break;
        case 8:
            navigateButtons(u"0000000000001"_qs);
            lockTheControls(true);
            break;
        default:
            break;
    }
    if (state_ == 2 || state_ == 3) {
        // Caption i goes to button i + 1, replacing the browse buttons. Button 4 has a use during
        // entry only when 税計算方法 is 2 and is switched off otherwise, after the mask had enabled it.
        for (int i = 0; i < 3; ++i) buttons_[size_t(i + 1)]->Caption(QString::fromUtf16(kTaxCaptions[i]));
        if (g会社.税計算方法 == 2)
            buttons_[4]->Caption(u"事業区分"_qs);
        else
            enableButton(4, false);
    } else {
        for (int i = 1; i <= 4; ++i) buttons_[size_t(i)]->Caption(QString::fromUtf16(kCaptions[i]));
    }
}

// A disabled button takes no focus or click and shows its caption greyed.
void frm仕訳伝票::enableButton(int index, bool enabled) {
    buttons_[size_t(index)]->setEnabled(enabled);
    buttons_[size_t(index)]->Enabled(enabled);
}

void frm仕訳伝票::navigateButtons(const QString& mask) {
    const QString t = mask.trimmed();
    // The print button is not reached. A mask shorter than 13 characters leaves the buttons past
    // its end as they were.
    for (int i = 0; i < mask.size() && i < 13; ++i) enableButton(i, i < t.size() && t[i] == u'1');
}

// Controls that are read-only for good, such as the slip number, are not in this list. The lines
// are locked through their row, if one is loaded; rowsLoaded sends the state to a row that comes
// later.
void frm仕訳伝票::lockTheControls(bool lock) {
    department_->Locked(lock);
    combos_[0]->setLocked(lock);
    combos_[1]->setLocked(lock);
    date_->Locked(lock);
    periodicMark_->setLocked(lock);
    memo_->setReadOnly(lock);
    for (auto* check : checks_) check->Enabled(!lock);
    if (DR仕訳明細部門別* row = line()) row->sfLocked(lock);
}

void frm仕訳伝票::updateStatus() {
    const QString text = statusText(state_);
    if (!text.isEmpty() || state_ == 0) status_->setText(text);
    // Takes the focus off the command button. formKeyDown ignores a key whose button has the
    // focus, so without this the same function key would not work twice in a row.
    picture1_->setFocus();
}

// ---- The command bar --------------------------------------------------------------------------------

void frm仕訳伝票::formKeyDown(int16_t& keyCode, int16_t& shift) {
    // Kept for lineCommand, where Shift turns inserting a line into deleting it.
    shift_ = shift;
    if (keyCode < forms::keys::F1 || keyCode > forms::keys::F12) return;
    // F1 gives 1 and F12 gives 12. The key is then set to 0, so the control with the focus does
    // not act on it as well.
    const int index = keyCode - forms::keys::F1 + 1;
    keyCode = 0;
    // F11 opens the templates and works only in the window for 振替伝票.
    if (index == 11 && !caption().contains(u"振替伝票"_qs)) return;
    // F12 closes the window, so it is ignored while another command is still running.
    if (index == 12 && running_) return;
    garvent::ControlCmdButton* button = buttons_[size_t(index)];
    // A key whose button cannot take the focus, or already has it, runs nothing.
    if (!button->isEnabled() || !button->isVisible() || button->hasFocus()) return;
    // The command may close the window (終了), which is destroyed before the focus call returns.
    const QPointer<frm仕訳伝票> self(this);
    fKey_ = true;
    sfFocus(button);
    if (self) fKey_ = false;
}

// Mouse, function keys and the menu entry for closing meet here. running_ is set for the duration
// of a command, and each way out has to clear it, or 終了 would stay blocked.
void frm仕訳伝票::cmdButton_Click(int index) {
    // State 0 stands for a failed database connection, so whatever button is pressed, the window
    // just closes.
    if (state_ == 0) {
        forms::setMousePointer(forms::pointer::Default);
        unload();
        return;
    }
    if (index == 12 && running_) {
        forms::setMousePointer(forms::pointer::Default);
        return;
    }
    running_ = true;
    if (index == 13) {
        // On false print伝票 has already reset the pointer and running_ itself, so the common ending
        // is left out.
        if (print伝票()) commonExit(index);
        return;
    }
    // Buttons 1 to 4 browse or start a slip in states 1, 4 and 5, and button 4 also in state 6. In
    // other states they jump to a field: button 2 shows the next slip in state 1 but moves the
    // cursor in state 2.
    const bool jump =
        index >= 1 && index <= 4 && state_ != 1 && state_ != 4 && state_ != 5 && !(index == 4 && state_ == 6);
    if (jump) {
        fieldJump(index);
        return;
    }
    try {
        runCommand(index);
    } catch (const vb::Error& e) {
        // An error ends the command in state 1. The common ending still runs after the message and
        // brings the status line in step.
        running_ = false;
        forms::setMousePointer(forms::pointer::Default);
        state_ = 1;
        forms::msgBox(e.description() + u"Index: "_qs + QString::number(index), forms::mb::OKOnly);
    }
    commonExit(index);
}

bool frm仕訳伝票::print伝票() {
    // Tidies up and returns false, so "return endAtOnce()" also tells the caller to skip
    // commonExit.
    auto endAtOnce = [this] {
        forms::setMousePointer(forms::pointer::Default);
        running_ = false;
        return false;
    };
    // A slip in entry may differ from what is stored, and the print reads stored data; a deleted
    // slip is not printed either.
    if (state_ == 2 || state_ == 3 || state_ == 4) return endAtOnce();
    if (const QString r = printing_->sfプリンタ設定(); !r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        if (r == report::kNoPrinterText)
            forms::msgBox(u"伝票検索でプリンタの設定をしてください"_qs, forms::mb::OKOnly);
        return endAtOnce();
    }
    // The data is produced inside the callback, so it runs under the control of printing_. The
    // condition record is filled first, then the engine is pointed at record 1 and builds the data
    // from it.
    const auto outcome = printing_->run([this] {
        印刷条件設定();
        udt伝票検索条件.出力種別 = 10;
        CB伝票検索 engine;
        engine.条件データ(1);
        return engine.sfデータ作成();
    });
    // Only the outcome Ended gives true. For any other the right side runs, tidies up and gives
    // false.
    return outcome == C伝票印刷::Outcome::Ended || endAtOnce();
}

void frm仕訳伝票::印刷条件設定() {
    // Record 1 is shared with the slip search: every field this print does not use is reset.
    検索条件DataType& c = udt伝票検索条件;
    c = 検索条件DataType{};
    c.伝票選択 = 0;
    c.仕訳タイプ = 0;
    c.税区分選択 = 0;
    c.付箋 = 0;
    c.事業区分選択 = 1;
    c.税抜税込 = 1;
    // Lower and upper bound are the same for date and number, which narrows the print to the slip
    // on the screen: number 120 gives 120 to 120.
    c.日付From = vb::CDate(GetCtl日付());
    c.日付To = c.日付From;
    c.伝票番号From = vb::Variant(valOf(number_->text()));
    c.伝票番号To = c.伝票番号From;
    c.摘要文.clear();
    c.摘要条件 = 1;
    c.貸借選択 = 1;
    c.確定選択 = 1;
    c.削除伝票選択 = 1;
}

// The number sent to the row matches the captions that updateButtons sets during entry: button 1,
// 税区分, sends -13 and button 4, 事業区分, sends -22.6. The row takes the focus before the field is
// chosen. running_ is cleared here because this way does not pass commonExit.
void frm仕訳伝票::fieldJump(int index) {
    forms::setMousePointer(forms::pointer::Default);
    running_ = false;
    lines_->focusRow();
    const double fields[4] = {-13, -23, -24, -22.6};
    business_->sfSetFocusDR明細(vb::Variant(fields[index - 1]));
}

// Runs after a command whether or not it succeeded. The mark for periodic slips is shown again
// only if the slip now on the screen carries one.
void frm仕訳伝票::commonExit(int index) {
    running_ = false;
    updateStatus();
    const bool marked = !periodicMark_->currentText().isEmpty();
    periodicMark_->setVisible(marked);
    periodicLabel_->setVisible(marked);
    // Lets the waiting paint events run before the pointer changes back, so the result is visible
    // when the hourglass goes.
    QCoreApplication::processEvents();
    forms::setMousePointer(forms::pointer::Default);
    // The row keeps its own copy of the state, so it has to be told after a command. Without a
    // loaded row there is nobody to tell.
    auto tellLine = [this] {
        if (line()) business_->Send状態ToDR振伝明細(vb::Variant(state_));
    };
    // Leaves right after closing, since the window may no longer exist.
    if (index == 12) {
        closeScreen();
        return;
    }
    if (index == 11) {
        // The focus changes of the command can bring the slip window forward, so an open template
        // dialog is raised once more.
        if (templates_ && templatesOpen_) templates_->bringToFront();
    } else if (index == 10) {
        lines_->focusRow();
        shift_ = 0;
    } else if (state_ == 2 || state_ == 3) {
        // The row learns the state before the focus moves to the date, where entry continues after
        // the other commands.
        tellLine();
        sfFocus(date_);
        return;
    }
    tellLine();
}

void frm仕訳伝票::runCommand(int index) {
    switch (index) {
        case 1:
        case 2:
            browse(index == 2);
            break;
        case 3:
            last();
            break;
        case 4:
            newSlip();
            break;
        case 5:
            if (state_ == 1) editSlip();
            break;
        case 6:
            if (state_ == 2 || state_ == 3) saveSlip();
            break;
        case 7:
            cancelSlip();
            break;
        case 8:
            // The caption decides what button 8 does. newSlip sets it to 貼付, and saving or
            // cancelling sets it back to 削除, so the text here and there must stay the same.
            if (buttons_[8]->Caption() == u"貼付")
                paste();
            else if (state_ == 1 || state_ == 4)
                deleteSlip();
            break;
        case 9:
            copySlip();
            break;
        case 10:
            lineCommand();
            break;
        case 11:
            if (state_ == 2 || state_ == 3) openTemplates();
            break;
        default:
            break;
    }
}

void frm仕訳伝票::browse(bool forward) {
    // state_ is handed to the reading call below, so the present value is kept and put back when
    // there is no further slip.
    previousState_ = state_;
    const QString none = forward ? u"次のデータはありません"_qs : u"前のデータはありません"_qs;
    if (連続検索に使用 && browse_) {
        lines_->hide();
        forward ? browse_->moveNext() : browse_->movePrevious();
        // The step has gone past the end of the list. After the message the position returns to
        // the last or first record, because reading the ID below needs a current record.
        if (forward ? browse_->eof() : browse_->bof()) {
            forms::msgBox(none, forms::mb::OKOnly);
            forward ? browse_->moveLast() : browse_->moveFirst();
        }
        const vb::Variant id = browse_->value(u"ID"_qs);
        検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
    } else {
        // The lines are out of sight while they are refilled. Nothing is drawn before the step ends
        // unless a message shows, so they are hidden only then: showing them again redraws the
        // whole list with its scroll bars, where a step that shows no message redraws only what
        // changed.
        const QString r =
            business_->sfHSMainTable表示(forward ? u"次"_qs : u"前"_qs, valOf(number_->text()), state_);
        if (!r.isEmpty()) lines_->hide();
        if (r == kEmpty) {
            forms::msgBox(none, forms::mb::OKOnly);
            state_ = previousState_;
        } else if (!r.isEmpty()) {
            forms::msgBox(r, forms::mb::OKOnly);
        }
        // The repeater follows the refill of its recordset as it happens: the next slip's first line
        // shown in the live row, the other lines drawn again where their values changed. A step
        // that showed no message has nothing more to show.
        if (!r.isEmpty() || business_->ProxyHS->rstSub(0) != lines_->dataSource()) rebindLines();
        updateButtons();
    }
    lines_->show();
}

void frm仕訳伝票::last() {
    lines_->hide();
    if (連続検索に使用 && browse_) {
        browse_->moveLast();
        const vb::Variant id = browse_->value(u"ID"_qs);
        検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
    } else {
        // The last slip needs no starting number, so null is passed. An empty table is not
        // reported as an error.
        const QString r = business_->sfHSMainTable表示(u"最後"_qs, vb::Variant::null(), state_);
        if (r != kEmpty && !r.isEmpty()) forms::msgBox(r, forms::mb::OKOnly);
        rebindLines();
        updateButtons();
    }
    lines_->show();
}

void frm仕訳伝票::newSlip() {
    // Either right is enough: the request is refused only when both are below 1.
    if (operator_.入力権限 < 1 && operator_.管理権限 < 1) {
        forms::msgBox(u"権限がありません"_qs, forms::mb::OKOnly);
        return;
    }
    // cancelSlip returns to this state when the new slip is given up, for example to 6 when there
    // was no slip before.
    previousState_ = state_;
    forms::setMousePointer(forms::pointer::Hourglass);
    state_ = 3;
    伝票タイプ(type_);
    vb::Variant number;
    const QString r = business_->sfSet白紙(number);
    // Done before the result is tested, so the repeater shows what the recordset holds now even if
    // the blanking failed.
    rebindLines();
    lines_->forgetLastField();  // a new slip is entered from its first field
    if (!r.isEmpty()) {
        dfMsgBox(r, forms::mb::Exclamation, caption());
        return;
    }
    // Number and type are filled in after the blanking, since a blanked slip carries no type.
    // Setting the type box raises its Change event, which sets the type and the cash account of
    // the window.
    number_->setText(vb::CStr(number));
    typeBox_->setText(QString::number(type_));
    deleted_->show();
    buttons_[8]->Caption(u"貼付"_qs);
    updateButtons();
    forms::setMousePointer(forms::pointer::Default);
}

void frm仕訳伝票::copySlip() {
    const QString r = copyClipboardLines(business_->ProxyHS->rstSub(0));
    if (!r.isEmpty()) warn(r);
}

void frm仕訳伝票::paste() {
    sfFocus(date_);
    const QString r = pasteClipboardLines(business_->ProxyHS->rstSub(0));
    if (!r.isEmpty()) warn(r);
    // Also runs after a failed paste: the lines have then been written back, and their order and
    // totals must fit them again.
    business_->ProxyHS->sf明細Sort(0, u"順番 ASC"_qs);
    // The totals follow the pasted lines: the save compares the totals shown.
    business_->合計計算実行();
    rebindLines();
}

// ---- Edit, save, cancel, delete ---------------------------------------------------------------------

int16_t frm仕訳伝票::journalType() const {
    // 0 means that nothing is selected. Such a slip is checked only against the lock of its month,
    // and df仕訳タイプ日付一致 accepts it on any date.
    const int at = combos_[1]->listIndex();
    return at < 0 ? 0 : int16_t(combos_[1]->itemData(at));
}

// Places 1 to 12 are the calendar months, 0 is for journal type 1, 13 for type 7 and 14 for type
// 4. A type 8 slip dated in March looks at locks[3]. Without a source of locks the array is all 0
// and nothing is locked. Tells the operator itself, so callers just stop.
bool frm仕訳伝票::monthLocked() const {
    const std::array<int16_t, 15> locks =
        operator_.monthLocks ? operator_.monthLocks() : std::array<int16_t, 15>{};
    const int16_t t = journalType();
    bool locked = (t == 1 && locks[0] == 1) || (t == 4 && locks[14] == 1) || (t == 7 && locks[13] == 1);
    const vb::Variant d(date_->MyDate());
    if (!locked && vb::IsDate(d)) locked = locks[size_t(vb::Month(vb::CDbl(vb::CDate(d))))] == 1;
    if (locked) forms::msgBox(u"この月は、ロックされています"_qs, forms::mb::OKOnly);
    return locked;
}

bool frm仕訳伝票::changeLocked() const {
    if (checks_[1]->Value() != 1) return false;
    forms::msgBox(u"この伝票は、ロックされています"_qs, forms::mb::OKOnly);
    return true;
}

// Three journal types are tied to one day: the start of the period, the end of its sixth month and
// its end. For a start on 1 April, five months later is 1 September, whose month ends on 30
// September. A date that cannot be converted gives false.
bool frm仕訳伝票::df仕訳タイプ日付一致() const {
    return vb::trapValue(false, [this] {
        const vb::Variant d = vb::CDate(vb::Variant(date_->MyDate()));
        const double day = vb::CDbl(d);
        switch (journalType()) {
            case 1:
                return day == vb::CDbl(g会社.会計期間開始日);
            case 4:
                return day == vb::CDbl(df月末日(vb::DateAdd(u"m"_qs, 5, g会社.会計期間開始日)));
            case 7:
                return day == vb::CDbl(g会社.会計期間終了日);
            default:
                return true;
        }
    });
}

// Two reads of a slip are the same when each value kept its subtype and value (a value that only
// reads as the same text, such as a Double changed past its shown digits, is a change) or when both
// failed alike.
bool frm仕訳伝票::StoredSlip::operator==(const StoredSlip& other) const {
    // The comparison includes both lengths, so a line added or removed elsewhere is a change too.
    return failure == other.failure &&
           std::equal(rows.begin(), rows.end(), other.rows.begin(), other.rows.end(),
                      [](const std::vector<vb::Variant>& a, const std::vector<vb::Variant>& b) {
                          return std::equal(
                              a.begin(), a.end(), b.begin(), b.end(),
                              [](const vb::Variant& x, const vb::Variant& y) { return x.identical(y); });
                      });
}

// The header with each of its lines (by 明細ID), read by one statement; no rows when the header is not
// stored. Another screen's change to the slip while this one edits it changes a value. A slip that
// cannot be read gives the failure (nothing says that it is gone).
frm仕訳伝票::StoredSlip frm仕訳伝票::storedSlip(int32_t number) const {
    StoredSlip slip;
    slip.failure = vb::trap(u"storedSlip "_qs, [&] {
        // Reads the company file directly and not through business_, whose recordsets hold the
        // slip as it was loaded.
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        // The LEFT JOIN returns a header without lines as one row, so an empty result means that
        // the header itself is missing. The fixed order lets two reads be compared row by row.
        jet::Query rows = company.query(
            u"SELECT * FROM T_仕訳伝票 LEFT JOIN T_仕訳伝票明細 ON T_仕訳伝票.ID = T_仕訳伝票明細.ID "
            "WHERE T_仕訳伝票.ID = "_qs +
            QString::number(number) + u" ORDER BY T_仕訳伝票明細.明細ID"_qs);
        while (rows.next()) rows.readRow(slip.rows.emplace_back());
        return QString();
    });
    // Rows read before the failure are dropped, so a partial slip is not mistaken for a changed
    // one.
    if (!slip.failure.isEmpty()) slip.rows.clear();
    return slip;
}

// Another program may have saved the slip since it was shown: the edit starts from the slip as stored,
// shown again first, never from the screen's older copy, whose save would undo that change.
void frm仕訳伝票::showTheSlipAsStored(int32_t number) {
    const StoredSlip stored = storedSlip(number);
    // Without rows, whether the slip is gone or could not be read, there is nothing to show again.
    // An unchanged slip is not reloaded.
    if (stored.rows.empty() || stored == shownSnapshot_) return;
    const QString r = sfRefresh(number);
    if (!r.isEmpty()) warn(r);
}

void frm仕訳伝票::editSlip() {
    const int32_t number = valOf(number_->text());
    // Comes before the lock checks, because these look at the screen: a date or change lock stored
    // by someone else counts only after the slip is shown again.
    showTheSlipAsStored(number);
    if (monthLocked() || changeLocked()) return;
    // An administrator is told that the slip is being edited elsewhere and may go on. Another
    // operator needs the entry right and is stopped by the same finding.
    if (operator_.管理権限 >= 1) {
        if (!business_->sf編集前処理(number)) forms::msgBox(u"他でも編集中です"_qs, forms::mb::OKOnly);
    } else {
        if (operator_.入力権限 < 1) {
            forms::msgBox(u"権限がありません"_qs, forms::mb::OKOnly);
            return;
        }
        if (!business_->sf編集前処理(number)) {
            dfMsgBox(u"他で編集中です"_qs, forms::mb::Exclamation, caption());
            return;
        }
    }
    // The reference for storedSlipUnchanged at the save. It is read after sf編集前処理, so anything
    // that call stores in the slip is not taken for a change by someone else.
    editedSnapshot_ = storedSlip(number);
    state_ = 2;
    updateButtons();
}

// An edited slip is saved over the slip stored when the editing began. Deleted elsewhere meanwhile,
// it is stored as a new slip when the operator says so; changed elsewhere, the save is refused, as it
// would silently undo that change. A new slip is not looked for.
bool frm仕訳伝票::storedSlipUnchanged() {
    if (state_ != 2) return true;
    const StoredSlip stored = storedSlip(valOf(number_->text()));
    // No rows and no failure mean that the slip is gone. A failed read goes on to the comparison,
    // where it differs from a snapshot that was read successfully, and the save is refused.
    if (stored.rows.empty() && stored.failure.isEmpty()) {
        if (forms::msgBox(u"この伝票は他で削除された可能性があります。このまま保存しますか。"_qs,
                          forms::mb::YesNo) != forms::answer::Yes)
            return false;
        // From here on the slip counts as new. saveSlip calls this method first and chooses
        // between 新規 and 編集 afterwards, so that order must stay.
        state_ = 3;
    } else if (stored != editedSnapshot_) {
        dfMsgBox(u"この伝票は他で変更されました。中止してから読み直して下さい。"_qs, forms::mb::Exclamation,
                 caption());
        return false;
    }
    return true;
}

void frm仕訳伝票::saveSlip() {
    if (!storedSlipUnchanged()) return;
    if (monthLocked()) return;
    // The refusals below return with the hourglass still on; commonExit resets it.
    forms::setMousePointer(forms::pointer::Hourglass);
    // Both ends of the period are allowed. A date field without a valid date arrives as 0 and is
    // refused here.
    const double day = vb::CDbl(GetCtl日付());
    if (day < vb::CDbl(g会社.会計期間開始日) || day > vb::CDbl(g会社.会計期間終了日)) {
        dfMsgBox(u"日付が不正です"_qs, forms::mb::Exclamation, caption());
        return;
    }
    // Compares the texts shown. Both boxes are filled with the same format, so equal amounts give
    // equal texts.
    if (totals_[0]->text() != totals_[1]->text()) {
        dfMsgBox(u"貸借金額が不正です"_qs, forms::mb::Exclamation, caption());
        return;
    }
    if (!df仕訳タイプ日付一致()) {
        dfMsgBox(u"仕訳タイプと日付が不一致です"_qs, forms::mb::Exclamation, caption());
        return;
    }
    // The lines stay shown while the slip is saved: nothing is painted before the save returns, and
    // hiding and showing them would repaint every row. A refused save hides them while its message
    // is shown.
    QString how = state_ == 3 ? u"新規"_qs : u"編集"_qs;
    const bool isNew = state_ == 3;
    const QString r = business_->sfDatasetSave(how);
    // Runs before the result is tested, so the repeater follows the recordset after a refused save
    // too.
    showSavedLines();
    if (!r.isEmpty()) {
        lines_->hide();
        dfMsgBox(r, forms::mb::Exclamation, isNew ? QString() : caption());
        lines_->show();
        return;
    }
    // Only a successful save leaves the entry. After a refusal the state stays, and the operator
    // can correct the slip and save again.
    state_ = 1;
    updateButtons(true);
    buttons_[8]->Caption(u"削除"_qs);
}

void frm仕訳伝票::cancelSlip() {
    if (state_ == 2 || state_ == 3) {
        const bool editing = state_ == 2;
        if (editing) lines_->hide();
        // Set before the undo, so whatever the undo calls finds the window no longer in entry. A
        // cancelled new slip gets its earlier state back further down.
        state_ = 1;
        // The undo shows the slip as it was last loaded: what was stored then, not what is stored now.
        const StoredSlip loaded = shownSnapshot_;
        const QString r = business_->sfDatasetUndo();
        // Showing a slip takes a fresh snapshot in sfDatasetShow. The earlier one is put back, so
        // the next edit still notices what was changed elsewhere in the meantime.
        shownSnapshot_ = loaded;
        rebindLines();
        if (!r.isEmpty()) {
            // The edit mark goes back with a failed undo too: nothing holds the slip any more.
            if (editing) business_->sf編集後処理(valOf(number_->text()));
            dfMsgBox(r, forms::mb::Exclamation, caption());
            lines_->show();
            return;
        }
        if (editing) {
            business_->sf編集後処理(valOf(number_->text()));
        } else {
            // A new slip had no edit mark to give back. The window returns to the state before 新規,
            // and with no slip left to show the deletion mark is hidden.
            state_ = previousState_;
            if (state_ == 6 || business_->データ件数() == 0) deleted_->hide();
        }
        lines_->show();
        updateButtons(true);
    } else {
        state_ = 1;
    }
    buttons_[8]->Caption(u"削除"_qs);
}

void frm仕訳伝票::deleteSlip() {
    if (monthLocked() || changeLocked()) return;
    const int32_t number = valOf(number_->text());
    // Takes the edit mark, so nobody edits the slip while it is being deleted. It is given back
    // when the question is declined, the deletion fails, the right is missing or markDeleted has
    // finished.
    if (!business_->sf編集前処理(number)) {
        forms::msgBox(u"他で編集中です"_qs, forms::mb::OKOnly);
        return;
    }
    // An administrator removes the slip through sfDatasetDelete. An operator with the entry right
    // only sets the deletion mark or takes it away.
    if (operator_.管理権限 >= 1) {
        const int answer =
            forms::msgBox(u"この伝票データを削除してもよろしいですか"_qs,
                          forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2, kDeleteTitle);
        if (answer != forms::answer::Yes) {
            business_->sf編集後処理(number);
        } else if (!number_->text().isEmpty()) {
            deleteByAdministrator(number);
        }
    } else if (operator_.入力権限 < 1) {
        business_->sf編集後処理(number);
        forms::msgBox(u"権限がありません"_qs, forms::mb::OKOnly);
        return;
    } else {
        markDeleted();
        business_->sf編集後処理(number);
    }
    QCoreApplication::processEvents();
}

void frm仕訳伝票::deleteByAdministrator(int32_t number) {
    const QString r = business_->sfDatasetDelete(number);
    if (!r.isEmpty()) {
        // The slip stays: so does its edit mark go back.
        business_->sf編集後処理(number);
        warn(r);
        return;
    }
    if (連続検索に使用 && browse_) {
        // The record also leaves the list of found slips. The position moves to the one before, or
        // to the first if the deleted one was at the start; when the list is empty the window
        // closes.
        browse_->deleteRecord();
        if (browse_->recordCount() > 0) {
            browse_->movePrevious();
            if (browse_->bof()) browse_->moveFirst();
        }
        if (browse_->recordCount() == 0) {
            forms::setMousePointer(forms::pointer::Default);
            forms::msgBox(u"データはありません"_qs, forms::mb::OKOnly);
            unload();
            return;
        }
        const vb::Variant id = browse_->value(u"ID"_qs);
        検索実行(vb::Variant::null(), vb::Variant::null(), id, id);
        return;
    }
    // The slip after the deleted number is tried first, then the last one. Only when both fail to
    // show one and the count is 0 does the window become blank in state 6. A kEmpty left over at
    // the end is dropped and not reported.
    QString shown = business_->sfHSMainTable表示(u"次"_qs, number, state_);
    if (shown.isEmpty()) {
        state_ = 1;
    } else if (shown == kEmpty) {
        shown = business_->sfHSMainTable表示(u"最後"_qs, vb::Variant::null(), state_);
        if ((shown.isEmpty() || shown == kEmpty) && business_->データ件数() == 0) {
            state_ = 6;
            vb::Variant blank;
            business_->sfSet白紙(blank);
            number_->setText(QString());
            deleted_->hide();
            shown.clear();
        } else if (shown == kEmpty) {
            shown.clear();
        }
    }
    rebindLines();
    if (!shown.isEmpty()) warn(shown + u" | cmdButton Business.sfHSMainTable表示"_qs);
    updateButtons(true);
}

// Marking and restoring change the screen first; a save that fails puts both back as they were.
void frm仕訳伝票::markDeleted() {
    // Value 2 is a live slip and 1 a deleted one, so the same method marks or restores depending
    // on what is shown.
    const bool live = deleted_->Value() == 2;
    const QString question =
        live ? u"この伝票を削除してもよろしいですか"_qs : u"この伝票を復活してもよろしいですか"_qs;
    if (forms::msgBox(question, forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2,
                      kDeleteTitle) != forms::answer::Yes)
        return;
    const int32_t before = state_;
    state_ = live ? 4 : 1;
    // The mark has to be on the control before the save, because the save takes the header's
    // values from the tagged controls.
    deleted_->Value(live ? 1 : 2);
    deleted_->setVisible(true);
    QString how = u"編集"_qs;
    const QString r = business_->sfDatasetSave(how);
    rebindLines();
    if (!r.isEmpty()) {
        state_ = before;
        deleted_->Value(live ? 2 : 1);
        warn(r);
    }
    if (live)
        updateButtons();
    else
        updateButtons(true);
}

// ---- Lines, templates, closing ---------------------------------------------------------------------

void frm仕訳伝票::lineCommand() {
    QString r;
    // 1 is Shift held alone. Without it a line is inserted; with it the line is deleted, through
    // sf行削除 for an administrator and sf行削除文 for others.
    if (shift_ != 1)
        r = business_->sf行挿入();
    else if (operator_.管理権限 >= 1)
        r = business_->sf行削除();
    else
        r = business_->sf行削除文();
    rebindLines();
    if (!r.isEmpty()) warn(r);
    // Cleared, so that a later mouse click is not taken for one with Shift.
    shift_ = 0;
}

// One template dialog per slip window: while it is open the command brings it forward, so that
// the lines it hands over always reach this slip.
void frm仕訳伝票::openTemplates() {
    // A window without a factory for the template dialog has no templates, and the command does
    // nothing.
    if (!pickers_) return;
    if (templates_ && templatesOpen_) {
        templates_->bringToFront();
        return;
    }
    templates_ = pickers_();
    if (!templates_) return;
    templates_->RstCopyDone.connect(
        [this](const std::shared_ptr<ado::Recordset>& rows) { templateLines(rows); });
    // This runs while the dialog is still closing, so only the flag is cleared. The object stays
    // until the next opening replaces it.
    templates_->Unload.connect([this] {
        templatesOpen_ = false;
        sfFocus(date_);
    });
    templatesOpen_ = true;
    templates_->show(type_);
}

void frm仕訳伝票::closeScreen() {
    if (state_ == 1 || state_ == 4 || state_ == 5 || state_ == 6) business_->dfInspect_仕訳伝票数();
    unload(forms::unloadmode::Code);
}

// ---- Search, refresh, balance ----------------------------------------------------------------------

void frm仕訳伝票::検索実行(const vb::Variant& 日付From, const vb::Variant& 日付To, const vb::Variant& IDFrom,
                           const vb::Variant& IDTo) {
    try {
        // Drops the window's own condition on the slip type, so a search can bring up a slip of
        // another type; the hidden type box then switches the window over.
        business_->setWhere句(QString());
        QString D;
        if (!日付From.isNull()) {
            const double from = vb::CDbl(日付From), to = vb::CDbl(日付To);
            const double start = vb::CDbl(g会社.会計期間開始日), end = vb::CDbl(g会社.会計期間終了日);
            // A bound outside the accounting period is replaced by that of the period: with a
            // period from 1 April to 31 March, 1 March to 30 June becomes 1 April to 30 June. A
            // range that reaches beyond both ends covers the whole period, so it sets no date
            // condition.
            if (from >= start || to <= end) {
                const vb::Variant L = from >= start ? 日付From : g会社.会計期間開始日;
                const vb::Variant U = to <= end ? 日付To : g会社.会計期間終了日;
                D = u" T_仕訳伝票.日付 Between #"_qs + vb::Format(L, u"yyyy/mm/dd"_qs) + u"# And #"_qs +
                    vb::Format(U, u"yyyy/mm/dd"_qs) + u"# "_qs;
            }
        }
        QString I;
        const double from = IDFrom.isNull() ? 0 : vb::Val(vb::CStr(IDFrom));
        const double to = IDTo.isNull() ? 0 : vb::Val(vb::CStr(IDTo));
        // A bound of 0 is open: from 100 and to 0 gives only ID >= 100. When IDFrom is null, IDTo
        // is not looked at either.
        if (!IDFrom.isNull() && (from > 0 || to > 0)) {
            // Numbers only: the condition never carries a text of its caller into the statement.
            const QString A =
                from > 0 ? u"T_仕訳伝票.ID >= "_qs + QString::number(qint64(from)) + u" "_qs : QString();
            const QString B =
                to > 0 ? u"T_仕訳伝票.ID <= "_qs + QString::number(qint64(to)) + u" "_qs : QString();
            // Joined with "and" in brackets if both parts exist; otherwise at most one is filled,
            // and A + B is simply that one.
            I = !A.isEmpty() && !B.isEmpty() ? u"("_qs + A + u" and "_qs + B + u")"_qs : A + B;
        }
        const QString where = !D.isEmpty() && !I.isEmpty() ? u"("_qs + D + u" and "_qs + I + u")"_qs : D + I;
        business_->setWhere句(where);
        business_->sfHSMainTable表示(u"先頭"_qs, vb::Variant::null(), state_);
        rebindLines();
        updateButtons();
        running_ = false;
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

QString frm仕訳伝票::sfRefresh(int32_t ID) {
    // Acts only if this slip is on the screen. For any other number it returns an empty text and
    // changes nothing.
    if (valOf(number_->text()) != ID) return {};
    return vb::trap(u"sfRefresh "_qs, [&]() -> QString {
        // The reading call gets a state of its own, so the window's state_ is kept across the
        // refresh.
        int32_t state = 1;
        const QString r = business_->sfHSMainTable表示(u"Move0"_qs, ID, state);
        rebindLines();
        if (r.isEmpty() || r == kEmpty) {
            updateButtons();
            return {};
        }
        return r + u" | "_qs +
               dfSemCreate(u"sfRefresh "_qs, -7, u"Display.sfDatasetShowの呼び出しでエラー"_qs, {});
    });
}

// Writes the text first and the balance after it, because the balance is worked out from the two
// text boxes.
void frm仕訳伝票::set借方合計セット(vb::Currency total) {
    totals_[0]->setText(vb::Format(vb::Variant(total), df金額Format()));
    sf貸借一致表示();
}

void frm仕訳伝票::set貸方合計セット(vb::Currency total) {
    totals_[1]->setText(vb::Format(vb::Variant(total), df金額Format()));
    sf貸借一致表示();
}

// The balance is shown for the pair only: a label shown for the new debit beside the old credit
// would switch its colour and style sheet twice for nothing.
void frm仕訳伝票::set合計セット(vb::Currency debit, vb::Currency credit) {
    totals_[0]->setText(vb::Format(vb::Variant(debit), df金額Format()));
    totals_[1]->setText(vb::Format(vb::Variant(credit), df金額Format()));
    sf貸借一致表示();
}

void frm仕訳伝票::sf貸借一致表示() { showBalance(*balance_, totals_[0]->text(), totals_[1]->text()); }

// ---- The slip class's view of the screen ---------------------------------------------------------------

void frm仕訳伝票::setHeaderDate(const vb::Variant& date) {
    date_->MyDate(vb::Format(date, u"yyyy/mm/dd"_qs));
}

QString frm仕訳伝票::focusHeaderControl() { return sfFocus(date_); }

QString frm仕訳伝票::sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) {
    // The save goes through here: the proxy gets the form, its own header recordset and the
    // display, and fills the fields of the dataset from the controls.
    const auto head = proxy.rstHeader();
    return proxy.sfSetDataToFieldFromControl(formReference(this), dataset, vb::Variant(head), display_.get());
}

QString frm仕訳伝票::sfDatasetShow(const std::shared_ptr<ado::Recordset>& header, const QString& dataset) {
    QString r = display_->sfSetrstHeader(vb::Variant(header));
    // The dataset is shown only if the display accepted the header; the first failure is the one
    // returned.
    if (r.isEmpty()) r = display_->sfDatasetShow(dataset);
    deleted_->setVisible(true);
    // Remembers what is stored at the moment of showing, for the comparison when an edit starts.
    // An empty header has no ID to read, so the snapshot stays as it was.
    if (!header->eof() && !header->bof()) shownSnapshot_ = storedSlip(dfNullToLong(header->value(u"ID"_qs)));
    return r;
}

QString frm仕訳伝票::sfSet白紙() { return display_->sfSet白紙(); }

// Null without a loaded row. The window owns the adapter and replaces it when a row is loaded, so
// callers should ask again and not keep the pointer.
I仕訳明細Row* frm仕訳伝票::currentRow() {
    DR仕訳明細部門別* row = line();
    if (!row) return nullptr;
    if (!rowAdapter_) rowAdapter_ = std::make_unique<SlipRowAdapter>(*row);
    return rowAdapter_.get();
}

// The search window and the description picker are made when first asked for: most openings of the
// window use neither.
I検索Dialog& frm仕訳伝票::frmKensaku() {
    // The adapter refers to the dialog it was made with, so the two are created together and stay
    // together.
    if (!search_) {
        search_ = std::make_unique<frm検索>();
        searchAdapter_ = std::make_unique<SlipSearchAdapter>(*search_);
        search_->frm検索終了.connect([this](int32_t& ID, QString& kind) { searchEnded(ID, kind); });
    }
    return *searchAdapter_;
}

frm摘要選択& frm仕訳伝票::descriptionPicker() {
    if (!descriptions_) {
        // The picker's 登録・削除 opens the description register with this operator's rights.
        descriptions_ = std::make_unique<frm摘要選択>([this]() -> std::unique_ptr<I摘要登録画面> {
            auto screen = std::make_unique<Frm摘要登録>(operator_.入力権限, operator_.管理権限);
            screen->setMdiChild(true);
            return screen;
        });
        descriptions_->get摘要結果.connect([this](QString& text) { descriptionChosen(text); });
    }
    return *descriptions_;
}

I摘要選択Dialog& frm仕訳伝票::frmTekiyouSentaku() { return descriptionPicker(); }

// ---- Field handlers --------------------------------------------------------------------------------------

void frm仕訳伝票::dateChanged() {
    const vb::Variant d(date_->MyDate());
    // Half-typed input is not passed on; the slip class hears of a date only when it is a valid
    // one.
    if (!vb::IsDate(d)) return;
    if (line()) business_->set日付(d);
}

void frm仕訳伝票::journalTypeClicked() {
    const int at = combos_[1]->listIndex();
    if (at < 0) return;
    // Types 1 and 4 fill in the day that df仕訳タイプ日付一致 asks for at the save, and type 7 the last day
    // of the month in which the period ends. Type 8 leaves the date alone.
    switch (combos_[1]->itemData(at)) {
        case 1:
            date_->MyDate(vb::Format(g会社.会計期間開始日, u"yyyy/mm/dd"_qs));
            break;
        case 4:
            date_->MyDate(
                vb::Format(df月末日(vb::DateAdd(u"m"_qs, 5, g会社.会計期間開始日)), u"yyyy/mm/dd"_qs));
            break;
        case 7:
            date_->MyDate(vb::Format(df月末日(g会社.会計期間終了日), u"yyyy/mm/dd"_qs));
            break;
        default:
            break;
    }
}

void frm仕訳伝票::departmentKeyDown(int16_t& keyCode) {
    // The space key opens the list exactly over the department box. Giving it the focus also drops
    // it down, through the GotFocus handler set in buildHeader.
    if (keyCode != 32) return;
    keyCode = 0;
    combos_[0]->setGeometry(department_->geometry());
    combos_[0]->show();
    combos_[0]->raise();
    sfFocus(combos_[0]);
}

void frm仕訳伝票::departmentListLeft() {
    // A locked list changes nothing, so leaving it does not alter the department of a slip that is
    // only being viewed.
    if (combos_[0]->locked()) return;
    combos_[0]->hide();
    const int at = combos_[0]->listIndex();
    if (at < 0) return;
    // Emptying the box first makes the assignment below a change of text even when the same
    // department is chosen again. If the department is not found, the box stays empty.
    department_->Text(QString());
    vb::Variant entry;
    if (dfGetCollectionItem(gCol部門, QString::number(combos_[0]->itemData(at)), entry))
        department_->Text(vb::CStr(entry(0)));
}

void frm仕訳伝票::departmentChanged() {
    // Showing a slip fills this box too. Outside an entry the change is ignored, so mere browsing
    // does not write a department back into the slip class.
    if (state_ != 2 && state_ != 3) return;
    vb::Variant entry;
    const QString text = department_->Text();
    departmentName_->setText(dfGetCollectionItem(gCol部門, text, entry) ? vb::CStr(entry(2))
                                                                        : u"設定しない"_qs);
    business_->set設定部門名(departmentName_->text());
    try {
        // Val turns an empty box into 0, so clearing the department is passed on as department 0.
        business_->set設定部門(int32_t(vb::CLng(vb::Variant(vb::Val(text)))));
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

// Releasing the change lock: an administrator types the password into a masked box; it is checked
// against the operator's stored password, and an empty answer never releases.
void frm仕訳伝票::changeLockDblClick(int index) {
    // Only a set change lock (index 1, value 1) reacts, and only for an administrator.
    if (index != 1 || checks_[1]->Value() != 1 || operator_.管理権限 < 1) return;
    const QString typed = forms::passwordBox(u"パスワードを入力してください"_qs, u"変更ロック解除"_qs);
    if (typed.isEmpty() || !operator_.passwordMatches || !operator_.passwordMatches(typed)) return;
    // Changes the check on the screen and saves nothing by itself; changeLocked then lets an edit
    // of this slip pass.
    checks_[1]->Value(2);
}

void frm仕訳伝票::deletedMarkClicked() {
    if (state_ != 4) return;
    if (forms::msgBox(u"この伝票を復活してもよろしいですか"_qs,
                      forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2,
                      kDeleteTitle) != forms::answer::Yes)
        return;
    // The state and the mark change before the save, which reads the mark from the control. If the
    // save fails, both return to the deleted state.
    state_ = 1;
    deleted_->Value(2);
    QString how = u"編集"_qs;
    const QString r = business_->sfDatasetSave(how);
    rebindLines();
    if (!r.isEmpty()) {
        state_ = 4;
        deleted_->Value(1);
        warn(r);
        return;
    }
    updateButtons(true);
    updateStatus();
}

void frm仕訳伝票::searchEnded(int32_t ID, const QString& kind) {
    forms::setMousePointer(forms::pointer::Hourglass);
    lines_->focusRow();
    const double field = applySearchResult(*business_, ID, kind, u"frm仕訳伝票"_qs);
    // Cleared before the focus goes back: while it is set, formActivate hands an activation to the
    // search window.
    frm検索表示中_ = false;
    lines_->focusRow();
    // The field number also comes back when nothing was picked, so the cursor returns to the field
    // of the search. 0 is a kind that the lines do not have.
    if (field != 0) business_->sfSetFocusDR明細(vb::Variant(field));
    forms::setMousePointer(forms::pointer::Default);
}

void frm仕訳伝票::descriptionChosen(const QString& text) {
    lines_->focusRow();
    business_->sfSet摘要文(text);
    // Cleared after the text is in the line and before the focus returns, as formActivate would
    // otherwise send the activation to the picker.
    frm摘要選択表示中_ = false;
    lines_->focusRow();
    business_->sfSetFocusDR明細(vb::Variant(18.7));
}

void frm仕訳伝票::templateLines(const std::shared_ptr<ado::Recordset>& rows) {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        const auto slip = business_->ProxyHS->rstSub(0);
        if (!dfIsEmptyRst(vb::Variant(rows))) {
            rows->moveFirst();
            for (; !rows->eof(); rows->moveNext()) {
                // A template row becomes a new line at the end of the slip. The field writes, the
                // tax and the update below all work on that line as the current record of slip.
                business_->ProxyHS->sf明細AddNewLast(0);
                for (int f = 0; f < rows->fields().count(); ++f) {
                    const QString name = rows->fields()[f].name();
                    // 明細ID identifies the template's row and is not carried over. ID and 順番 are
                    // replaced just below, by the number of this slip and the count of its lines.
                    if (name == u"明細ID") continue;
                    vb::Variant value = rows->value(name);
                    if (name == u"ID") value = valOf(number_->text());
                    if (name == u"順番") value = slip->recordCount();
                    const QString r = sfEditField(vb::Variant(slip), name, value);
                    if (!r.isEmpty()) {
                        dfMsgBox(r, forms::mb::Exclamation, caption());
                        rebindLines();
                        // Stops at the first field that cannot be written; the lines taken over
                        // until then stay on the screen.
                        return;
                    }
                }
                // The tax is worked out again for both sides from the copied amount, rate and
                // rules. A first element of 1 marks a usable result, whose second and third
                // elements are the rate and the tax; otherwise the copied values stay.
                for (const QString& side : {u"借方"_qs, u"貸方"_qs}) {
                    const vb::Variant taxed =
                        business_->sf消費税再計算(dfNullToZero(slip->value(side + u"入力金額"_qs)),
                                                  dfNullToZero(slip->value(side + u"税率"_qs)),
                                                  dfNullToStr(slip->value(side + u"税区分名"_qs)),
                                                  int16_t(dfNullToLong(slip->value(side + u"税処理"_qs))),
                                                  int16_t(dfNullToLong(slip->value(side + u"端数計算"_qs))));
                    if (taxed.isArray() && vb::CLng(taxed(0)) == 1) {
                        slip->setValue(side + u"税率"_qs, taxed(1));
                        slip->setValue(side + u"税金額"_qs, taxed(2));
                    }
                }
                slip->update();
            }
            // The sort runs once after all rows are in, so the order is settled before the empty
            // lines are looked for.
            business_->ProxyHS->sf明細Sort(0, u"順番 ASC"_qs);
        }
        // Lines without a main account on either side go, as long as one line stays.
        slip->moveFirst();
        while (!slip->eof()) {
            const bool empty = dfNullToLong(slip->value(u"借方主科目ID"_qs)) == 0 &&
                               dfNullToLong(slip->value(u"貸方主科目ID"_qs)) == 0;
            // The count is read anew on each pass, so the last remaining line stays even if it is
            // empty and the slip keeps a line to type in.
            if (empty && slip->recordCount() > 1) {
                const QString r = business_->sf行削除();
                if (!r.isEmpty()) warn(r);
                if (slip->eof()) break;
                // No moveNext here: after a deletion the current record is one that has not been
                // tested yet.
                continue;
            }
            slip->moveNext();
        }
        if (slip->recordCount() > 0) slip->moveFirst();
        // Deleted and added lines both change the totals, and the save compares the totals shown,
        // so they are worked out before the lines are displayed.
        business_->合計計算実行();
        rebindLines();
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    forms::setMousePointer(forms::pointer::Default);
}
