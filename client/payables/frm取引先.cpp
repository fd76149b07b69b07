/*
 * Builds and runs the supplier screen, which shows and edits one row of T_名簿 with its contacts
 * grid. Tags bind the controls to columns; the base form drives navigation, editing and saving
 * through Records, which calls the business class and returns to display to show a row. The form
 * state steers the handlers: 1 is a row shown, 2 and 3 editing, 4 a row out of use, 6 no row.
 * formLoad prepares tags, lists and business class, and the first row waits for formActivate.
 * savedNumber_, reload_ and lockTaken_ carry an edit from its start to its save or cancel.
 */
#include "client/payables/frm取引先.h"

#include <QKeyEvent>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm検索.h"
#include "client/payables/BankKanaInput.h"
#include "client/payables/PayablesData.h"
#include "client/payables/frm履歴.h"
#include "client/payables/frm郵便番号検索.h"
#include "common/BankKana.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kWidth = 11145;
constexpr int kHeight = 8220;
// This text and kRefused are compared with the answers of the business class, so their wording is
// part of the logic and cannot be changed here alone.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kDeletedElsewhere = QStringLiteral("このデータは他で削除された可能性があります。");
const QString kTitle = QStringLiteral("取引先登録");
const QString kRefused = QStringLiteral("保存できません");
constexpr int16_t kEnter = 13;
constexpr int16_t kRight = 39;
constexpr int16_t kInsert = 45;

// Column, caption and kind of each SuperTB1 field, and the characters its text column holds.
struct FieldDesign {
    const char16_t* column;
    const char16_t* caption;
    int32_t type;        // -1: the fee threshold, typed by the company's decimals
    int32_t length = 0;  // a text column's size: the field takes no more as it is typed
};

// The position in this table is the field's index everywhere else: 0 is the number, 1 and 3 the
// bank kana, 2 the name, 17 to 31 the accounts and 32 the fee threshold. Inserting a row would
// shift the layout, the tags and the index tests below.
const FieldDesign kFields[33] = {
    {u"順番", u"番号", lumeno::数値},
    {u"取引先名ｶﾅ", u"カナ", lumeno::銀行フリガナ, 255},
    {u"取引先名", u"名称", lumeno::文字, 255},
    {u"振込先表示名ｶﾅ", u"表示カナ", lumeno::銀行フリガナ, 255},
    {u"取引先名2", u"名称2", lumeno::文字, 255},
    {u"郵便番号", u"郵便番号", lumeno::郵便番号, 10},
    {u"住所1", u"住所1", lumeno::文字, 255},
    {u"住所2", u"住所2", lumeno::文字, 255},
    {u"電話番号", u"電話番号", lumeno::電話番号, 30},
    {u"銀行NO", u"銀行コード", lumeno::文字, 4},
    {u"支店NO", u"支店コード", lumeno::文字, 3},
    {u"代表者役職名", u"代表者役職名", lumeno::文字, 255},
    {u"口座番号", u"口座番号", lumeno::文字, 7},
    {u"FAX番号", u"FAX番号", lumeno::電話番号, 30},
    {u"代表者名", u"代表者名", lumeno::文字, 255},
    {u"部課名1", u"部課名1", lumeno::文字, 255},
    {u"部課名2", u"部課名2", lumeno::文字, 255},
    {u"支払時借方部門", u"借方部門", lumeno::数値},
    {u"支払時借方主科目", u"借方主科目", lumeno::数値},
    {u"支払時借方副科目", u"借方副科目", lumeno::数値},
    {u"費用発生時借方部門", u"借方部門", lumeno::数値},
    {u"費用発生時借方主科目", u"借方主科目", lumeno::数値},
    {u"費用発生時借方副科目", u"借方副科目", lumeno::数値},
    {u"費用発生時貸方部門", u"貸方部門", lumeno::数値},
    {u"費用発生時貸方主科目", u"貸方主科目", lumeno::数値},
    {u"費用発生時貸方副科目", u"貸方副科目", lumeno::数値},
    {u"収益発生時借方部門", u"借方部門", lumeno::数値},
    {u"収益発生時借方主科目", u"借方主科目", lumeno::数値},
    {u"収益発生時借方副科目", u"借方副科目", lumeno::数値},
    {u"収益発生時貸方部門", u"貸方部門", lumeno::数値},
    {u"収益発生時貸方主科目", u"貸方主科目", lumeno::数値},
    {u"収益発生時貸方副科目", u"貸方副科目", lumeno::数値},
    {u"手数料持ち額", u"", -1},
};

// Three payment accounts and twelve for expense and income. makeField aligns these differently
// from the text fields and turns on ZeroToNull for them.
bool isAccountField(int index) { return index >= 17 && index <= 31; }
bool isBankKanaField(int index) { return index == 1 || index == 3; }
// The fields for which fieldGotFocus switches Japanese input on. The bank kana fields 1 and 3 are
// among them because what is typed there is converted when the field is left.
bool takesJapanese(int index) {
    for (int i : {1, 2, 3, 4, 6, 7, 11, 14, 15, 16})
        if (i == index) return true;
    return false;
}

// Combo1 column and check box columns, by index.
const char16_t* const kComboColumns[6] = {u"預金区分", u"関係1", u"関係2", u"関係3", u"敬称ID", u"在中ID"};
// Index 6 has no column: it is the show-all switch, which steers navigation and is not stored, so
// sfSetTag leaves it untagged.
const char16_t* const kCheckColumns[12] = {
    u"代表者表示", u"部課名1表示", u"部課名2表示", u"担当者名表示", u"役職名表示", u"担当者以外に必ず1枚印刷",
    nullptr,       u"選択",        u"得意先",      u"仕入先",       u"外注先",     u"その他"};
const char16_t* const kCheckCaptions[12] = {
    u"代表者",         u"部課名1",        u"部課名2", u"担当者", u"担当者役職", u"担当者以外必ず1枚印刷",
    u"使用不可も表示", u"印刷対象に選択", u"得意先",  u"仕入先", u"外注先",     u"その他"};

forms::Label* label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new forms::Label(parent);
    l->setText(text);
    placeTwips(l, left, top, width, 255);
    return l;
}

forms::Frame* frame(QWidget* parent, const QString& title, int left, int top, int width, int height) {
    auto* f = new forms::Frame(parent);
    f->setTitle(title);
    placeTwips(f, left, top, width, height);
    return f;
}

void warn(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// Shows the hourglass for the length of a step.
struct Hourglass {
    Hourglass() { forms::setMousePointer(forms::pointer::Hourglass); }
    // The destructor resets the pointer on the early returns of formLoad too. It sets the default
    // pointer and not the one shown before, so nesting two of these would end the hourglass at the
    // inner one.
    ~Hourglass() { forms::setMousePointer(forms::pointer::Default); }
};

}  // namespace

// The suppliers as the record-form pattern reaches them: navigation with the show-all switch, the
// number kept for 中止 after a failed save, and the reload that 中止 then makes.
class frm取引先::Records : public IRecordBusiness {
public:
    explicit Records(frm取引先& screen) : s(screen) {}
    // Navigation passes the show-all switch as it stands at that moment, so switching it affects
    // the next move.
    QString show(const QString& word, const vb::Variant& number) override {
        return s.display(word, number, s.checks_[6]->Value());
    }
    QString blank(vb::Variant& next) override {
        // The number is taken before the blank row replaces it; undo needs it to find the way back
        // to the partner shown before.
        s.savedNumber_ = s.fields_[0]->Text();
        s.reload_ = false;
        // A new partner cannot be out of use, so the mark left from the previous row is cleared
        // and hidden.
        s.mark_->Value(2);
        s.mark_->hide();
        return s.suppliers_->sfSet白紙(next);
    }
    QString save(const QString& mode) override {
        const bool adding = mode == u"新規";
        const QString answer = s.suppliers_->sfDatasetSave(mode);
        // After this kind of failure 中止 reads the earlier partner again from the database. A plain
        // refusal leaves reload_ off, and sfDatasetUndo then handles the cancel.
        if (adding && !answer.isEmpty() && answer != kRefused) s.reload_ = true;
        // A duplicate number on an existing partner needs the same reload, because the number
        // field now holds the rejected number.
        if (!adding && answer == QStringLiteral("番号が重複しています")) s.reload_ = true;
        // The journal screens read the master lists again when the partners changed.
        if (const QString rebuilt = sfSetCol(); !rebuilt.isEmpty())
            forms::msgBox(dfSemCreate(QStringLiteral("FormControlInit "), -1, QStringLiteral("sfGetCol Err"),
                                      QString()) +
                          rebuilt);
        // A failed save leaves here with lockTaken_ unchanged: the edit goes on, and afterCancel
        // must still be able to release the mark.
        if (!answer.isEmpty()) return answer;
        s.lockTaken_ = false;  // the save released the edit mark
        if (adding) {
            // A partner is saved from a blank row whose edit mark is Null, which no 編集 could take:
            // the new partner starts free, as a new transaction does.
            s.suppliers_->sf編集後処理(s.currentID());
            // The new partner is read back by its number, so the screen shows the stored row and
            // takes its state from it.
            s.display(QStringLiteral("GoToZero"), vb::Val(s.fields_[0]->Text()), 3);
            g科目変更フラグ = true;
        }
        return {};
    }
    QString undo() override {
        // Two ways back: without reload_ the data set undoes its own changes, otherwise the
        // partner is looked up again by the number kept at the start.
        if (!s.reload_) return s.suppliers_->sfDatasetUndo();
        // The kept number is used and not the field. If partner 12 was renumbered to 15 and 15 was
        // taken, the field says 15 while savedNumber_ still says 12.
        const QString shown = s.display(QStringLiteral("GoToZero"), vb::Val(s.savedNumber_), 3);
        if (shown != kEmpty) return shown;
        // The partner to go back to was deleted by another program meanwhile: its user is told, and
        // the screen shows a stored partner again (the last), or none at all.
        forms::msgBox(kDeletedElsewhere);
        // display hands the present state to the business class as its starting value, so the
        // editing state has to be left before the last partner is asked for.
        s.setForm状態(1);
        const QString last = show(QStringLiteral("最後"), vb::Variant());
        if (last != kEmpty) return last;
        vb::Variant unused;
        // No partner is left, so the screen gets a blank row, and state 6 afterwards marks it as
        // empty and not as a new entry.
        const QString blanked = blank(unused);
        s.setForm状態(6);
        return blanked;
    }
    QString refreshNumbers() override { return s.suppliers_->sfSet番号Rst(); }
    int32_t recordCount() const override { return s.suppliers_->データ件数(); }
    QString exists(const vb::Variant& id, bool& stored) override {
        return s.suppliers_->sfExists(id, stored);
    }

private:
    frm取引先& s;
};

// The contacts grid as the business class binds it; 印　刷 is chosen in its drop-down and the
// columns after it are never edited.
class frm取引先::Grid : public I担当者Grid {
public:
    explicit Grid(forms::DataGrid* grid) : g(grid) {}
    // The locks are set at each binding and not once at the start, because they are applied to the
    // columns the newly bound recordset gives. Columns 0 to 3 stay open for editing.
    void setDataSource(const std::shared_ptr<ado::Recordset>& rst) override {
        g->setDataSource(rst);
        for (int column = 4; column < g->columnCount(); ++column) {
            forms::DataGridColumn settings = g->column(column);
            settings.locked = true;
            g->setColumn(column, settings);
        }
    }
    void setColumnWidth(int column, int twips) override {
        // The business class may give widths for more columns than are bound; those are ignored.
        if (column >= g->columnCount()) return;
        forms::DataGridColumn settings = g->column(column);
        settings.width = twips;
        // A width of 0 hides the column.
        settings.visible = twips > 0;
        g->setColumn(column, settings);
    }

private:
    forms::DataGrid* g;
};

frm取引先::frm取引先(QWidget* parent)
    : CRecordForm({QStringLiteral("0000001100110"),
                   QStringLiteral("新規ボタンを押して科目を登録してください"), QStringLiteral("Dadozuvedu"),
                   QStringLiteral("このデータは他で削除された可能性があります。このまま保存しますか。"),
                   QStringLiteral("T_名簿"), QStringLiteral("取引先ID")},
                  parent),
      suppliers_(std::make_unique<CB取引先>(std::make_unique<CDisplay>())),
      records_(std::make_unique<Records>(*this)) {
    setName(QStringLiteral("frm取引先"));
    setCaption(kTitle);
    build();
    // The adapter keeps the grid's pointer, which exists only after build(). Records could be made
    // earlier because it stores just a reference to the screen.
    gridAdapter_ = std::make_unique<Grid>(grid_);
}

frm取引先::~frm取引先() = default;

IRecordBusiness& frm取引先::business() { return *records_; }

// Taken from the read-only ID box, so the result follows the row on view; an empty box gives 0.
vb::Variant frm取引先::currentID() { return vb::Val(id_->text()); }

lumeno::SuperTB* frm取引先::makeField(QWidget* parent, int index, int left, int top, int width,
                                      int captionWidth) {
    const FieldDesign& d = kFields[index];
    // The fee threshold starts as a whole number with separators; FormControlInit sets its final
    // type once the company's currency display is known.
    const int32_t type = d.type >= 0 ? d.type : lumeno::カンマ付数値;
    lumeno::SuperTB* f = lumeno::SuperTB::fromDesign(
        parent, {{QStringLiteral("FieldType"), type},
                 {QStringLiteral("Caption"), QString::fromUtf16(d.caption)},
                 {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                 {QStringLiteral("CaptionWidth"), int16_t(captionWidth)},
                 {QStringLiteral("Alignment"), int16_t(isAccountField(index) || index == 32 ? 1 : 0)},
                 {QStringLiteral("ZeroToNull"), isAccountField(index)}});
    if (d.length > 0) f->MaxLength(d.length);
    f->setName(QStringLiteral("SuperTB1"));
    f->setIndex(int16_t(index));
    // Cleared before Change is connected, so that building the screen does not run fieldChanged.
    f->Text(QString());
    placeTwips(f, left, top, width, 300);
    f->KeyDown.connect(
        [this, index](int16_t& keyCode, int16_t& shift) { SuperTB1_KeyDown(index, keyCode, shift); });
    f->Change.connect([this, index] { fieldChanged(index); });
    f->GotFocus.connect([this, index] { fieldGotFocus(index); });
    f->LostFocus.connect([this, index] { fieldLostFocus(index); });
    if (isBankKanaField(index)) BankKanaInput::install(f);
    fields_[index] = f;
    return f;
}

void frm取引先::build() {
    buildTopAndAddress();
    buildBank();
    buildPrintAndRelations();
    buildAccounts();
    buildOutside();
    // The pattern's controls are built around the number field, so the part that creates
    // fields_[0] has to run before this.
    buildPattern(fields_[0]);
    placeTwips(sbStatus(), 120, 7500, 6000, 255);
    // The mark lies across the kana fields and the top of the frames, so it is raised last, above
    // everything built before it.
    mark_->raise();
    setWidth(kWidth);
    setHeight(kHeight);
}

void frm取引先::buildTopAndAddress() {
    id_ = new forms::TextBox(this);
    id_->setName(QStringLiteral("Text1"));
    id_->setIndex(0);
    id_->setReadOnly(true);
    label(this, QStringLiteral("ID"), 9600, 570, 300);
    placeTwips(id_, 9900, 540, 1000, 300);
    makeField(this, 0, 120, 540, 1500, 500);
    makeField(this, 2, 1740, 540, 4100, 600);
    makeField(this, 1, 5940, 540, 3550, 800);
    makeField(this, 4, 1740, 900, 4100, 600);
    makeField(this, 3, 5940, 900, 3550, 800);

    auto* address = frame(this, QStringLiteral("住所・代表・部課"), 120, 1260, 5460, 2500);
    makeField(address, 5, 120, 270, 2200, 1100);
    makeField(address, 6, 120, 630, 5220, 1100);
    makeField(address, 7, 120, 990, 5220, 1100);
    makeField(address, 8, 120, 1350, 2640, 1100);
    makeField(address, 13, 2880, 1350, 2460, 800);
    makeField(address, 11, 120, 1710, 2640, 1100);
    makeField(address, 14, 2880, 1710, 2460, 800);
    makeField(address, 15, 120, 2070, 2640, 1100);
    makeField(address, 16, 2880, 2070, 2460, 800);
}

void frm取引先::buildBank() {
    auto* bank = frame(this, QStringLiteral("取引銀行"), 5700, 1260, 5220, 2500);
    makeField(bank, 9, 120, 270, 1800, 1000);
    bankName_ = label(bank, QString(), 2040, 300, 3060);
    bankName_->setName(QStringLiteral("Label銀行名"));
    makeField(bank, 10, 120, 630, 1800, 1000);
    branchName_ = label(bank, QString(), 2040, 660, 3060);
    branchName_->setName(QStringLiteral("Label支店名"));
    label(bank, QStringLiteral("預金区分"), 120, 1020, 1000);
    auto* kind = new forms::ComboBox(bank, 2);
    kind->setName(QStringLiteral("Combo1"));
    kind->setIndex(0);
    placeTwips(kind, 1120, 990, 1500, 330);
    combos_[0] = kind;
    makeField(bank, 12, 2760, 990, 2340, 800);
    feeOption_ = new ravisco::ControlSPOption(bank);
    feeOption_->InitProperties();
    feeOption_->setName(QStringLiteral("ControlSPOption1"));
    feeOption_->Caption(QStringLiteral("振込手数料"));
    feeOption_->OPCaption(1, QStringLiteral("自己負担"));
    feeOption_->OPCaption(2, QStringLiteral("先方負担"));
    // The control offers six choices and this screen uses two, so the captions of the other four
    // are emptied.
    for (int n = 3; n <= 6; ++n) feeOption_->OPCaption(n, QString());
    for (int n = 1; n <= 2; ++n) feeOption_->OPLabelWidth(n, int16_t(900));
    placeTwips(feeOption_, 120, 1380, 3000, 1000);
    // Made without caption space; the label below explains the amount instead.
    makeField(bank, 32, 3240, 1560, 1500, 0);
    label(bank, QStringLiteral("これ以下は自己負担"), 3240, 1920, 1900);
}

void frm取引先::buildPrintAndRelations() {
    auto* relations = frame(this, QStringLiteral("関係"), 120, 3820, 2640, 2160);
    // The drop-downs stand 360 twips apart: for i = 3 the label is at 300 + 720 = 1020 and its
    // list at 990. The loop index is also the index in combos_.
    for (int i = 1; i <= 3; ++i) {
        label(relations, QStringLiteral("関係") + QString::number(i), 120, 300 + 360 * (i - 1), 600);
        auto* c = new forms::ComboBox(relations, 2);
        c->setName(QStringLiteral("Combo1"));
        c->setIndex(int16_t(i));
        placeTwips(c, 720, 270 + 360 * (i - 1), 1800, 330);
        combos_[i] = c;
    }
    auto makeCheck = [&](QWidget* parent, int index, int left, int top, int width) {
        auto* c = new fennick::ControlSPCheck(parent);
        c->setName(QStringLiteral("ControlSPCheck1"));
        c->setIndex(int16_t(index));
        c->InitProperties();
        c->Caption(QString::fromUtf16(kCheckCaptions[index]));
        c->CaptionWidth(int16_t(width - 300));
        placeTwips(c, left, top, width, 300);
        checks_[index] = c;
    };
    // Two checks to a row: i = 11 gives left 120 + 1260 = 1380 and top 1380 + 360 = 1740, the
    // lower right place.
    for (int i = 8; i <= 11; ++i)
        makeCheck(relations, i, 120 + 1260 * ((i - 8) % 2), 1380 + 360 * ((i - 8) / 2), 1200);

    printFrame_ = frame(this, QStringLiteral("印刷"), 2880, 3820, 8040, 2160);
    for (int i = 4; i <= 5; ++i) {
        const int left = 120 + 1860 * (i - 4);
        label(printFrame_, i == 4 ? QStringLiteral("敬称") : QStringLiteral("在中"), left, 300, 500);
        auto* c = new forms::ComboBox(printFrame_, 2);
        c->setName(QStringLiteral("Combo1"));
        c->setIndex(int16_t(i));
        placeTwips(c, left + 500, 270, 1260, 330);
        combos_[i] = c;
    }
    // Two columns of checks below the drop-downs.
    const int checkOrder[7] = {0, 1, 2, 3, 4, 5, 7};
    for (int k = 0; k < 7; ++k)
        makeCheck(printFrame_, checkOrder[k], 120 + 1560 * (k / 4), 660 + 360 * (k % 4), k < 4 ? 1500 : 2280);
    grid_ = new forms::DataGrid(printFrame_);
    grid_->setName(QStringLiteral("DataGrid1"));
    placeTwips(grid_, 3780, 270, 4140, 1780);
    // The list belongs to the screen and not to the grid, so placePrintCombo has to convert the
    // cell's position into the screen's coordinates.
    printCombo_ = new forms::ComboBox(this, 2);
    printCombo_->setName(QStringLiteral("cmb印刷"));
    printCombo_->hide();
    grid_->RowColChange.connect([this] { placePrintCombo(); });
    QObject::connect(grid_, &QAbstractItemView::doubleClicked, grid_, [this] { showPrintCombo(); });
    grid_->KeyDown.connect([this](int16_t& keyCode, int16_t&) {
        if (keyCode != kInsert) return;
        // Setting the key to 0 consumes it, so the grid does not act on Insert as well.
        keyCode = 0;
        addContact();
    });
    // Leaving the list is what stores the choice. Enter and the right arrow therefore just move
    // the focus to the grid and let this handler do the writing.
    printCombo_->LostFocus.connect([this] { commitPrintCombo(true); });
    printCombo_->KeyDown.connect([this](int16_t& keyCode, int16_t&) {
        if (keyCode == kEnter || keyCode == kRight) grid_->setFocus();
    });
}

void frm取引先::buildAccounts() {
    auto* payment = frame(this, QStringLiteral("支払科目"), 120, 6040, 1900, 1400);
    // Fields 17 to 19: department, main and sub account, one below the other.
    for (int k = 0; k < 3; ++k) makeField(payment, 17 + k, 60, 270 + 360 * k, 1780, 1000);
    const char16_t* titles[2] = {u"費用科目", u"収益科目"};
    // Group 0 holds the expense accounts 20 to 25, group 1 the income accounts 26 to 31, with
    // debit in the upper row and credit in the lower. For g = 1 and k = 4 the field is 20 + 6 + 4
    // = 30, the main credit account of income, at left 1500 and top 630.
    for (int g = 0; g < 2; ++g) {
        auto* accounts = frame(this, QString::fromUtf16(titles[g]), 2080 + 4440 * g, 6040, 4380, 1040);
        for (int k = 0; k < 6; ++k)
            makeField(accounts, 20 + 6 * g + k, 60 + 1440 * (k % 3), 270 + 360 * (k / 3), 1380, 900);
    }
}

void frm取引先::buildOutside() {
    auto* title = label(this, kTitle, 8760, 60, 2200);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* showAll = new fennick::ControlSPCheck(this);
    showAll->setName(QStringLiteral("ControlSPCheck1"));
    showAll->setIndex(6);
    showAll->InitProperties();
    showAll->Caption(QString::fromUtf16(kCheckCaptions[6]));
    showAll->CaptionWidth(1500);
    placeTwips(showAll, 2080, 7140, 1800, 300);
    checks_[6] = showAll;
    // The button's index is also the history's: 0 for expenses, 1 for payments, as openHistory and
    // histories_ use it.
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->InitProperties();
        button->Caption(i == 0 ? QStringLiteral("費用登録履歴") : QStringLiteral("支払登録履歴"));
        placeTwips(button, 7560 + 1680 * i, 7140, 1560, 360);
        button->Click.connect([this, i] { openHistory(i); });
        historyButtons_[i] = button;
    }
    mark_ = new hollin::ControlSakujyo(this);
    mark_->InitProperties();
    mark_->setName(QStringLiteral("ControlSakujyo1"));
    mark_->Caption(QStringLiteral("使用しない"));
    placeTwips(mark_, 6000, 420, 3600, 900);
    mark_->hide();
    // The mark is more than a sign: clicking it offers to bring the partner back into use.
    mark_->Click.connect([this] { markClicked(); });
}

// Gives the controls the tags that bind them, with the table after ON and the column after FN. A
// field's column comes from kFields, so a renamed column is changed there and not here.
QString frm取引先::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        id_->setTag(QStringLiteral(";ONET_名簿;FN取引先ID;"));
        // The number's tag also carries a control name and a data type, so it is written out and
        // the loop begins at 1.
        fields_[0]->setTag(QStringLiteral("21;ONET_名簿;FN順番;CTLName順番;DTint;"));
        for (int i = 1; i < 33; ++i)
            fields_[i]->setTag(QStringLiteral("21;ONET_名簿;FN") + QString::fromUtf16(kFields[i].column) +
                               u';');
        for (int i = 0; i < 6; ++i)
            combos_[i]->setTag(QStringLiteral("21;ONET_名簿;FN") + QString::fromUtf16(kComboColumns[i]) +
                               u';');
        for (int i = 0; i < 12; ++i) {
            if (kCheckColumns[i])
                checks_[i]->setTag(QStringLiteral("21;ONET_名簿;FN") + QString::fromUtf16(kCheckColumns[i]) +
                                   u';');
        }
        feeOption_->setTag(QStringLiteral("21;ONET_名簿;FN手数料負担;"));
        // The out-of-use mark is bound like any other control, which is why markOrRestore can
        // change it and then simply save.
        mark_->setTag(QStringLiteral("21;ONET_名簿;FN削除;"));
        grid_->setTag(QStringLiteral("21"));
        return QString();
    });
}

// Loads a lookup table after an empty first entry with the value 0, which stands for no choice.
// The value comes from the first column and the text from the third, so the order of the table's
// columns matters.
void frm取引先::fillList(forms::ComboBox* combo, const QString& sql) {
    combo->clear();
    combo->setItemData(combo->addListItem(QString()), 0);
    payables_data::eachRow(sql, [&](const ado::Recordset& row) {
        combo->setItemData(combo->addListItem(dfNullToStr(row.value(2))),
                           vb::CLng(dfNullToZero(row.value(0))));
    });
    combo->setListIndex(0);
}

void frm取引先::FormControlInit() {
    auto fixed = [](forms::ComboBox* combo, std::initializer_list<std::pair<const char16_t*, int>> entries) {
        combo->clear();
        for (const auto& [text, data] : entries)
            combo->setItemData(combo->addListItem(QString::fromUtf16(text)), data);
        int16_t first = 0;
        sfSelectListItem(combo, first);
    };
    // The values match what commitPrintCombo writes in the 印刷 column: 1 for the tick, 2 for the
    // blank.
    printCombo_->clear();
    printCombo_->setItemData(printCombo_->addListItem(QStringLiteral("レ")), 1);
    printCombo_->setItemData(printCombo_->addListItem(QString()), 2);
    // The numbers beside the texts are the entries' data, independent of their position in the
    // list.
    fixed(combos_[0], {{u"普通預金", 1}, {u"当座預金", 2}});
    fixed(combos_[4], {{u"御中", 1}, {u"様", 2}, {u"行", 3}});
    const QString failed = vb::trap(QStringLiteral("FormControlInit "), [&] {
        for (int i = 1; i <= 3; ++i) fillList(combos_[i], QStringLiteral("SELECT T_関係.* FROM T_関係;"));
        fillList(combos_[5], QStringLiteral("SELECT T_在中.* FROM T_在中;"));
        return QString();
    });
    if (!failed.isEmpty()) {
        forms::msgBox(dfSemCreate(QStringLiteral("FormControlInit "), -2,
                                  QStringLiteral("sfCreateCollectionBySQL Err"), QString()) +
                      QStringLiteral(" | ") + failed);
        return;
    }
    // Replaces the provisional type from makeField: a company that shows dollars can enter
    // decimals in the threshold.
    fields_[32]->FieldType(gドル表示 ? lumeno::カンマ付浮動小数点型 : lumeno::カンマ付数値);
}

void frm取引先::formLoad() {
    displayed_ = false;
    Hourglass hourglass;
    setHeight(kHeight);
    setWidth(kWidth);
    // A failure in the position, the tags or the remembered values is told and loading goes on. A
    // failure of the business class further down ends it.
    if (const QString r = sfSetForm位置(this); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"));
    if (const QString r = sfSetTag(); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Load sfSetTagの呼び出しでエラー"));
    FormControlInit();
    if (const QString r = sfSetForm値(this); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Activate sfSetForm値"));
    // Returning here or at the next check leaves search_ null. formActivate takes that as a failed
    // load and shows no partner.
    if (const QString r = suppliers_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, g取引先MDBPath); !r.isEmpty()) {
        warn(r + QStringLiteral(" | Form_Load Business.sfSetDBPath"));
        return;
    }
    if (const QString r = suppliers_->sfSetTargetForm(formReference(this)); !r.isEmpty()) {
        warn(r + QStringLiteral(" | Form_Load Business.sfSetTargetForm"));
        return;
    }
    // Both lookup windows are made once and live as long as the screen; they are shown again for
    // each search.
    search_ = std::make_unique<frm検索>();
    search_->frm検索終了.connect([this](int32_t& id, QString& kind) { frmKensaku_frm検索終了(id, kind); });
    postal_ = std::make_unique<frm郵便番号検索>();
    postal_->frm検索終了.connect(
        [this](int32_t& result, QString& code) { frmYubin_frm検索終了(result, code); });
    sfSetCol銀行名();
}

// The first display waits for the first activation, so that the screen is on view when a failure
// is told.
void frm取引先::formActivate() {
    if (!firstShown_ && search_) {
        // Set before anything is displayed: a message box shown below can activate the screen
        // again when it closes, and the first display must not start twice.
        firstShown_ = true;
        mark_->raise();
        // The show-all switch starts switched off, even if the values put back by formLoad said
        // otherwise.
        checks_[6]->Value(2);
        if (Form状態() == 6) {
            mark_->hide();
        } else if (mark_->Value() == 1) {
            setForm状態(4);
        }
        // With 12 in the number field the screen opens on that partner; an empty field gives 0 and
        // the first partner is shown.
        const vb::Variant number = vb::Val(fields_[0]->Text());
        const QString shown = vb::CDbl(number) > 0
                                  ? display(QStringLiteral("GoToZero"), number, checks_[6]->Value())
                                  : display(QStringLiteral("先頭"), number, 2);
        if (shown == kEmpty) mark_->hide();
        // An empty table is no failure here, so that answer is passed over without a warning.
        if (const QString r = suppliers_->sfSet番号Rst(); !r.isEmpty() && r != kEmpty)
            warn(r + QStringLiteral(" | Form_Load Business.sfSet番号Rst"));
    }
    if (search_) CRecordForm::formActivate();
    // While a search is open, activating this screen brings the search window back to the front.
    if (searching_ && search_) search_->activateWindow();
    if (postalOpen_ && postal_) postal_->activateWindow();
}

// Failures are told but do not stop the closing. The position and values are saved first, then the
// windows this screen opened are closed.
void frm取引先::formUnload(int16_t&) {
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    // A history window closed by its user leaves an empty holder, so the test comes before the
    // call.
    for (forms::OpenedForm<frm履歴>& history : histories_)
        if (history) history->終了();
    if (postal_ && postal_->isLoaded()) postal_->unload();
    if (search_ && search_->isLoaded()) search_->unload();
}

// Displays a partner; the state follows what was found and the mark its 削除.
QString frm取引先::display(const QString& word, const vb::Variant& number, const vb::Variant& showAll) {
    // displayed_ is false while the controls are being filled and true again once the row is
    // complete.
    displayed_ = false;
    // The state goes in as it is and comes back changed to suit what was found. It is set before
    // showMark, which depends on it.
    int32_t state = Form状態();
    const QString shown = suppliers_->sf取引先表示(word, number, *gridAdapter_, showAll, state);
    setForm状態(state);
    showMark();
    displayed_ = true;
    return shown;
}

// State 6 has no partner, so a value left in the mark from an earlier row must not show.
void frm取引先::showMark() { mark_->setVisible(mark_->Value() == 1 && Form状態() != 6); }

void frm取引先::setDefaults() {
    int16_t first = 0;
    sfSelectListItem(combos_[4], first);
    sfSelectListItem(combos_[0], first);
    for (int i = 1; i <= 3; ++i) sfSelectListItem(combos_[i], first);
    // The list can be empty when its table could not be read, and then there is no first entry to
    // select.
    if (combos_[5]->count() > 0) sfSelectListItem(combos_[5], first);
    feeOption_->Value(1);
    mark_->Value(2);
    mark_->hide();
    // The bank and branch names have no tag, so no binding empties them for a new partner.
    bankName_->clear();
    branchName_->clear();
}

// A partner another operator holds is edited only when the operator says so; its save is refused
// if the stored row changed meanwhile.
bool frm取引先::beforeEdit() {
    savedNumber_ = fields_[0]->Text();
    reload_ = false;
    // False means that another operator holds the partner. The edit may still go on, but without a
    // mark of its own, and afterCancel must then leave the other operator's mark alone.
    lockTaken_ = suppliers_->sf編集前処理(currentID());
    if (lockTaken_) return true;
    return forms::msgBox(QStringLiteral("他でも編集中です。このまま編集しますか。"),
                         forms::mb::YesNo | forms::mb::DefaultButton2 | forms::mb::Question,
                         kTitle) == forms::answer::Yes;
}

void frm取引先::afterCancel(bool wasAdding) {
    // A new partner has no edit mark and a refused one belongs to someone else, so there is
    // nothing to release in either case.
    if (wasAdding || !lockTaken_) return;
    suppliers_->sf編集後処理(currentID());
    lockTaken_ = false;
}

QString frm取引先::checkBeforeSave() {
    // A null character means that the text is acceptable. Otherwise the first refused character is
    // named with the field's caption, and the non-empty answer stops the save.
    for (int index : {1, 3}) {
        const QChar refused = dfFirstNonBankKana(fields_[index]->Text());
        if (!refused.isNull())
            return fields_[index]->Caption() + QStringLiteral("に使えない文字があります（") + refused +
                   QStringLiteral("）");
    }
    return {};
}

bool frm取引先::handleFailure(const QString& failure) {
    forms::setMousePointer(forms::pointer::Default);
    // The plain refusal gets a hint at blank rows or invalid names, since the answer itself gives
    // no cause. Other failures are shown as they came.
    if (failure == kRefused) {
        if (Form状態() == 2)
            forms::msgBox(failure + QStringLiteral("。空白の行・無効な名前等の可能性があります"),
                          forms::mb::OKOnly | forms::mb::Exclamation, kTitle);
        return true;
    }
    forms::msgBox(failure, forms::mb::OKOnly | forms::mb::Exclamation, kTitle);
    return true;
}

// Marks the partner out of use, or (restore) back in use, and saves it; a failed save puts the
// state and the mark back as they were.
bool frm取引先::markOrRestore(bool restore) {
    // The state is kept so that a failed save can put it back. State and mark change before the
    // save, because the mark is a bound control and its value is what gets stored.
    const int32_t state = Form状態();
    setForm状態(restore ? 1 : 4);
    mark_->Value(restore ? 2 : 1);
    showMark();
    // Calls the business class directly and not Records::save, so the flags of an edit stay as
    // they are and the lists are not rebuilt.
    if (const QString failed = suppliers_->sfDatasetSave(QStringLiteral("編集")); !failed.isEmpty()) {
        setForm状態(state);
        // Puts back the opposite value, which relies on the callers passing restore = true for a
        // marked partner and false for an unmarked one.
        mark_->Value(restore ? 1 : 2);
        showMark();
        warn(failed);
        return false;
    }
    if (restore) {
        updateButtons(true);
    } else {
        updateButtons();
    }
    return true;
}

void frm取引先::deleteCommand() {
    // One command serves both ways: a mark of 2 means in use and leads to the delete question,
    // another value leads to the restore question.
    const bool restore = mark_->Value() != 2;
    const QString question = restore ? QStringLiteral("このデータを復活してもよろしいですか")
                                     : QStringLiteral("このデータを削除してもよろしいですか");
    if (forms::msgBox(question, forms::mb::YesNo | forms::mb::DefaultButton2 | forms::mb::Question,
                      QStringLiteral("振替伝票削除")) != forms::answer::Yes)
        return;
    markOrRestore(restore);
}

void frm取引先::markClicked() {
    if (Form状態() != 4) return;
    if (forms::msgBox(QStringLiteral("この伝票を復活してもよろしいですか"),
                      forms::mb::YesNo | forms::mb::DefaultButton2 | forms::mb::Question,
                      QStringLiteral("振替伝票削除")) != forms::answer::Yes)
        return;
    // The button command does not do this last step; a click on the mark comes from outside the
    // pattern and has to refresh the state display itself.
    if (markOrRestore(true)) showFormState();
}

void frm取引先::search() {
    if (searching_) return;
    vb::CollectionPtr list;
    // The list is built anew for each search, so partners saved since the last one are found.
    if (const QString failed = suppliers_->sfSet検索Col(list); !failed.isEmpty()) {
        warn(failed + QStringLiteral(" | cmdButton Business.sfSet検索Col"));
        return;
    }
    search_->setColList(list);
    search_->set検索対象(QStringLiteral("取引先"));
    search_->showForm();
    // Blocks a second search and lets formActivate raise the window. It is set after showForm, so
    // a search that could not build its list leaves it false.
    searching_ = true;
}

void frm取引先::openHistory(int index) {
    const QString kind = index == 0 ? QStringLiteral("費用履歴") : QStringLiteral("支払履歴");
    // Looks for the window by name, so a history of this kind opened from the transaction screen
    // also counts.
    if (dfIsFormLoaded(kind)) return;
    frm履歴& history = histories_[index].open([] { return new frm履歴; });
    history.setキャプション(kind);
    history.set取引先ID(dfNullToZero(id_->text()));
    history.set取引先名(fields_[0]->Text() + QStringLiteral("  ") + fields_[2]->Text());
    history.showForm();
}

frm履歴* frm取引先::history(int index) const { return histories_[index].get(); }

void frm取引先::fieldGotFocus(int index) {
    // While a partner is just shown nothing can be typed, so the input mode is left alone.
    if (Form状態() != 2 && Form状態() != 3) return;
    fields_[index]->IMEMode(takesJapanese(index) ? lumeno::全角ひらがな : lumeno::オフ);
}

void frm取引先::fieldLostFocus(int index) {
    if (isBankKanaField(index)) {
        const QString converted = dfToBankKana(fields_[index]->Text());
        // Written back only when the conversion changed something, so that leaving a clean field
        // does not raise Change.
        if (converted != fields_[index]->Text()) fields_[index]->Text(converted);
    }
    // An early warning about a number in use. It does not hold the focus; the save still reports a
    // duplicate by itself.
    if ((Form状態() == 2 || Form状態() == 3) && index == 0 && !fields_[0]->Text().isEmpty() &&
        fields_[0]->Enabled()) {
        const std::shared_ptr<ado::Recordset> numbers = suppliers_->Proxy番号().rstSub(0);
        if (numbers && numbers->recordCount() > 0) {
            // A clone, so that the cursor of the shared number list stays where it is.
            const std::shared_ptr<ado::Recordset> walk = numbers->clone();
            const int32_t typed = int32_t(vb::Val(fields_[0]->Text()));
            for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
                if (vb::CLng(dfNullToZero(walk->value(QStringLiteral("順番")))) != typed) continue;
                // The partner's own entry is no conflict. If ID 7 has number 12, typing 12 again
                // finds ID 7 and ends the search, while typing a number stored under ID 9 brings
                // the message.
                if (vb::CLng(dfNullToZero(walk->value(QStringLiteral("ID")))) !=
                    int32_t(vb::Val(id_->text()))) {
                    forms::msgBox(QStringLiteral("この番号は、すでに使用されています"), forms::mb::OKOnly);
                    return;
                }
                break;
            }
        }
    }
    fields_[index]->IMEMode(lumeno::オフ);
}

// ---- The print drop-down of the contacts grid ----------------------------------------------------

namespace {

// Caption and field name of the column that shows the tick, written with a wide space. The column
// 印刷 without the space holds the number, so the two spellings must not be unified.
const QString kPrintCaption = QStringLiteral("印　刷");

}  // namespace

void frm取引先::placePrintCombo() {
    const int column = grid_->col();
    if (column < 0 || column >= grid_->columnCount() || grid_->column(column).caption != kPrintCaption)
        return;
    // The rectangle is invalid when there is no current cell, and the list then stays where it
    // was.
    const QRect cell = grid_->visualRect(grid_->currentIndex());
    if (!cell.isValid()) return;
    const QPoint at = grid_->viewport()->mapTo(this, cell.topLeft());
    // A row may be lower than a drop-down needs, so the list takes at least its own preferred
    // height and may reach over the next row.
    printCombo_->setGeometry(at.x(), at.y(), cell.width(),
                             qMax(cell.height(), printCombo_->sizeHint().height()));
    // Moving to another cell just positions the list; showPrintCombo makes it visible after
    // calling this.
    printCombo_->hide();
}

void frm取引先::showPrintCombo() {
    const int column = grid_->col();
    if (column < 0 || column >= grid_->columnCount() || grid_->column(column).caption != kPrintCaption)
        return;
    if (!grid_->isEnabled() || !grid_->dataSource() || grid_->dataSource()->eof()) return;
    placePrintCombo();
    printCombo_->show();
    printCombo_->raise();
    // The focus has to go to the list, because losing it again is what commits the choice and
    // hides the list.
    sfFocus(printCombo_);
    const QString shown = dfNullToStr(grid_->dataSource()->value(kPrintCaption));
    // A Null is read as an empty text and selects the blank entry. A text in neither entry gives
    // -1, which commitPrintCombo treats as nothing to write.
    printCombo_->setListIndex(printCombo_->findText(shown));
}

void frm取引先::commitPrintCombo(bool apply) {
    // The visible test keeps a hidden list, which still holds its last choice, from writing that
    // choice into the row that is current now.
    if (apply && printCombo_->listIndex() >= 0 && printCombo_->isVisible()) {
        const std::shared_ptr<ado::Recordset>& contacts = grid_->dataSource();
        if (contacts && !contacts->eof()) {
            const QString text = printCombo_->currentText();
            contacts->setValue(kPrintCaption, text);
            // Text and number are written together and have to agree: レ goes with 1, the blank
            // with 2.
            contacts->setValue(QStringLiteral("印刷"), text == u"レ" ? 1 : 2);
            contacts->update();
        }
    }
    printCombo_->hide();
}

// Insert in the grid while editing adds a contact below the others; a contact left without a name
// is not stored.
void frm取引先::addContact() {
    if (Form状態() != 2 && Form状態() != 3) return;
    const std::shared_ptr<ado::Recordset>& contacts = grid_->dataSource();
    if (!contacts) return;
    // Numbered by the count: with three contacts the new one gets 4.
    const int32_t next = contacts->recordCount() + 1;
    contacts->addNew();
    contacts->setValue(QStringLiteral("順番"), next);
    contacts->setValue(kPrintCaption, QString());
    // A new contact starts without the tick, with the blank text and its number 2 set together as
    // in commitPrintCombo.
    contacts->setValue(QStringLiteral("印刷"), 2);
    // Ties the contact to the partner on view through the ID box.
    contacts->setValue(QStringLiteral("取引先ID"), vb::Val(id_->text()));
    contacts->update();
    // Moves to column 1, one of those Grid leaves unlocked, so that typing can begin there.
    grid_->setCol(1);
}
