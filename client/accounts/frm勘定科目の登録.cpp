/*
 * Runs the account registration window, which shows one account at a time beside a clickable list
 * of them all, with a grid of sub-accounts below. What may be done follows from state_: 0 no
 * database, 1 viewing, 2 editing, 3 adding, 6 no accounts yet. A click or function key passes
 * through buttonClicked, which checks the state, runs the command, then refreshes the status line
 * and the focus. Reading and writing go through business_, which calls back into the form to fill
 * the page and the list, while display_ moves values between record and controls by their tags.
 * After a change of page or state, subAccountStep and updateButtons bring the sub-account grid,
 * buttons and locks into line.
 */
#include "client/accounts/frm勘定科目の登録.h"

#include <QApplication>
#include <QFrame>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm検索.h"
#include "client/shell/MasterLists.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/CEvent勘定科目明細.h"
#include "rows/DR勘定科目明細.h"
#include "rows/EditableRow.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/FocusChange.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kHeight = 9150;
constexpr int kMaxHeight = 9255;
constexpr int kWidth = 13740;
// Used by both build and formResize, so the list starts at the same width it returns to: 7680 +
// 5520 = 13200, inside the 13740 of the window.
constexpr int kListWidth = 5520;  // the account list's width at the window's design width
// The business class answers with this text when there are no rows. Callers compare against it
// first, because an empty table is a normal outcome here and not a failure to report.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kCloseTitle = QStringLiteral("Dadozuvedu");
const QString kBadChars =
    QStringLiteral("科目名には、コーテーション、ダブルコーテーション、カンマ、空白は使えません");

// The position in this array is the command number used everywhere: in kActs, the button masks,
// runCommand and the function keys (F1 is 0, F11 is 10, F12 is 12). Entry 11 has no caption, so no
// button is made for it and code that walks the buttons must test for null. Moving an entry means
// changing all of those together.
const char16_t* kCaptions[13] = {u"<<",   u"<",    u">",    u">>",     u"新規", u"編集", u"保存",
                                 u"中止", u"削除", u"検索", u"行追削", nullptr, u"終了"};

// The states in which each command acts (行追削 is guarded by its mask alone).
const char* kActs[13] = {"1", "1", "1", "1", "16", "1", "23", "23", "1", "1", "0123456", "", "0123456"};

QString reservedMessage(const QString& name) {
    return QStringLiteral("科目名　") + name + QStringLiteral(" は、システム予約語です");
}

int32_t valOf(const QString& text) { return int32_t(vb::Val(text)); }

}  // namespace

// The lists are taken over by value, but services is kept as a reference and is used as late as
// formUnload, so it must outlive the form. 入力者権限管理 decides in editAccount whether an account being
// edited elsewhere may still be edited here.
frm勘定科目の登録::frm勘定科目の登録(int16_t 入力者権限管理, 勘定科目Lists lists, I勘定科目Services& services,
                                     QWidget* parent)
    : forms::Form(parent),
      入力者権限管理_(入力者権限管理),
      lists_(std::move(lists)),
      services_(services),
      display_(std::make_unique<CDisplay>()) {
    setName(QStringLiteral("frm勘定科目の登録"));
    setCaption(QStringLiteral("勘定科目の登録"));
    setKeyPreview(true);
    build();
}

frm勘定科目の登録::~frm勘定科目の登録() = default;

// ---- Layout --------------------------------------------------------------------------------------------

void frm勘定科目の登録::build() {
    // Two hidden text boxes carry values the user does not type: 0 holds the account's ID, read
    // through shownId, and 3 holds the classification code written by classificationLeft. They are
    // controls so that they can carry tags like the visible fields.
    for (int i : {0, 3}) {
        texts_[i] = new forms::TextBox(this);
        texts_[i]->setName(QStringLiteral("Text1"));
        texts_[i]->setIndex(int16_t(i));
        texts_[i]->hide();
    }
    struct BoxDesign {
        const char16_t* caption;
        int left, top, width, captionWidth, maxLength;
    };
    // Positions and widths are in twips. The order fixes the indexes the rest of the form relies
    // on: 0 number, 1 name, 2 and 3 classification and its section, 4 and 5 the column names, 6
    // the office code.
    const BoxDesign designs[7] = {
        {u"科目番号", 240, 240, 2400, 1100, 4},          {u"科目名", 240, 660, 4200, 1100, 20},
        {u"科目分類", 240, 1080, 4200, 1100, 40},        {u"", 4560, 1080, 1800, 0, 20},
        {u"借方欄名", 240, 1920, 3000, 1100, 10},        {u"貸方欄名", 3360, 1920, 3000, 1100, 10},
        {u"会計事務所コード", 240, 5160, 3600, 1600, 20}};
    for (int i = 0; i < 7; ++i) {
        auto* box = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Text"), QString()}});
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(int16_t(i));
        box->setTabIndex(int16_t(i));
        box->Caption(QString::fromUtf16(designs[i].caption));
        box->CaptionWidth(int16_t(designs[i].captionWidth));
        box->UpDownOrRightLeft(1);
        box->FieldType(i == 0 ? 0 : 4);
        box->MaxLength(designs[i].maxLength);
        box->ChangeColorOk(true);
        placeTwips(box, designs[i].left, designs[i].top, designs[i].width, 330);
        // The handlers capture i by value, as the loop variable is gone by the time they run.
        box->Out.connect([this, i](int16_t& key, int16_t&) { boxOut(i, key); });
        box->GotFocus.connect([this, i] { boxEntered(i); });
        box->LostFocus.connect([this, i] { boxLeft(i); });
        boxes_[i] = box;
    }
    boxes_[6]->hide();  // the office code is kept by other screens
    buildCombos();
    const char16_t* checks[3] = {u"副科目設定", u"副科目集計", u"副科目表示"};
    for (int i = 0; i < 3; ++i) {
        auto* check = new fennick::ControlSPCheck(this);
        check->InitProperties();
        check->setName(QStringLiteral("ControlSPCheck1"));
        check->setIndex(int16_t(i));
        check->Caption(QString::fromUtf16(checks[i]));
        check->CaptionWidth(1200);
        placeTwips(check, 240 + 2100 * i, 4200, 2000, 330);
        check->Out.connect([this, check](int16_t& key) { CursorIdou(*this, check, key); });
        // Only the first check decides whether the account has sub-accounts, so only its change
        // shows or hides the grid.
        if (i == 0) check->Change.connect([this] { subAccountStep(); });
        checks_[i] = check;
    }
    rows_ = new repeater::DataRepeater(this);
    rows_->setName(QStringLiteral("DataRepeater1"));
    placeTwips(rows_, 240, 4620, 7200, 3000);
    rows_->RepeatedControlLoaded.connect([this] { rowsLoaded(); });
    rows_->hide();

    list_ = new forms::FlexGrid(this);
    list_->setName(QStringLiteral("MSFlexGrid科目一覧"));
    placeTwips(list_, 7680, 240, kListWidth, 7380);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The cell passed by the signal is ignored; listClicked reads the current row from the list
    // itself.
    connect(list_, &QTableWidget::cellClicked, this, [this](int, int) { listClicked(); });
    list_->hide();
    buildButtons();
}

void frm勘定科目の登録::buildCombos() {
    struct ComboDesign {
        const char16_t* caption;
        int left, top, width;
    };
    // Entry 5 is the classification chooser, laid exactly under the two classification boxes:
    // their bottom edge is 1080 + 330 = 1410, its left is 240 + 1100 = 1340, and 1340 + 5020 =
    // 6360 is the right edge of the second box (4560 + 1800). It covers the fields below it, so it
    // stays hidden until one of those boxes is entered.
    const ComboDesign designs[7] = {{u"貸借区分", 240, 1500, 1800},   {u"借方税区分", 240, 2760, 3000},
                                    {u"税処理", 240, 3180, 3000},     {u"端数計算", 3360, 3180, 3000},
                                    {u"主たる業務", 240, 2340, 3000}, {u"", 1340, 1410, 5020},
                                    {u"貸方税区分", 3360, 2760, 3000}};
    for (int i = 0; i < 7; ++i) {
        if (designs[i].caption[0] != 0) {
            auto* label = new forms::Label(this);
            label->setText(QString::fromUtf16(designs[i].caption));
            placeTwips(label, designs[i].left, designs[i].top, 1100, 330);
        }
        auto* combo = new forms::ComboBox(this, 2);
        combo->setName(QStringLiteral("Combo1"));
        combo->setIndex(int16_t(i));
        const int captionWidth = i == 5 ? 0 : 1100;
        placeTwips(combo, designs[i].left + captionWidth, designs[i].top, designs[i].width - captionWidth,
                   330);
        combo->Click.connect([this, i] { comboClicked(i); });
        combo->GotFocus.connect([this, i] { comboEntered(i); });
        combo->KeyDown.connect([this, i](int16_t& key, int16_t& shift) { comboKey(i, key, shift); });
        // Only the classification chooser writes its choice back when it is left; the others act
        // on the click.
        if (i == 5) combo->LostFocus.connect([this] { classificationLeft(); });
        combos_[i] = combo;
    }
    combos_[5]->hide();
}

void frm勘定科目の登録::buildButtons() {
    for (int i = 0; i < 13; ++i) {
        if (!kCaptions[i]) continue;
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("cmdButton"));
        button->setIndex(int16_t(i));
        // Starting at 20 places the commands behind the boxes, which use 0 to 6.
        button->setTabIndex(int16_t(20 + i));
        button->Caption(QString::fromUtf16(kCaptions[i]));
        // Buttons stand 900 apart, so 行追削 (10) starts at 9120. By that rule 終了 (12) would start at
        // 10920 and overlap 印刷, which covers 10200 to 11040; it is therefore placed on its own at
        // 12360.
        const int left = i == 12 ? 12360 : 120 + 900 * i;
        placeTwips(button, left, 7800, 840, 495);
        button->Click.connect([this, i] { buttonClicked(i); });
        if (i == 7) forms::setChecksFields(*button, false);
        buttons_[i] = button;
    }
    print_ = new garvent::ControlCmdButton(this);
    print_->setName(QStringLiteral("ControlCmdButton1"));
    print_->Caption(QStringLiteral("印刷"));
    placeTwips(print_, 10200, 7800, 840, 495);
    print_->Click.connect([this] { printClicked(); });
    // A thin strip that gives the focus somewhere neutral to go: showStatus moves it here after
    // each command. ClickFocus lets it take the focus from code or a click while Tab passes it by.
    rest_ = new QFrame(this);
    rest_->setObjectName(QStringLiteral("Picture1"));
    rest_->setFocusPolicy(Qt::ClickFocus);
    placeTwips(rest_, 120, 8400, 13400, 60);
    status_ = new forms::Label(this);
    status_->setName(QStringLiteral("sbStatus"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    placeTwips(status_, 0, 8520, 13700, 330);
    alignBottom(status_);
    // Must come last, when the boxes and buttons that carry a tab index exist.
    applyTabOrder();
}

// Builds a chooser line in which the section name lines up behind classification names of
// different length. A name of 2 characters gets 31 - 6 = 25 spaces and one of 10 gets 1, so each
// further character takes the room of three spaces. Outside 2 to 10 no padding is added (11 would
// already give -2). A name that opens with a half-width bracket gets four more spaces.
QString frm勘定科目の登録::classificationText(const QString& name, const QString& section) {
    const int length = int(name.size());
    QString text = name;
    if (length >= 2 && length <= 10) text += QString(31 - 3 * length, u' ');
    if (text.startsWith(u'(')) text += QStringLiteral("    ");
    return text + section;
}

// Fills the choices and the list heading. The item data, not the position, is the code stored for
// a choice, so the order of the fixed texts below determines the stored codes: inserting one in
// the middle would change the meaning of saved accounts.
void frm勘定科目の登録::setComboAndGrid() {
    const auto add = [](forms::ComboBox* combo, const QString& text, int32_t data) {
        combo->addListItem(text);
        combo->setItemData(combo->listCount() - 1, data);
    };
    int32_t n = 0;
    for (const char16_t* text : {u"借+", u"借-", u"貸+", u"貸-"})
        add(combos_[0], QString::fromUtf16(text), ++n);
    // Debit and credit tax category offer the same entries, with the category ID as data. Without
    // a list both stay empty, which FormControlInitUDTData allows for by testing listCount.
    for (int i : {1, 6}) {
        combos_[i]->clearItems();
        if (!lists_.税区分一覧) continue;
        for (const vb::Variant& item : *lists_.税区分一覧) {
            const auto category = item.objectAs<C税区分データタイプ>();
            if (category) add(combos_[i], category->税区分名, category->ID);
        }
    }
    n = 0;
    for (const char16_t* text : {u"税抜入力", u"税抜自動", u"税込自動"})
        add(combos_[2], QString::fromUtf16(text), ++n);
    n = 0;
    for (const char16_t* text : {u"切り捨て", u"四捨五入", u"切り上げ"})
        add(combos_[3], QString::fromUtf16(text), ++n);
    // Starts at 1 so that the first entry, 卸売業, gets code 2 and the last gets 6. Code 1 stands for
    // a business kind not settled yet and has no entry.
    n = 1;
    for (const char16_t* text : {u"卸売業", u"小売業", u"製造業等", u"その他", u"サービス業等"})
        add(combos_[4], QString::fromUtf16(text), ++n);
    // The entries follow the order of 科目分類一覧, and comboEntered and classificationLeft depend on
    // it: they use the position in the combo as the position in that list. Sorting or filtering
    // one without the other would pick the wrong classification.
    if (lists_.科目分類一覧) {
        for (const vb::Variant& item : *lists_.科目分類一覧) {
            const auto kind = item.objectAs<C科目分類データタイプ>();
            if (kind) add(combos_[5], classificationText(kind->小科目分類名, kind->部), kind->小科目分類);
        }
    }
    combos_[5]->setListIndex(-1);
    list_->setRedraw(false);
    list_->setCols(3);
    // One row is the heading alone; showList adds the data rows beneath it.
    list_->setRows(1);
    const char16_t* headings[3] = {u"No", u"主科目名", u"分類"};
    const int widths[3] = {720, 2500, 2000};
    for (int c = 0; c < 3; ++c) {
        list_->setTextMatrix(0, c, QString::fromUtf16(headings[c]));
        list_->setColWidth(c, widths[c]);
    }
    list_->setRedraw(true);
}

QString frm勘定科目の登録::sfSetTag() {
    // The tags tie each control to a field of ONET_主科目, named after FN, and display_ works from
    // them, so formLoad sets them before handing the form to display_. The chooser (combo 5) and
    // the grid carry a number but no field: the chooser's result reaches the record through the
    // two boxes and the hidden code.
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        texts_[0]->setTag(QStringLiteral(";ONET_主科目;FN主科目ID;"));
        texts_[3]->setTag(QStringLiteral(";ONET_主科目;FN小科目分類;"));
        boxes_[0]->setTag(QStringLiteral("21;ONET_主科目;FN主科目の順番;"));
        boxes_[1]->setTag(QStringLiteral("29;ONET_主科目;FN主科目名;"));
        boxes_[2]->setTag(QStringLiteral("31;ONET_主科目;FN小科目分類名;"));
        boxes_[3]->setTag(QStringLiteral("-32;ONET_主科目;FN部;"));
        combos_[5]->setTag(QStringLiteral("-41"));
        combos_[0]->setTag(QStringLiteral("51;ONET_主科目;FN貸借区分;"));
        boxes_[4]->setTag(QStringLiteral("61;ONET_主科目;FN借方欄名;"));
        boxes_[5]->setTag(QStringLiteral("71;ONET_主科目;FN貸方欄名;"));
        combos_[4]->setTag(QStringLiteral("91;ONET_主科目;FN事業区分;"));
        combos_[1]->setTag(QStringLiteral("101;ONET_主科目;FN借方税区分;"));
        combos_[6]->setTag(QStringLiteral("111;ONET_主科目;FN貸方税区分;"));
        combos_[2]->setTag(QStringLiteral("121;ONET_主科目;FN税処理;"));
        combos_[3]->setTag(QStringLiteral("131;ONET_主科目;FN端数計算;"));
        checks_[0]->setTag(QStringLiteral("141;ONET_主科目;FN副科目設定;"));
        checks_[1]->setTag(QStringLiteral("145;ONET_主科目;FN副科目集計;"));
        checks_[2]->setTag(QStringLiteral("149;ONET_主科目;FN副科目表示;"));
        rows_->setTag(QStringLiteral("151"));
        return QString();
    });
}

// ---- The business class's view of the screen
// ---------------------------------------------------------------

QString frm勘定科目の登録::sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) {
    // The reverse of sfDatasetShow: called from the business side, it has display_ collect the
    // controls' values into the header record that the proxy holds.
    const auto head = proxy.rstHeader();
    return proxy.sfSetDataToFieldFromControl(formReference(this), dataset, vb::Variant(head), display_.get());
}

QString frm勘定科目の登録::sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                                         const QString& dataset) {
    // The header record must be set first, since the display reads from it. If that fails, nothing
    // is shown and its message is returned.
    QString r = display_->sfSetrstHeader(vb::Variant(header));
    if (r.isEmpty()) r = display_->sfDatasetShow(dataset);
    return r;
}

QString frm勘定科目の登録::sfSet白紙() { return display_->sfSet白紙(); }

QString frm勘定科目の登録::showList(const std::shared_ptr<ado::Recordset>& rows) {
    list_->setRedraw(false);
    // Row 0 is the heading, so record i goes to row i + 1 and three accounts need four rows.
    list_->setRows(rows->recordCount() + 1);
    for (int i = 0; i < rows->recordCount(); ++i) {
        list_->setTextMatrix(i + 1, 0, vb::CStr(rows->valueAt(i, 0)));
        for (int c = 1; c < 3; ++c) {
            // The third column comes from field 3 of the record; field 2 is not shown. A null name
            // or classification becomes an empty cell instead of being converted. Column 0 holds
            // the account number, which listClicked later reads back.
            const vb::Variant value = rows->valueAt(i, c == 1 ? 1 : 3);
            list_->setTextMatrix(i + 1, c, value.isNull() ? QString() : vb::CStr(value));
        }
    }
    list_->setRedraw(true);
    return QString();
}

void frm勘定科目の登録::refreshRows() {
    if (rows_->isVisible()) rows_->refresh();
}

void frm勘定科目の登録::focusAboveRows() { sfFocus(checks_[0]); }

void frm勘定科目の登録::rowsLoaded() {
    rows_->lower();
    auto* row = dynamic_cast<EditableRow*>(rows_->repeatedControl());
    // Without a row control of the expected kind there is nothing to connect or bind. business_ is
    // used from here on, which is why formLoad creates it before it names the repeated control.
    if (!row) return;
    auto relay = row->getMember(QStringLiteral("Event処理クラス実体")).objectAs<CEvent勘定科目明細>();
    if (relay) {
        // The signal has no return value, so the row learns of a duplicate code through the shared
        // CDRCTSetCol instance. Only a duplicate is reported; no result is set for a code that is
        // free.
        relay->コードの重複検証.connect([this](int32_t& code, int16_t& order) {
            if (business_->コードの重複検証(code, order))
                CDRCTSetCol::instance().Setコードの重複検証結果(true);
        });
        relay->明細MoveNext.connect([this] { warn(business_->明細MoveNext()); });
        relay->明細MovePrevious.connect([this] { warn(business_->明細MovePrevious()); });
    }
    // The choices for the row combos must be ready before the row control is given them; on a
    // failure the bindings below are not made either.
    const QString loaded = business_->sfSetRstComboSub();
    if (!loaded.isEmpty()) {
        forms::msgBox(loaded + QStringLiteral(" | ") +
                      dfSemCreate(QStringLiteral("DataRepeater明細_RepeatedControlLoaded "), -1,
                                  QStringLiteral("sfSetRstComboSub の呼び出しでエラー"), QString()));
        return;
    }
    if (auto* accountRow = dynamic_cast<DR勘定科目明細*>(row))
        accountRow->sfSetRstCombo(business_->taxCategories());
    const repeater::DataFormat number(QStringLiteral("#######"));
    // The same name serves as the row control's property and as the record's field, so both sides
    // have to be renamed together. The flag selects the whole-number format; the others are plain
    // text.
    const std::pair<const char16_t*, bool> bindings[] = {
        {u"順番", true},       {u"コード", true},        {u"副科目名", false},     {u"借方税区分", true},
        {u"貸方税区分", true}, {u"借方税区分名", false}, {u"貸方税区分名", false}, {u"税処理", true},
        {u"端数計算", true},   {u"事業区分", true}};
    for (const auto& [field, numeric] : bindings) {
        const QString name = QString::fromUtf16(field);
        rows_->repeaterBindings().add(name, name, numeric ? number : repeater::DataFormat());
    }
}

// ---- Opening and closing -----------------------------------------------------------------------------

bool frm勘定科目の登録::warn(const QString& result, const QString& label) {
    // An empty result means success throughout this form. True therefore means that something went
    // wrong and has been shown, which lets callers write "if (warn(...)) return".
    if (result.isEmpty()) return false;
    forms::msgBox(result + label, forms::mb::OKOnly | forms::mb::Exclamation, caption());
    return true;
}

// Order matters here: the business object needs its host, the tags and choices must exist before
// display_ takes the form, and the database path must be set before the first account is read. A
// failure that warn reports ends the loading at that point, leaving later steps undone.
void frm勘定科目の登録::formLoad() {
    setHeight(kHeight);
    setWidth(kWidth);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    business_ = std::make_unique<CB勘定科目の登録>();
    business_->setHost(this);
    sfSetTag();
    setComboAndGrid();
    display_->sfSetForm(formReference(this));
    if (warn(business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo),
             QStringLiteral(" | Form_Load Business.sfSetDBPath")))
        return;
    // An empty table passes, because the form must still open so that the first account can be
    // entered.
    const QString shown = business_->sf勘定科目表示(QStringLiteral("先頭"), valOf(boxes_[0]->Text()));
    if (shown != kEmpty && warn(shown, QStringLiteral(" | Form_Load Business.sf勘定科目表示"))) return;
    // With no accounts the form starts in state 6, where only 新規 and 終了 are enabled.
    state_ = business_->データ件数() != 0 ? 1 : 6;
    rows_->setDataSource(business_->rows());
    rows_->setRepeatedControlName(QStringLiteral("Belmoro.DR勘定科目明細"));
    subAccountStep();
    const QString listed = business_->sf科目一覧表示();
    if (listed != kEmpty && warn(listed, QStringLiteral(" | Form_Load Business.sf科目一覧表示"))) return;
    const QString index = business_->sfSet番号Rst();
    if (index != kEmpty && warn(index, QStringLiteral(" | Form_Load Business.sfSet番号Rst"))) return;
    // Created only when all the loading before it went through, so formActivate and formUnload
    // test the pointer before using it.
    search_ = std::make_unique<frm検索>();
    search_->frm検索終了.connect([this](int32_t& number, QString&) { searchEnded(number); });
    m科目変更あり = false;
}

void frm勘定科目の登録::formActivate() {
    // The first activation does what needs a visible window: it checks the departments, sets
    // buttons and locks and shows the list. Later activations only deal with the focus.
    if (!m初回表示済み) {
        // A company set up with departments but without any registered cannot use this window, so
        // it closes itself. m初回表示済み is still false then.
        if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
            forms::msgBox(QStringLiteral("部門ありの設定ですが、部門が登録されていません"));
            unload(forms::unloadmode::Code);
            return;
        }
        updateButtons(true);
        showStatus();
        m初回表示済み = true;
        list_->show();
    }
    // While the search window is open, activating this form passes the focus on to it, so the two
    // cannot be worked in turn.
    if (searching_ && search_) {
        search_->activateWindow();
        return;
    }
    sfFocus(boxes_[0]);
}

void frm勘定科目の登録::queryUnload(int16_t& cancel, int16_t) {
    // An edit or addition has to be ended by 保存 or 中止 first; setting cancel keeps the window open.
    // In other states there is nothing unsaved to lose.
    if (state_ != 2 && state_ != 3) return;
    forms::msgBox(state_ == 2 ? QStringLiteral("カレントレコードの編集作業を終了してください。")
                              : QStringLiteral("カレントレコードの追加作業を終了してください。"),
                  forms::mb::OKOnly | forms::mb::Information, kCloseTitle);
    cancel = 1;
}

void frm勘定科目の登録::formUnload(int16_t&) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    // Starts as true so that a company for which the balance tables are not rebuilt still gets its
    // account collections refreshed. Only a failed rebuild holds that back.
    bool balancesRebuilt = true;
    if (g会社.部門設定 == 1) {
        const QString r = services_.sfMake残高テーブル(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
        balancesRebuilt = r.isEmpty();
        if (!balancesRebuilt)
            forms::msgBox(r + QStringLiteral(" | Form_Unload Business.sfMake残高テーブル"),
                          forms::mb::OKOnly | forms::mb::Exclamation);
    }
    // Reloads the shared collections once more if an account was saved or deleted while the window
    // was open.
    if (balancesRebuilt && m科目変更あり) {
        const QString r = sfSetCol();
        if (!r.isEmpty())
            forms::msgBox(r + QStringLiteral(" | Form_Unload sfSetCol"),
                          forms::mb::OKOnly | forms::mb::Exclamation);
    }
    if (search_) search_->unload();
    // The grid shows records that come from business_, so it lets go of them before the object is
    // destroyed. 終了 is raised last, when nothing is left to clean up.
    rows_->setDataSource(nullptr);
    business_.reset();
    終了.raise();
}

// Caps the height and gives surplus width to the list. A window 15000 wide gives a list of 15000 -
// 7680 - 200 = 7120; at 13740 or less it gets the fixed 5520.
void frm勘定科目の登録::formResize() {
    if (heightTwips() > kMaxHeight) setHeight(kMaxHeight);
    // A window wider than its design gives the list the room; back at its design width (restored
    // from maximized), the list has its own width again, inside the window.
    placeTwips(list_, 7680, 240, widthTwips() > kWidth ? widthTwips() - 7680 - 200 : kListWidth, 7380);
}

// ---- States, masks and locks ----------------------------------------------------------------------------

QString frm勘定科目の登録::statusText() const {
    switch (state_) {
        case 0:
            return QStringLiteral("データベース接続エラー");
        case 1:
            return QStringLiteral("編集中ではない");
        case 2:
            return QStringLiteral("編集中");
        case 3:
            return QStringLiteral("新規レコードの追加中");
        case 6:
            return QStringLiteral("新規ボタンを押して科目を登録してください");
        default:
            return QString();
    }
}

// Sets buttons and locks for the current state, so state_ has to be assigned before the call. The
// lock argument counts only in state 1, and leaving it out keeps the fields as they are. States 2
// and 3 always unlock and state 6 always locks.
void frm勘定科目の登録::updateButtons(const vb::Variant& lock) {
    switch (state_) {
        case 1:
            // Each character stands for the button of that index: here the four moves, 新規, 編集, 削除,
            // 検索 and 終了 are on.
            navigateButtons(QStringLiteral("1111110011001"));
            if (!lock.isMissing()) lockTheControls(vb::CBool(lock));
            break;
        case 2:
        case 3:
            lockTheControls(false);
            // Only 保存, 中止 and 行追削 are on, so even 終了 has to wait until the edit is ended.
            navigateButtons(QStringLiteral("0000001100110"));
            break;
        case 6:
            navigateButtons(QStringLiteral("0000100000001"));
            lockTheControls(true);
            break;
        default:
            break;
    }
}

void frm勘定科目の登録::navigateButtons(const QString& mask) {
    const QString trimmed = mask.trimmed();
    // Anything but '1' disables the button. A mask shorter than 13 leaves the remaining buttons
    // unchanged, and index 11 is skipped because it has none.
    for (int n = 0; n < trimmed.size() && n < 13; ++n)
        if (buttons_[n]) buttons_[n]->setEnabled(trimmed[n] == u'1');
}

void frm勘定科目の登録::lockTheControls(bool lock) {
    for (auto* box : boxes_) {
        box->Enabled(!lock);
        box->ChangeColorOk(!lock);
    }
    for (int i = 0; i < 7; ++i) {
        // During the restricted edit of the cash account the business kind stays open even when
        // everything else is locked.
        const bool open = 部分編集中_ && i == 4;
        combos_[i]->setLocked(open ? false : lock);
        combos_[i]->setEnabled(open ? true : !lock);
    }
    for (auto* check : checks_) check->Enabled(!lock);
    // The cast gives null while no row control is loaded. In the restricted edit the sub-account
    // rows stay open, since they are part of what may be changed.
    if (auto* row = dynamic_cast<EditableRow*>(rows_->repeatedControl())) row->sfLocked(lock && !部分編集中_);
}

void frm勘定科目の登録::showStatus() {
    // Besides showing the text this takes the focus away from whatever had it, so a caller that
    // wants a certain field active must set the focus afterwards, as buttonClicked does.
    status_->setText(statusText());
    rest_->setFocus();
}

// ---- The command bar ------------------------------------------------------------------------------------

void frm勘定科目の登録::formKeyDown(int16_t& keyCode, int16_t& shift) {
    // Kept for rowCommand, where Shift turns 行追削 from insert into delete.
    shift_ = shift;
    if (keyCode == forms::keys::Tab) {
        keyCode = 0;
        sfFocus(boxes_[0]);
        return;
    }
    if (keyCode < forms::keys::F1 || keyCode > forms::keys::F12) return;
    // F1 to F11 map to 0 to 10, while F12 jumps to 12 because index 11 has no button.
    const int index = keyCode == forms::keys::F12 ? 12 : keyCode - forms::keys::F1;
    // The key is used up even when its button cannot act, so the active control does not react to
    // it.
    keyCode = 0;
    garvent::ControlCmdButton* button = buttons_[index];
    // A key whose button cannot act leaves nothing behind: it simply does nothing.
    if (!button || !button->isEnabled() || (index == 12 && running_)) return;
    if (!focusReaches(*button)) return;
    buttonClicked(index);
}

// The focus goes to a command's button before its key runs it, as a click would take it there. A
// field whose leave check refused keeps the focus, and the command does not run: the check's box is
// the one answer, as it is to a click.
bool frm勘定科目の登録::focusReaches(garvent::ControlCmdButton& button) {
    QWidget* before = QApplication::focusWidget();
    sfFocus(&button);
    const bool kept = before && before != &button && QApplication::focusWidget() == before;
    // In an inactive window an unmoved focus does not prove that a field refused to let go, so the
    // command is allowed to run.
    return !(kept && isActiveWindow());
}

void frm勘定科目の登録::buttonClicked(int index) {
    // Without a database every button just closes the window.
    if (state_ == 0) {
        unload(forms::unloadmode::Code);
        return;
    }
    if (index == 12) {
        if (!running_) unload(forms::unloadmode::Code);
        return;
    }
    // The state becomes one character to look up in kActs, for example 3 becomes '3', found in the
    // "23" of 保存. This repeats the guard given by the disabled buttons and relies on states having
    // a single digit.
    if (!QByteArray(kActs[index]).contains(char('0' + state_))) return;
    // A function key has already stored its Shift state in formKeyDown; for a mouse click it is
    // read from the keyboard here.
    if (index == 10 && shift_ == 0 && (QApplication::keyboardModifiers() & Qt::ShiftModifier)) shift_ = 1;
    // Blocks 終了 while a command is under way, for instance while one of its message boxes is open,
    // because closing would destroy business_ beneath it.
    running_ = true;
    mシステム科目編集 = false;
    // An error raised by the runtime ends the command with its text. The steps below still run, so
    // running_ is cleared and the window stays usable.
    try {
        runCommand(index);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
    showStatus();
    running_ = false;
    // showStatus has parked the focus, so it is now given to the place where work goes on: the
    // search window, the sub-account row, or the number box of an account being entered.
    if (index == 9 && searching_) {
        search_->activateWindow();
    } else if (index == 10) {
        rows_->focusRow();
    } else if (state_ == 2 || state_ == 3) {
        sfFocus(boxes_[0]);
    }
    // Forgets Shift, so that the next command starts without it.
    shift_ = 0;
    if (auto* row = dynamic_cast<EditableRow*>(rows_->repeatedControl())) row->Form状態(vb::Variant(state_));
}

void frm勘定科目の登録::runCommand(int index) {
    switch (index) {
        case 0:
            navigate(QStringLiteral("先頭"));
            break;
        case 1:
            navigate(QStringLiteral("前"));
            break;
        case 2:
            navigate(QStringLiteral("次"));
            break;
        case 3:
            navigate(QStringLiteral("最後"));
            break;
        case 4:
            newAccount();
            break;
        case 5:
            editAccount();
            break;
        case 6:
            save();
            break;
        case 7:
            cancelEdit();
            break;
        case 8:
            deleteAccount();
            break;
        case 9:
            openSearch();
            break;
        case 10:
            rowCommand();
            break;
        default:
            break;
    }
}

// The ID of the account on the page, from the hidden box. It differs from typedNumber, the number
// the user sees and can change; records are identified by the ID and ordered by the number.
int32_t frm勘定科目の登録::shownId() const { return valOf(texts_[0]->text()); }
int32_t frm勘定科目の登録::typedNumber() const { return valOf(boxes_[0]->Text()); }

void frm勘定科目の登録::navigate(const QString& kind) {
    // The grid is hidden while the page changes; subAccountStep shows it again if the new account
    // has sub-accounts.
    rows_->hide();
    const bool stepwise = kind == QStringLiteral("前") || kind == QStringLiteral("次");
    // Previous and next start from the number on the page, while first and last need no starting
    // point and pass Null. Only a step can run off the end, so only then is an empty answer
    // explained to the user.
    const QString result =
        business_->sf勘定科目表示(kind, stepwise ? vb::Variant(typedNumber()) : vb::Variant::null());
    if (stepwise && result == kEmpty)
        forms::msgBox(kind == QStringLiteral("前") ? QStringLiteral("前のデータはありません")
                                                   : QStringLiteral("次のデータはありません"));
    subAccountStep();
    updateButtons();
}

void frm勘定科目の登録::newAccount() {
    部分編集中_ = false;
    const int32_t previous = state_;
    state_ = 3;
    // Remembered before the page is cleared, so that cancelling can find the way back to this
    // account.
    m戻り先順番 = boxes_[0]->Text();
    const QString blank = business_->sfSet白紙();
    if (!blank.isEmpty()) {
        // The page could not be cleared: the screen goes back to what it showed before.
        state_ = previous;
        warn(blank);
        updateButtons(true);
        return;
    }
    // A new account starts with the second classification. Selecting it alone does not fill the
    // fields, so classificationLeft is called to copy it into the boxes and the hidden code.
    combos_[5]->setListIndex(1);
    classificationLeft();
    // Any value but 1 counts as no sub-accounts, so the grid is hidden for a new account.
    checks_[0]->Value(2);
    subAccountStep();
    // Cancelling can simply undo for now; a failed save changes this to a reload by number.
    m戻り先有効 = false;
    updateButtons();
    FormControlInitUDTData();
}

QString frm勘定科目の登録::FormControlInitUDTData() {
    const QString name = QStringLiteral("FormControlInitUDTData ");
    // Gives a new account the company's defaults. The first selection that fails ends the work
    // with a chained message, so the choices after it and the transfer to business_ are not
    // carried out.
    return vb::trap(name, [&]() -> QString {
        combos_[0]->setListIndex(0);
        boxes_[4]->Text(QStringLiteral("借方"));
        boxes_[5]->Text(QStringLiteral("貸方"));
        // A company whose business kind is not settled yet (1) has no entry here: the list stays
        // empty and the tax defaults are still set.
        if (g会社.事業区分 != 1) {
            // Selects by item data and not by position: a business kind of 2 finds 卸売業, the first
            // entry.
            const QString r = sfSelectListFromData(combos_[4], g会社.事業区分);
            if (!r.isEmpty())
                return chainError(r, name, -2, QStringLiteral("sfSelectListFromDataの呼び出しでエラー"));
        } else {
            combos_[4]->setListIndex(-1);
        }
        for (int i : {1, 6})
            if (combos_[i]->listCount() > 0) combos_[i]->setListIndex(0);
        for (auto [index, value] : {std::pair{2, g会社.税処理}, std::pair{3, g会社.端数計算}}) {
            const QString r = sfSelectListFromData(combos_[index], value);
            if (!r.isEmpty())
                return chainError(r, name, -2, QStringLiteral("sfSelectListFromDataの呼び出しでエラー"));
        }
        // Passes the defaults on to business_ explicitly, without relying on a selection made by
        // code to raise Click. A combo without a selection leaves its value there unchanged.
        for (int i : {1, 2, 3, 4, 6}) comboClicked(i);
        return QString();
    });
}

void frm勘定科目の登録::editAccount() {
    部分編集中_ = false;
    const int32_t id = shownId();
    // System accounts cannot be edited, with cash as the exception: it opens in a restricted edit
    // in which only a few fields are unlocked.
    if (ISシステム科目(id)) {
        mシステム科目編集 = true;
        if (!df現金ID(id)) {
            forms::msgBox(QStringLiteral("システム科目のため変更不可"));
            return;
        }
        部分編集中_ = true;
    }
    m戻り先順番 = boxes_[0]->Text();
    // False means that the account is being edited elsewhere. With 入力者権限管理_ at 0 the edit is
    // refused and the restricted mode withdrawn; otherwise the user is told and may go on.
    // cancelEdit makes the matching call, sf編集後処理.
    if (!business_->sf編集前処理(id)) {
        if (入力者権限管理_ == 0) {
            部分編集中_ = false;
            warn(QStringLiteral("他で編集中です"));
            return;
        }
        forms::msgBox(QStringLiteral("他でも編集中です"));
    }
    state_ = 2;
    m戻り先有効 = false;
    updateButtons();
    // updateButtons has just unlocked everything for state 2, so the restricted edit locks it
    // again and then reopens the first and third check and the grid. Swapping the two steps would
    // leave all fields open.
    if (部分編集中_) {
        lockTheControls(true);
        checks_[0]->Enabled(true);
        checks_[2]->Enabled(true);
        rows_->setEnabled(true);
    }
}

bool frm勘定科目の登録::nameRefused(const QString& name) {
    // Despite its name this function returns true for a name that may be used and false for a
    // reserved one, hence the negation. saveChecksPass uses it the same way.
    if (!dfISシステム科目名(name)) {
        forms::msgBox(reservedMessage(name));
        return true;
    }
    if (!df入力文字検証(name)) {
        forms::msgBox(kBadChars);
        return true;
    }
    return false;
}

bool frm勘定科目の登録::saveChecksPass() {
    const QString name = boxes_[1]->Text();
    if (boxes_[0]->Text().isEmpty() || name.isEmpty() || boxes_[2]->Text().isEmpty()) {
        warn(QStringLiteral("科目番号、科目名、科目分類は、必須入力項目です"));
        return false;
    }
    // An existing system account would collide with its own name, so it skips the comparison. An
    // account being added is compared in any case.
    const bool system = state_ == 2 && ISシステム科目(shownId());
    if (!system && !df科目名の検証(name)) {
        forms::msgBox(QStringLiteral("この科目名は、システム科目と重複します"));
        return false;
    }
    // The restricted edit is for the cash account, which rightly bears a reserved name and would
    // otherwise fail here.
    if (!部分編集中_ && !dfISシステム科目名(name)) {
        forms::msgBox(reservedMessage(name));
        return false;
    }
    if (!df入力文字検証(name)) {
        forms::msgBox(kBadChars);
        return false;
    }
    return true;
}

void frm勘定科目の登録::save() {
    if (state_ == 2) {
        QString failure;
        const QString sql =
            QStringLiteral("SELECT T_主科目.主科目ID From T_主科目 WHERE (((T_主科目.主科目ID)=") +
            QString::number(shownId()) + QStringLiteral("));");
        // Only a missing record with no failure text means that the account was deleted elsewhere.
        // If the check itself failed, the save goes on and reports its own result.
        if (!dfExistence(sql, gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, failure, gDBPassword) &&
            failure.isEmpty()) {
            if (forms::msgBox(
                    QStringLiteral("この科目は他で削除された可能性があります。このまま保存しますか。"),
                    forms::mb::YesNo) != forms::answer::Yes)
                return;
            // If the user still wants to save, the edit becomes an addition: with the state at 3
            // and the ID cleared, the account is stored as a new one.
            state_ = 3;
            texts_[0]->setText(QString());
        }
    }
    if (saveChecksPass()) {
        const bool adding = state_ == 3;
        // The first check's value goes along so that the save knows whether the account has
        // sub-accounts.
        const QString result = business_->sfDatasetSave(
            adding ? QStringLiteral("新規") : QStringLiteral("編集"), checks_[0]->Value());
        if (result.isEmpty()) {
            afterSave();
        } else if (result == QStringLiteral("保存できません")) {
            warn(result + QStringLiteral("。空白の行・無効な名前等の可能性があります"));
        } else {
            warn(result);
            // After such a failure a plain undo is no longer the way back, so restorePage will
            // reload the account by its remembered number.
            if (adding || result == QStringLiteral("番号が重複しています")) m戻り先有効 = true;
        }
    }
    rebuildCollections();
}

void frm勘定科目の登録::afterSave() {
    // Read before state_ is set to 1, as the later step for new accounts depends on it.
    const bool adding = state_ == 3;
    refreshListAndIndex();
    state_ = 1;
    // The cash account's restricted edit ends with its edit; the next 編集 decides again.
    部分編集中_ = false;
    // A new account is read again by its number, so the page then shows the stored record.
    if (adding) business_->sf勘定科目表示(QStringLiteral("GoToZero"), typedNumber());
    updateButtons(true);
    m科目変更あり = true;
}

void frm勘定科目の登録::refreshListAndIndex() {
    const QString listed = business_->sf科目一覧表示();
    if (listed != kEmpty) warn(listed, QStringLiteral(" | Form_Load Business.sf科目一覧表示"));
    // With no accounts the old rows are removed here and only the heading remains.
    if (listed == kEmpty) list_->setRows(1);
    const QString index = business_->sfSet番号Rst();
    if (index != kEmpty) warn(index, QStringLiteral(" | Form_Load Business.sfSet番号Rst"));
}

bool frm勘定科目の登録::rebuildCollections() {
    if (sfSetCol().isEmpty()) return true;
    forms::msgBox(
        dfSemCreate(QStringLiteral("FormControlInit "), -1, QStringLiteral("sfGetCol Err"), QString()));
    return false;
}

void frm勘定科目の登録::restorePage() {
    // Returns to the account shown before the edit: by the remembered number after a failed save,
    // otherwise by undoing the changes in the record.
    const QString r = m戻り先有効 ? business_->sf勘定科目表示(QStringLiteral("GoToZero"), valOf(m戻り先順番))
                                  : business_->sfDatasetUndo();
    warn(r);
}

void frm勘定科目の登録::cancelEdit() {
    部分編集中_ = false;
    if (state_ == 2) {
        rows_->hide();
        state_ = 1;
        restorePage();
        // Called after restorePage, when the hidden box holds the restored account's ID again. An
        // addition has no matching sf編集前処理 and so skips this.
        business_->sf編集後処理(shownId());
    } else {
        state_ = 1;
        restorePage();
        // Cancelling the very first account leaves nothing to show, so the form returns to the
        // state that asks for 新規.
        if (business_->データ件数() == 0) state_ = 6;
    }
    subAccountStep();
    updateButtons(true);
}

void frm勘定科目の登録::deleteAccount() {
    const int32_t id = shownId();
    // A check that cannot count refuses the delete as surely as one that finds a use.
    const int32_t system = business_->dfInspect_システム科目(id);
    if (system != 0) {
        warn(system > 0 ? QStringLiteral("この科目はシステム科目なので削除できません")
                        : QStringLiteral("この科目を削除できるか確かめられません"));
        return;
    }
    const int32_t used = business_->dfInspect_主科目削除();
    if (used != 0) {
        forms::msgBox(used > 0 ? QStringLiteral("この科目は既に仕訳で使用されていますので削除出来ません")
                               : QStringLiteral("この科目を削除できるか確かめられません"));
        return;
    }
    // The second button, No, is the default, so pressing Enter by reflex deletes nothing. An empty
    // ID means there is no stored account on the page.
    if (forms::msgBox(QStringLiteral("この科目を削除してもよろしいですか"),
                      forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2,
                      QStringLiteral("振替伝票削除")) != forms::answer::Yes ||
        texts_[0]->text().isEmpty())
        return;
    // Read before the delete, because it is the starting point for finding the neighbour to show.
    const int32_t number = typedNumber();
    if (warn(business_->sfDatasetDelete(id))) return;
    const QString label = QStringLiteral(" | cmdButton Business.sf勘定科目表示");
    QString shown = business_->sf勘定科目表示(QStringLiteral("次"), number);
    if (shown != kEmpty) warn(shown, label);
    state_ = 1;
    // The highest number has no next account. Deleting 300 out of 100, 200 and 300 finds nothing
    // after 300, so the last one, 200, is shown. If no account is left either, the page is cleared
    // and the form goes to state 6.
    if (shown == kEmpty) {
        shown = business_->sf勘定科目表示(QStringLiteral("最後"), vb::Variant::null());
        if (shown != kEmpty) warn(shown, label);
        if (business_->データ件数() == 0) {
            state_ = 6;
            business_->sfSet白紙();
            checks_[0]->Value(2);
        }
    }
    refreshListAndIndex();
    subAccountStep();
    updateButtons(true);
    m科目変更あり = true;
    rebuildCollections();
}

void frm勘定科目の登録::openSearch() {
    // The search window stays open beside this one, so a second request must not fill it again.
    if (searching_) return;
    auto rows = std::make_shared<vb::Collection>();
    if (lists_.主科目一覧) {
        for (const vb::Variant& item : *lists_.主科目一覧) {
            const auto account = item.objectAs<C主科目データタイプ>();
            if (!account) continue;
            // The account number is passed twice: as the text to show and as the value that comes
            // back to searchEnded.
            rows->add(vb::Variant(std::make_shared<C検索データタイプ>(
                QString::number(account->主科目の順番), account->主科目名, account->主科目の順番)));
        }
    }
    search_->setNameIME(4);
    search_->setFocusSet(2);
    search_->setColList(rows);
    search_->showForm();
    // Tells formActivate and buttonClicked to hand the focus to the search window until
    // searchEnded resets it.
    searching_ = true;
}

void frm勘定科目の登録::searchEnded(int32_t number) {
    searching_ = false;
    // -1 means that the search ended without a choice, so the page stays as it is.
    if (number == -1) return;
    // Asks for the account after number - 1: for 120 this is the next one after 119, which is 120
    // itself. Should it be gone by now, the following account is shown.
    business_->sf勘定科目表示(QStringLiteral("次"), number - 1);
    subAccountStep();
    updateButtons();
}

void frm勘定科目の登録::rowCommand() {
    // Without Shift a row is inserted; with Shift (1) the current one is deleted, provided that no
    // journal entry uses it.
    if (shift_ != 1) {
        shift_ = 0;
        const QString r = business_->sf行挿入();
        if (!r.isEmpty()) {
            forms::msgBox(r, forms::mb::OKOnly | forms::mb::Exclamation);
            return;
        }
    } else {
        shift_ = 0;
        const int32_t used = business_->dfInspect_副科目削除();
        // As with accounts, a negative count means the check failed, and that refuses the delete
        // too.
        if (used != 0) {
            forms::msgBox(used > 0
                              ? QStringLiteral("この副科目は既に仕訳で使用されていますので削除出来ません")
                              : QStringLiteral("この副科目を削除できるか確かめられません"));
            return;
        }
        business_->sf行削除();
    }
    rows_->refresh();
}

void frm勘定科目の登録::listClicked() {
    list_->setCol(0);
    // Outside viewing, a click in the list must not replace a page that is being edited.
    if (state_ != 1) return;
    rows_->hide();
    const int row = list_->row();
    // Row 0 is the heading and holds no account.
    if (row < 1 || row >= list_->rows()) return;
    // Same approach as in searchEnded: the next account after the clicked number less one is the
    // clicked account.
    business_->sf勘定科目表示(QStringLiteral("次"), valOf(list_->textMatrix(row, 0)) - 1);
    subAccountStep();
    updateButtons();
}

void frm勘定科目の登録::printClicked() {
    // The list is opened only while viewing, when no unfinished entry is on the page.
    if (state_ != 1) return;
    services_.open科目一覧(g会社.部門設定 == 2);
}

// ---- Fields ---------------------------------------------------------------------------------------------

void frm勘定科目の登録::subAccountStep() {
    // Only the value 1 means that the account has sub-accounts. This runs after page changes and
    // when the check itself changes, so it must cope with being called repeatedly.
    if (checks_[0]->Value() != 1) {
        rows_->hide();
        return;
    }
    rows_->show();
    int16_t count = 0;
    if (warn(business_->sf行数(count))) return;
    // An account without sub-accounts gets one row, as an empty grid would offer nothing to type
    // in. Existing rows have their combo values checked instead.
    if (warn(count != 0 ? business_->sfInspect明細Combo() : business_->sf行挿入())) return;
    rows_->refresh();
}

void frm勘定科目の登録::boxEntered(int index) {
    if (部分編集中_ || (state_ != 2 && state_ != 3)) return;
    // The classification is chosen, not typed: entering either of its boxes brings up the chooser
    // in front and moves the focus there. classificationLeft later fills the boxes.
    if (index == 2 || index == 3) {
        boxes_[index]->IMEMode(2);
        combos_[5]->show();
        combos_[5]->raise();
        sfFocus(combos_[5]);
        return;
    }
    boxes_[index]->IMEMode(index == 0 || index == 6 ? 2 : 4);
}

void frm勘定科目の登録::boxLeft(int index) {
    if (index == 0 && (state_ == 2 || state_ == 3) && !boxes_[0]->Text().isEmpty() && !boxes_[0]->Locked()) {
        // The account's own ID is passed along so that its unchanged number does not count as
        // taken. This is an early notice only and does not hold the focus; the save can still
        // answer that the number is a duplicate.
        if (business_->df番号使用中(typedNumber(), shownId())) {
            forms::msgBox(QStringLiteral("この番号は、すでに使用されています"));
            return;
        }
    }
    boxes_[index]->IMEMode(2);
}

void frm勘定科目の登録::boxOut(int index, int16_t& key) {
    // The name is checked as soon as the user moves on, for additions and ordinary accounts. A
    // refusal returns the focus to the name and drops the move. System accounts are exempt, since
    // their names are reserved ones.
    if (index == 1 && (state_ == 3 || (state_ == 2 && !mシステム科目編集)) &&
        nameRefused(boxes_[1]->Text())) {
        sfFocus(boxes_[1]);
        return;
    }
    CursorIdou(*this, boxes_[index], key);
}

void frm勘定科目の登録::comboClicked(int index) {
    forms::ComboBox* combo = combos_[index];
    // With nothing selected there is no item data to read, and the values in business_ stay as
    // they are.
    if (combo->listIndex() < 0) return;
    const int32_t data = combo->itemData(combo->listIndex());
    // Copies the choice into business_, for the tax categories together with the name. The balance
    // side (0) and the chooser (5) are not kept there, so they fall through to the default.
    switch (index) {
        case 1:
            business_->frm借方税区分 = data;
            business_->frm借方税区分名 = combo->text();
            break;
        case 6:
            business_->frm貸方税区分 = data;
            business_->frm貸方税区分名 = combo->text();
            break;
        case 2:
            business_->frm税処理 = int16_t(data);
            break;
        case 3:
            business_->frm端数計算 = int16_t(data);
            break;
        case 4:
            business_->frm事業区分 = int16_t(data);
            break;
        default:
            break;
    }
}

void frm勘定科目の登録::comboEntered(int index) {
    if (index != 5) return;
    const QString shown = boxes_[2]->Text();
    if (shown.isEmpty() || !lists_.科目分類一覧) {
        combos_[5]->setListIndex(-1);
        return;
    }
    int position = -1;
    for (const vb::Variant& item : *lists_.科目分類一覧) {
        // Counts from 0 along the list, in the same order in which setComboAndGrid filled the
        // combo, so the count is also the index to select.
        ++position;
        const auto kind = item.objectAs<C科目分類データタイプ>();
        if (kind && kind->小科目分類名 == shown) break;
    }
    combos_[5]->setListIndex(position);
}

void frm勘定科目の登録::comboKey(int index, int16_t& key, int16_t shift) {
    if (key == forms::keys::Tab) key = 0;
    // While the drop-down is open, or when Alt+Down (shift 4) is about to open it, the key belongs
    // to the combo.
    if (combos_[index]->view()->isVisible() || (key == forms::keys::Down && shift == 4)) return;
    // Up goes straight to the number box, because while editing the classification boxes would
    // send the focus right back to this chooser.
    if (index == 5 && key == forms::keys::Up) {
        sfFocus(boxes_[0]);
    } else {
        CursorIdou(*this, combos_[index], key);
    }
    // Used up here, so an arrow key moves the cursor without also changing the selection.
    key = 0;
}

void frm勘定科目の登録::classificationLeft() {
    const int position = combos_[5]->listIndex();
    if (position >= 0 && lists_.科目分類一覧 && position < lists_.科目分類一覧->count()) {
        // The combo counts from 0 and the collection from 1, so position 0 reads item 1. Name,
        // section and code are written together to keep the visible text and the stored code in
        // step.
        const auto kind = lists_.科目分類一覧->item(position + 1).objectAs<C科目分類データタイプ>();
        if (kind) {
            boxes_[2]->Text(kind->小科目分類名);
            boxes_[3]->Text(kind->部);
            texts_[3]->setText(QString::number(combos_[5]->itemData(position)));
        }
    }
    // Hidden even without a choice, since it covers the fields beneath it; the boxes then keep
    // their earlier text.
    combos_[5]->hide();
}
