/*
 * Runs the consumption tax inquiry window: it collects a period and options, has 計算_ fill work
 * tables, and shows the chosen table in one shared grid. A button goes through clicked to
 * runOutput, which calls the calculation, sets the table name and then fills the grid through
 * showTable. The table name also tells which table the grid holds. On the return, two interim
 * payment cells are edited in boxes laid over the grid; leaving a box recomputes the return and
 * reloads it. m再計算中 and mクリック無視 keep grid events raised by the code from being taken for the
 * user's.
 */
#include "client/tax/ui/frm消費税.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M経理定数_日付.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/tax/ui/消費税画面部品.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Width and height in twips; formLoad sets them and formResize restores them.
constexpr int kSize = 8985;
// Returned in place of an error text when there is nothing to show; runOutput compares the result
// with it, so the spelling must match the calculation's.
const QString kEmpty = QStringLiteral("RecordSet is Empty");
const QString kNoData = QStringLiteral("データがありません");
// Serves as the table name and as the test for whether the return is in the grid; see 申告書表示中.
const QString k申告書 = QStringLiteral("消費税申告書");
// Unlike the printed reports, the grid shows an amount of 0 as "0".
const QString kAmount = QStringLiteral("#,###,###,##0");
// Grid rows of the two interim payments and the amount column of the return.
constexpr int kRows[2] = {13, 29};
// Counted from the first column of display申告書, No, which has width 0; 金額 is therefore column 4.
constexpr int kAmountCol = 4;

void tell(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }
void showExclamation(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// Captions, focus-order tags and places of the eight buttons, by index.
struct ButtonDesign {
    const char16_t* caption;
    const char16_t* tag;
    int left, top, width;
};
// The position in this array is the command number that clicked and runOutput switch on, so
// entries cannot be reordered on their own.
const ButtonDesign kButtons[8] = {
    {u"月選択", u"35", 4200, 1320, 1000},
    {u"消費税申告書", u"41", 120, 3120, 2000},
    {u"消費税計算書", u"42", 2220, 3120, 2000},
    {u"科目別課税対象額集計表", u"51", 120, 3600, 4100},
    {u"課税売上割合計算書", u"43", 4320, 3120, 2200},
    {u"印刷", u"61", 4320, 3600, 1400},
    {u"閉じる", u"69", 7320, 3600, 1400},
    {u"設定", u"62", 5820, 3600, 1400},
};

// The journal-type entries of the lists: text and item data.
struct Entry {
    const char16_t* text;
    int32_t data;
};

}  // namespace

// The calculation receives the form as I消費税画面 and is created before the controls, so its
// construction must not rely on them.
frm消費税::frm消費税(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm消費税"));
    setCaption(QStringLiteral("消費税"));
    計算_ = std::make_unique<消費税計算>(static_cast<I消費税画面&>(*this));
    build();
}

// A preview that is still open is closed with the form.
frm消費税::~frm消費税() {
    if (report_) report_->closePreview();
}

QString frm消費税::表名() const { return label表名_->text(); }
QString frm消費税::説明() const { return text説明_->toPlainText(); }
// Asks about visibility relative to the form, so the answer depends on what showTable set and not
// on whether the form itself is on screen.
bool frm消費税::説明表示() const { return text説明_->isVisibleTo(this); }

// ---- Layout -------------------------------------------------------------------------------------

void frm消費税::build() {
    auto* title = placeLabel(this, u"Label21"_qs, u"消費税問い合わせ"_qs, 240, 120, 3600, 400);
    QFont big = title->font();
    big.setPixelSize(20);
    title->setFont(big);
    buildConditions();
    buildButtons();
    label表名_ = placeLabel(this, u"Label表名"_qs, QString(), 120, 4120, 4000, 300);
    grid_ = new forms::FlexGrid(this);
    grid_->setName(QStringLiteral("MSFlexGrid1"));
    placeTwips(grid_, 120, 4440, 8600, 2295);
    text説明_ = new QPlainTextEdit(this);
    text説明_->setObjectName(QStringLiteral("Text説明"));
    text説明_->setReadOnly(true);
    // The summaries line their equals signs up in a fixed-width font.
    text説明_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    placeTwips(text説明_, 120, 6780, 8600, 1200);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setRange(0, 10);
    progress_->setTextVisible(false);
    placeTwips(progress_, 120, 8000, 8600, 200);
    placeLabel(this, u"Label1"_qs, u"消費税申告の際の資料としてお使いください。"_qs, 120, 8280, 8600);
    buildEditor();
    int16_t tab = 0;
    // Indexes run from 0 to 15 in this order. Buttons 4 and 3 are swapped against their numbers,
    // as are 7 and 6, to follow their places on the form.
    for (forms::Control* control : std::initializer_list<forms::Control*>{
             dates_[0], dates_[1], option_, buttons_[0], checks_[0], lists_[0], lists_[1], checks_[1],
             checks_[2], buttons_[1], buttons_[2], buttons_[4], buttons_[3], buttons_[5], buttons_[7],
             buttons_[6]})
        control->setTabIndex(tab++);
    applyTabOrder();
}

// Check 0 limits the journal types and shows the two lists, check 1 asks for sub-accounts, check 2
// selects the simplified method. These indexes are used throughout the form.
void frm消費税::buildConditions() {
    placePeriodFrame(*this, QStringLiteral("Frame3"), 600, dates_);
    option_ = newTwoChoiceOption(this, 0, u"日付の書式"_qs, u"西暦"_qs, u"和暦"_qs, 1200);
    placeTwips(option_, 4200, 600, 2400, 620);
    option_->Change.connect([this] { showEra(*option_, dates_); });
    option_->Out.connect([this](int16_t& key) { CursorIdou(*this, option_, key); });

    const char16_t* captions[3] = {u"仕訳期間を選択する", u"副科目", u"簡易課税で計算する"};
    const int places[3][2] = {{120, 1700}, {120, 2640}, {2220, 2640}};
    for (int i = 0; i < 3; ++i) {
        auto* check = new fennick::ControlSPCheck(this);
        check->InitProperties();
        check->setName(QStringLiteral("ControlSPCheck1"));
        check->setIndex(int16_t(i));
        check->Caption(QString::fromUtf16(captions[i]));
        check->CaptionWidth(1700);
        placeTwips(check, places[i][0], places[i][1], 2000, 330);
        check->Out.connect([this, check](int16_t& key) { CursorIdou(*this, check, key); });
        checks_[i] = check;
    }
    checks_[0]->Change.connect([this] { showLists(); });
    // List 0 is the start of the journal-type range and list 1 its end. The handlers capture the
    // index by value, as the loop variable is gone when they run.
    for (int i = 0; i < 2; ++i) {
        auto* list = new forms::ListBox(this);
        list->setName(QStringLiteral("List1"));
        list->setIndex(int16_t(i));
        placeTwips(list, 120 + 2400 * i, 2040, 1900, 560);
        list->Click.connect([this, i] { listClicked(i); });
        list->KeyDown.connect([this, i](int16_t& key, int16_t&) { listKeyDown(i, key); });
        lists_[i] = list;
    }
    listLabel_ = placeLabel(this, u"Label3"_qs, u"から"_qs, 2080, 2100, 400);
}

void frm消費税::buildButtons() {
    for (int i = 0; i < 8; ++i) {
        auto* button = newCommandButton(*this, int16_t(i), QString::fromUtf16(kButtons[i].caption),
                                        kButtons[i].left, kButtons[i].top, kButtons[i].width);
        // The index is captured by value and reaches clicked as the command number.
        button->Click.connect([this, i] { clicked(i); });
        buttons_[i] = button;
    }
}

// Creates one hidden box per entry of kRows: box 0 for row 13, box 1 for row 29.
void frm消費税::buildEditor() {
    for (int i = 0; i < 2; ++i) {
        auto* box = newAmountBox(this, int16_t(i));
        box->hide();
        box->LostFocus.connect([this, i] { boxLostFocus(i); });
        box->Out.connect([this](int16_t& key, int16_t&) { boxOut(key); });
        boxes_[i] = box;
    }
    // Both signals are needed: a click on the cell that is already current changes no cell and
    // arrives only as cellClicked, while moving by keyboard arrives only as currentCellChanged.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int, int) { gridClick(); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { gridEnterCell(); });
    // The boxes are children of the form and do not move with the cells, so they are hidden when
    // the return is scrolled. Scrolling caused by a reload is ignored.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!申告書表示中() || m再計算中) return;
        hideBoxes();
        mクリック無視 = false;
    });
}

// Runs in formLoad, so the tags are in place before sfSetForm値 in formActivate and sfSaveForm値 in
// formUnload.
void frm消費税::sfSetTag() {
    const std::pair<forms::Control*, const char16_t*> tags[] = {
        {dates_[0], u"21;CTLName日付から;DTdate;"},
        {dates_[1], u"31;CTLName日付まで;DTdate;"},
        {option_, u"25;CTLName日付の書式;DTint;"},
        {checks_[0], u"-29;CTLName仕訳期間を選択する;DTint;"},
        {lists_[0], u"-39;CTLName伝票タイプから;DTint;"},
        {lists_[1], u"-49;CTLName伝票タイプまで;DTint;"},
        {checks_[1], u";CTLName副科目;DTint;"},
        {checks_[2], u"-11;CTLName簡易課税で計算する;DTint;"},
    };
    for (const auto& [control, tag] : tags) control->setTag(QString::fromUtf16(tag));
    for (int i = 0; i < 8; ++i) buttons_[i]->setTag(QString::fromUtf16(kButtons[i].tag));
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void frm消費税::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(kSize);
    setWidth(kSize);
    // The sf functions used here return an empty string on success and an error text otherwise; an
    // error is shown, and loading goes on.
    if (const QString r = sfSetForm位置(this); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"));
    sfSetTag();
    FormControlInit();
    forms::setMousePointer(forms::pointer::Default);
}

// Fills the lists and clears their selection. A vb::Error is shown and ends the initialisation at
// the point it reached.
void frm消費税::FormControlInit() {
    try {
        initPeriod(*option_, dates_);
        // The entries stand in the order of the year, not of their codes: code 9 comes before 4,
        // and 10 before 7. Ranges therefore have to be compared by list position, as listClicked
        // does.
        const std::initializer_list<Entry> interim = {{u"期首仕訳", 1},
                                                      {u"前半期中仕訳", 9},
                                                      {u"中間決算仕訳", 4},
                                                      {u"後半期中仕訳", 10},
                                                      {u"決算仕訳", 7}};
        const std::initializer_list<Entry> plain = {{u"期首仕訳", 1}, {u"期中仕訳", 8}, {u"決算仕訳", 7}};
        for (auto* list : lists_) {
            list->clearItems();
            for (const Entry& e : g会社.中間決算 == 1 ? interim : plain)
                list->setItemData(list->addListItem(QString::fromUtf16(e.text)), e.data);
            list->setListIndex(-1);
        }
        progress_->setValue(0);
    } catch (const vb::Error& e) {
        tell(e.description() + QStringLiteral("  in  FormControlInit"));
    }
}

// Does its work once; later activations return at the first line because activated_ is set at the
// end.
void frm消費税::formActivate() {
    if (activated_) return;
    // 2 is the off state: showLists tests for 1, and runOutput takes anything but 2 as the
    // simplified method. It is set before sfSetForm値 so that values applied there are not
    // overwritten.
    for (auto* check : checks_) check->Value(2);
    sfSetForm値(this);
    // The dates and the visibility of the lists are settled after sfSetForm値, so they follow the
    // values the controls then hold.
    sf日付を会計期間内に(dates_[0]);
    sf日付を会計期間内に(dates_[1]);
    showLists();
    sfFocus(dates_[0]);
    // With departments switched on, a missing or an empty collection closes the form again.
    // activated_ stays false in that case.
    if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::setMousePointer(forms::pointer::Default);
        tell(QStringLiteral("部門ありの設定ですが、部門が登録されていません"));
        unload();
        return;
    }
    activated_ = true;
}

// Undoes any change of size, which keeps the fixed positions of the layout valid.
void frm消費税::formResize() {
    setHeight(kSize);
    setWidth(kSize);
}

// A failed save is reported but does not stop the others or the closing.
void frm消費税::formUnload(int16_t&) {
    if (const QString r =
            sfSaveForm位置(QStringLiteral("消費税"), top(), left(), heightTwips(), widthTwips());
        !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    // The month picker may outlive this form; without the disconnect its choice could call into a
    // form that is gone.
    if (monthPicker_) monthPicker_->月決定.disconnectAll();
}

// ---- Conditions ---------------------------------------------------------------------------------

void frm消費税::showLists() {
    const bool on = checks_[0]->Value() == 1;
    lists_[0]->setVisible(on);
    lists_[1]->setVisible(on);
    listLabel_->setVisible(on);
}

// The end of the range never precedes its start; choosing a start moves the end to it.
void frm消費税::listClicked(int index) {
    // Choosing entry 2 as the start sets the end to 2 as well, even if the end was later.
    if (index == 0 && lists_[0]->listIndex() >= 0) lists_[1]->setListIndex(lists_[0]->listIndex());
    // Choosing entry 1 as the end with the start at 2 puts the end back to 2. With no start
    // selected (-1) any end stands.
    if (lists_[1]->listIndex() < lists_[0]->listIndex()) lists_[1]->setListIndex(lists_[0]->listIndex());
}

// Up (38) on the first entry clears the selection and leaves the list; Left (37), Right (39) and
// Enter (13) leave it unchanged. Other keys return early and stay with the list.
void frm消費税::listKeyDown(int index, int16_t& key) {
    if (key == 38 && lists_[index]->listIndex() == 0)
        lists_[index]->setListIndex(-1);
    else if (key != 39 && key != 37 && key != 13)
        return;
    CursorIdou(*this, lists_[index], key);
    // Clearing the key keeps the list from acting on it as well.
    key = 0;
}

// Builds the condition from the dates and the journal types and returns an error text, empty on
// success. With check 0 off the range stays unset; with it on, a list without a selection gives 0.
// Choosing 前半期中仕訳 as the start gives 9, the item data and not the position.
QString frm消費税::条件(消費税条件& out) {
    std::optional<int> from, to;
    if (checks_[0]->Value() == 1) {
        const int a = lists_[0]->listIndex(), b = lists_[1]->listIndex();
        from = a < 0 ? 0 : lists_[0]->itemData(a);
        to = b < 0 ? 0 : lists_[1]->itemData(b);
    }
    return periodCondition(out, dates_, from, to);
}

控除設定 frm消費税::会社設定() { return {g会社.控除方法, g会社.売上の消費税積上計算}; }

税勘定 frm消費税::消費税勘定() { return {vb::CLng(g仮払消費税ID), vb::CLng(g仮受消費税ID)}; }

// Opens the company data through company_, which runOutput resets when a computation is finished.
jet::Database& frm消費税::会社データ() { return openCompanyData(company_); }

// The local work database; showTable reads the result tables from the same connection.
jet::Database& frm消費税::ワーク() { return gLocalConnection->database(); }

// ---- Commands -----------------------------------------------------------------------------------

void frm消費税::clicked(int index) {
    // Printing has its own preparation, which can refuse before the conditions are looked at.
    if (index == 5 && !preparePrint()) return;
    消費税条件 condition;
    // Only showReport uses the filled condition; ahead of a computation the call serves to reject
    // bad input.
    if (!条件(condition).isEmpty()) {
        tell(QStringLiteral("条件設定でエラー"));
        return;
    }
    switch (index) {
        case 0:
            openMonthPicker();
            break;
        case 6:
            unload();
            // Returns at once, so the progress bar is not touched after the form was unloaded.
            return;
        case 7:
            openPrinterDialog();
            break;
        case 5:
            showReport(condition);
            break;
        // Commands 1 to 4, the ones that compute a table.
        default:
            runOutput(index);
            return;
    }
    progress_->setValue(0);
}

// Runs one computation and, if it succeeds, shows its table. The result text has three meanings:
// empty for success, kEmpty for no data, anything else for an error.
void frm消費税::runOutput(int index) {
    const bool simplified = checks_[2]->Value() != 2;
    // The boxes belong to the return that may be about to disappear from the grid.
    hideBoxes();
    forms::setMousePointer(forms::pointer::Hourglass);
    QString r, context;
    switch (index) {
        case 1:
            r = simplified ? 計算_->sf消費税申告書_簡易() : 計算_->sf消費税申告書();
            context = QStringLiteral(" | sf消費税申告書の呼び出しでエラー");
            break;
        case 2:
            // This command has two possible names. The one chosen here is picked up again below,
            // where names[2] reads the label.
            set表名(simplified ? QStringLiteral("控除対象仕入税額の計算書") : QStringLiteral("消費税計算書"));
            r = simplified ? 計算_->sf消費税計算書_簡易() : 計算_->sf消費税計算書();
            context = QStringLiteral(" | sf消費税計算書の呼び出しでエラー");
            break;
        case 4:
            r = 計算_->sf課税売上割合計算書();
            context = QStringLiteral(" | sf課税売上割合計算書の呼び出しでエラー");
            break;
        default:
            r = 計算_->sf科目別課税対象額集計表(checks_[1]->Value() == 1);
            context = QStringLiteral(" | sf科目別課税対象額集計表の呼び出しでエラー");
            break;
    }
    // Releases the company data whatever the result was, before a message box can hold things up.
    company_.reset();
    forms::setMousePointer(forms::pointer::Default);
    // No data is a plain notice: the grid is not refilled and no error context is added.
    if (r == kEmpty) {
        tell(kNoData);
        return;
    }
    if (!r.isEmpty()) tell(r + context);
    const QString names[5] = {QString(), k申告書, label表名_->text(),
                              QStringLiteral("科目別課税対象額集計表"), QStringLiteral("課税売上割合計算書")};
    // The name changes before the grid is refilled. For another table 申告書表示中 is then already
    // false, so the cell changes during filling are not treated as editing of the return.
    set表名(names[index]);
    if (r.isEmpty()) {
        // Records the method of the return on display, and only on success; the check box may
        // change afterwards.
        if (index == 1) 申告書簡易_ = simplified;
        if (index == 1) display申告書();
        if (index == 2) simplified ? show付表5() : show計算書();
        if (index == 3) show科目別();
        if (index == 4) show課税売上割合();
    }
    progress_->setValue(0);
}

void frm消費税::set表名(const QString& name) { label表名_->setText(name); }

void frm消費税::openMonthPicker() { openPeriodMonthPicker(monthPicker_, dates_); }

void frm消費税::openPrinterDialog() {
    // Needs a table name to build the document name, and opens no second dialog while one exists.
    if (label表名_->text().isEmpty() || printerDialog_) return;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    // The same text is the caption and the name given to set伝票名, for example "印刷消費税計算書", so the
    // table name must not change casually.
    const QString document = QStringLiteral("印刷") + label表名_->text();
    printerDialog_->setCaption(document);
    printerDialog_->set伝票名(document);
    printerDialog_->showForm();
}

// ---- Grids --------------------------------------------------------------------------------------

void frm消費税::showTable(const QString& sql, std::initializer_list<Column> columns, int heightTwips) {
    grid_->setVisible(false);
    grid_->setRedraw(false);
    // One row leaves only the headings and drops the rows of the previous table.
    grid_->setRows(1);
    grid_->setCols(int(columns.size()));
    int c = 0;
    for (const Column& column : columns) {
        grid_->setTextMatrix(0, c, QString::fromUtf16(column.heading));
        grid_->setColWidth(c++, column.width);
    }
    jet::Query q = gLocalConnection->database().queryNative(sql);
    int row = 0;
    while (q.next()) {
        // Row 0 holds the headings, so the first record goes to row 1 and the grid then has two
        // rows.
        grid_->setRows(++row + 1);
        c = 0;
        for (const Column& column : columns) {
            const vb::Variant v = q.value(c);
            QString text = v.isNull() ? QString() : vb::CStr(v);
            // Null stays blank, while 0 becomes "0" and -1234567 becomes "-1,234,567".
            if (column.amount && !v.isNull()) text = vb::Format(v, kAmount);
            grid_->setTextMatrix(row, c, text);
            if (column.amount && text.startsWith(u'-')) {
                // Colouring works on the current cell, so the cell has to be moved there first,
                // which raises cell-change events; 255 is red in the VB colour order.
                grid_->setRow(row);
                grid_->setCol(c);
                grid_->setCellForeColor(255);
            }
            ++c;
        }
    }
    // The first column shows no heading, whatever text the column list gives it.
    grid_->setTextMatrix(0, 0, QString());
    grid_->setRow(0);
    grid_->setCol(0);
    grid_->setRedraw(true);
    // A grid 2295 high ends at 6735, just above the explanation at 6780; one 3255 high ends at
    // 7695 and would cover it.
    placeTwips(grid_, 120, 4440, 8600, heightTwips);
    grid_->setVisible(true);
    // The explanation stands under the lower grids only.
    text説明_->setVisible(heightTwips < 3000);
}

// Overwrites column 3, which is 税率 in both tables that use this. Row 1 takes names[0], so the
// names must follow the 順番 order of the query; rows beyond the list keep their stored rate.
void frm消費税::showRateNames(const QStringList& names) {
    for (int row = 1; row < grid_->rows() && row <= names.size(); ++row)
        grid_->setTextMatrix(row, 3, names[row - 1]);
}

// Shows the return with m再計算中 set, since filling and colouring move the current cell and would
// otherwise open or hide the edit boxes.
void frm消費税::display申告書() {
    m再計算中 = true;
    showTable(QStringLiteral("SELECT [No], 項目, 式, 番号, 金額 FROM T_消費税申告書 ORDER BY [No]"),
              {{u"No", 0, false},
               {u"項目", 4500, false},
               {u"式", 1000, false},
               {u"番号", 400, false},
               {u"金額", 1500, true}},
              3255);
    // Marks the two editable lines in cyan. The grid's items count from the first data row, so
    // grid row 13 is item row 12.
    for (int row : kRows)
        for (int c = 1; c <= kAmountCol; ++c)
            if (QTableWidgetItem* item = grid_->item(row - 1, c)) item->setBackground(QColor(0, 255, 255));
    m再計算中 = false;
}

void frm消費税::show計算書() {
    // The explanation is set first, so that it is up to date when showTable makes it visible.
    text説明_->setPlainText(計算_->説明());
    showTable(QStringLiteral("SELECT 各タイトル, コード, 税区分名, 税率, 本体金額, 消費税額, 合計, [税額4%] "
                             "FROM T_消費税計算書 ORDER BY 順番"),
              {{u"各タイトル", 2500, false},
               {u"コード", 500, false},
               {u"税区分名", 2500, false},
               {u"税率", 900, false},
               {u"本体金額", 1500, true},
               {u"消費税額", 1500, true},
               {u"合計", 1500, true},
               {u"税額4%", 1500, true}},
              2295);
    // Runs after the fill, which would overwrite the names with the stored rates.
    showRateNames(rateNames(計算_->計算書行()));
}

// Uses the tall grid without an explanation. The share is not marked as an amount, because the
// whole-number format would turn 0.75 into 1.
void frm消費税::show付表5() {
    showTable(
        QStringLiteral("SELECT 項目, 金額1, 売上割合, 金額2 FROM T_消費税簡易付表5 ORDER BY 順番"),
        {{u"項目", 3000, false}, {u"金額1", 1500, true}, {u"売上割合", 1500, false}, {u"金額2", 1500, true}},
        3255);
}

// Works like show計算書: explanation first, then the table, then the rate names over column 3.
void frm消費税::show課税売上割合() {
    text説明_->setPlainText(計算_->説明());
    showTable(
        QStringLiteral(
            "SELECT 何売上, コード, 税区分名, 税率, 売上金額, 消費税額, 対価の額 FROM T_課税売上割合計算 "
            "ORDER BY 順番"),
        {{u"何売上", 1200, false},
         {u"コード", 500, false},
         {u"税区分名", 2500, false},
         {u"税率", 900, false},
         {u"売上金額", 1500, true},
         {u"消費税額", 1500, true},
         {u"対価の額", 1500, true}},
        2295);
    showRateNames(rateNames(計算_->売上割合行()));
}

void frm消費税::show科目別() {
    const QString order = QStringLiteral(" FROM T_消費税対象集計 ORDER BY 主科目の順番, コード");
    // Asks the calculation and not the check box, so the columns fit the table as it was computed
    // even if the box has changed since.
    if (計算_->m副科目別集計()) {
        showTable(
            QStringLiteral("SELECT 主科目の順番, 主科目名, NULLIF(コード, 0), 副科目名, 借方税込金額の合計, "
                           "借方非課税金額の合計, 借方税抜金額の合計, 借方税金額の合計, 貸方税込金額の合計, "
                           "貸方非課税金額の合計, 貸方税抜金額の合計, 貸方税金額の合計") +
                order,
            {{u"主科目の順番", 500, false},
             {u"主科目名", 2500, false},
             {u"コード", 500, false},
             {u"副科目名", 2500, false},
             {u"借方税込金額の合計", 1500, true},
             {u"借方非課税金額の合計", 1500, true},
             {u"借方税抜金額の合計", 1500, true},
             {u"借方税金額の合計", 1500, true},
             {u"貸方税込金額の合計", 1500, true},
             {u"貸方非課税金額の合計", 1500, true},
             {u"貸方税抜金額の合計", 1500, true},
             {u"貸方税金額の合計", 1500, true}},
            3255);
        return;
    }
    showTable(
        QStringLiteral("SELECT 主科目の順番, 主科目名, 借方税込金額の合計, 借方非課税金額の合計, "
                       "借方税抜金額の合計, 借方税金額の合計, 貸方税込金額の合計, 貸方非課税金額の合計, "
                       "貸方税抜金額の合計, 貸方税金額の合計") +
            order,
        {{u"主科目の順番", 500, false},
         {u"主科目名", 2500, false},
         {u"借方税込金額の合計", 1500, true},
         {u"借方非課税金額の合計", 1500, true},
         {u"借方税抜金額の合計", 1500, true},
         {u"借方税金額の合計", 1500, true},
         {u"貸方税込金額の合計", 1500, true},
         {u"貸方非課税金額の合計", 1500, true},
         {u"貸方税抜金額の合計", 1500, true},
         {u"貸方税金額の合計", 1500, true}},
        3255);
}

// ---- The return editor --------------------------------------------------------------------------

bool frm消費税::申告書表示中() const { return label表名_->text() == k申告書; }

// Covers a click on the current cell. mクリック無視 is set after a box was left, so the click that took
// the focus away does not reopen it.
void frm消費税::gridClick() {
    if (!申告書表示中() || m再計算中 || mクリック無視) return;
    gridEnterCell();
}

// Opens the box of the entered cell or hides both. Row 13 in the amount column gives box 0, row 29
// gives box 1, and any other cell none. Entering a cell also ends the ignoring of clicks.
void frm消費税::gridEnterCell() {
    if (!申告書表示中() || m再計算中) return;
    const int row = grid_->row(), col = grid_->col();
    if (col == kAmountCol && (row == kRows[0] || row == kRows[1])) {
        m編集欄番号 = row == kRows[0] ? 0 : 1;
        Set編集欄();
    } else {
        hideBoxes();
    }
    mクリック無視 = false;
}

// Lays the box over its cell; m編集欄番号 must be set before.
void frm消費税::Set編集欄() {
    if (!申告書表示中() || m再計算中) return;
    const int row = kRows[m編集欄番号];
    grid_->setCol(kAmountCol);
    grid_->setRow(row);
    // The model counts data rows from 0, hence row - 1. The rectangle is relative to the grid's
    // viewport and is mapped to the form below, as the form is the parent of the box.
    const QRect cell = grid_->visualRect(grid_->model()->index(row - 1, kAmountCol));
    lumeno::SuperTB* box = boxes_[m編集欄番号];
    box->setGeometry(QRect(grid_->viewport()->mapTo(this, cell.topLeft()), cell.size()));
    box->show();
    // Box and grid are siblings, so the box has to be raised to lie on top.
    box->raise();
    sfFocus(box);
    mクリック無視 = false;
}

// The box left: the dependent lines recomputed and shown again with the box's cell current, so
// that the click which took the focus away does not open the box again.
void frm消費税::boxLostFocus(int index) {
    // Focus changes during a recomputation must not start another one.
    if (m再計算中) return;
    m再計算中 = true;
    // Both amounts are passed whichever box was left, since the dependent lines need the two
    // together.
    const QString r = 計算_->sf消費税申告書再計算(boxes_[0]->Text(), boxes_[1]->Text());
    m再計算中 = false;
    if (!r.isEmpty()) {
        tell(r + QStringLiteral(" | in SuperTB1_LostFocus"));
    } else {
        display申告書();
        // display申告書 has cleared the flag, so it is set again here; otherwise moving to the box's
        // cell would run gridEnterCell and open the box once more.
        m再計算中 = true;
        grid_->setCol(kAmountCol);
        grid_->setRow(kRows[index]);
        m再計算中 = false;
    }
    boxes_[index]->hide();
    // The focus goes to the grid unless the user has moved on to the other box.
    if (!boxes_[1 - index]->isVisible()) sfFocus(grid_);
    mクリック無視 = true;
}

// Handles a key that leaves the box: the box is hidden and the grid gets the focus.
void frm消費税::boxOut(int16_t key) {
    if (m再計算中) return;
    boxes_[m編集欄番号]->hide();
    sfFocus(grid_);
    const int row = kRows[m編集欄番号];
    if (key == 38 || key == 40) {
        grid_->setCol(kAmountCol);
        // From row 13 Up goes to row 12 and Down to row 14. Neither is an editable row, so
        // gridEnterCell keeps the boxes hidden.
        grid_->setRow(key == 38 ? row - 1 : row + 1);
    }
    // The box was left by a key, so there is no pending click to ignore and the next one may open
    // a box.
    mクリック無視 = false;
}

void frm消費税::hideBoxes() {
    for (auto* box : boxes_) box->hide();
}
