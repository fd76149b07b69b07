/*
 * Runs the entry screen for expenses and payments and for the templates of both, with one mode
 * text choosing the table, its key and the visible controls. setキャプション() comes first, because the
 * tags, SQL and lists made at the first activation depend on the mode. Record commands reach
 * business_ through the nested Records class, which also brings the screen back after a failed
 * save. Grid edits pass through beforeColUpdate() or the two floating lists into the line
 * recordset, and sfRst取引明細合計() refigures count, total, fee and net amount. While 設定中 is set,
 * method_Click() does nothing, so filling the screen does not replace the fee accounts.
 */
#include "client/payables/frm取引.h"

#include <QDate>
#include <QScrollBar>
#include <cmath>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_コード検索.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/payables/C仕訳作成.h"
#include "client/payables/M事前登録.h"
#include "client/payables/M振込手数料.h"
#include "client/payables/PayablesData.h"
#include "client/payables/frm事前登録選択.h"
#include "client/payables/frm履歴.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// The answer of business_ when there is no record to show. It is compared as text, and most
// callers here take it as a normal outcome and not as a failure, so it must match the answer
// letter for letter.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kDeletedElsewhere = QStringLiteral("このデータは他で削除された可能性があります。");
const QString kSupplierColumn = QStringLiteral("取引先名");
const QString kMethodColumn = QStringLiteral("支払方法名称");
constexpr int kDesignWidth = 9540;
constexpr int kDesignHeight = 7425;
constexpr int kGridTop = 2880;
constexpr int kCommandsFromBottom = 1785;

// Positions in the rows of the two collections (their tables' column order).
enum : int { k取引先ID = 0, k順番 = 1, k取引先名 = 2 };
// k手数料部門 is the first of three adjacent columns: method_Click() reads 35, 36 and 37 into fields 3,
// 4 and 5.
enum : int { kMethodID = 0, kMethodName = 2, k支払区分 = 3, k全銀コード作成 = 34, k手数料部門 = 35 };

// What a mode changes: the title shown, the header table and that table's key column. setキャプション()
// copies the last two into header_ and headerKey_, from which the tags, the existence query and
// new lines are made.
struct ModeDesign {
    const char16_t* mode;
    const char16_t* title;
    const char16_t* header;
    const char16_t* key;
};
const ModeDesign kModes[] = {
    {u"費用", u"費用(掛)登録", u"T_費用", u"費用ID"},
    {u"支払", u"支払登録", u"T_支払", u"支払ID"},
    {u"費用事前登録", u"費用事前登録", u"T_登録費用", u"登録費用ID"},
    {u"支払事前登録", u"支払事前登録", u"T_登録支払", u"登録支払ID"},
};

// The position is the index ToolbarClick raises. Position 2 is captioned anew for payments, and
// templates keep only the last button.
const char16_t* const kToolbarCaptions[8] = {u"仕訳伝票作成", u"データ読込", u"支払登録", u"印刷",
                                             u"設定",         u"履歴表示",   u"データ",   u"最新のデータ"};
const char16_t* const kPrintChoices[5] = {u"取引支払印刷", u"手形印刷", u"拝送印刷", u"受領証印刷",
                                          u"宛名印刷"};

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

// The pointer is set back first, so that the message does not wait for its answer under an
// hourglass.
void warn(const QString& text, const QString& title = QString()) {
    forms::setMousePointer(forms::pointer::Default);
    forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation, title);
}

// An amount as typed in a cell: digit grouping ignored, the leading number, 0 when there is none.
vb::Currency amountOfText(const QString& text) {
    // Val stops at a comma, so "1,234" would read as 1 if the grouping were left in; with it
    // removed the result is 1234.
    return vb::CCur(vb::Val(QString(text).remove(u',').trimmed()));
}

// The transfer file holds an amount in 10 digits: a cell takes no amount beyond them.
const QString kAmountTooLong = QStringLiteral("金額は10桁（9,999,999,999）までです");
bool amountFits(const QString& typed) {
    // The sign is dropped, so the limit holds both ways: 9,999,999,999 and -9,999,999,999 fit,
    // 10,000,000,000 does not. Text that is no number reads as 0 and fits, which is why
    // refusedNumber() has to be asked first.
    return std::abs(vb::Val(QString(typed).remove(u',').trimmed())) <= 9999999999.0;
}

// A line's code and its amounts are numbers: typed text that is none, or a code beyond the
// field, is refused with a word on the field; blank is no number and is taken.
QString refusedNumber(const QString& field, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {};
    const bool number = vb::IsNumeric(vb::Variant(text));
    // The field is the recordset's column name and not the grid's caption. The code is held to 32
    // bits, as supplierByCode() reads it as an int: 2147483648 is refused. The size of an amount
    // is left to amountFits().
    if (field == u"コード") {
        if (number && std::abs(vb::Val(QString(text).remove(u','))) <= 2147483647.0) return {};
        return QStringLiteral("取引先番号「%1」が数字ではありません。").arg(typed);
    }
    const bool amount = field == u"支払金額" || field == u"手数料" || field == u"差引金額";
    // Fields other than the code and the three amounts, such as a note, take any text.
    if (!amount || number) return {};
    return QStringLiteral("金額「%1」が数字ではありません。").arg(typed);
}

// A stored amount: numbers as they are, Null as 0, text as typed.
vb::Currency storedAmount(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    return value.isNumber() ? vb::CCur(value) : amountOfText(vb::CStr(value));
}

// Shows the hourglass for the length of a step.
struct Hourglass {
    // The end sets the default pointer and not the one found at the start, so an Hourglass inside
    // another would end the outer one's early.
    Hourglass() { forms::setMousePointer(forms::pointer::Hourglass); }
    ~Hourglass() { forms::setMousePointer(forms::pointer::Default); }
};

// Sets a flag for the length of a step, whatever way the step ends.
struct FlagScope {
    // The end clears the flag and does not restore its earlier value, so two scopes on the same
    // flag must not be nested: the inner one would switch it off for the rest of the outer.
    explicit FlagScope(bool& flag) : flag(flag) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};

}  // namespace

// The transactions as the record-form pattern reaches them: the number kept for 中止 after a failed
// save, and the re-read that 中止 then makes.
class frm取引::Records : public IRecordBusiness {
public:
    // The screen owns this object through records_, so the reference stays valid for as long as
    // the object is used.
    explicit Records(frm取引& screen) : s(screen) {}
    QString show(const QString& word, const vb::Variant& number) override {
        const bool step = word == u"前" || word == u"次";
        // The grid is out of sight only while a step to the previous or next record changes its
        // lines; direct jumps leave it showing.
        if (step) s.grid_->hide();
        const QString shown = s.business_->sf取引表示(word, number);
        if (step) s.grid_->show();
        return shown;
    }
    QString blank(vb::Variant& next) override {
        // The number has to be read before sfSet白紙() blanks the screen, because undo() goes back
        // to it when saving the new record fails.
        s.編集前順番 = s.fields_[0]->Text();
        s.保存エラー = false;
        // Blanking touches the header controls, and a Click of the payment method during it must
        // not load that method's fee accounts.
        FlagScope filling(s.設定中);
        return s.business_->sfSet白紙(next);
    }
    QString save(const QString& mode) override {
        const bool adding = mode == u"新規";
        const QString answer = s.business_->sfDatasetSave(mode);
        // Decides what undo() does afterwards. Any failed save of a new record, and a changed
        // record refused for its duplicate number, make it show the record of 編集前順番 again; other
        // failures leave the ordinary undo of the dataset.
        if (!answer.isEmpty() && (adding || answer == QStringLiteral("番号が重複しています")))
            s.保存エラー = true;
        if (answer.isEmpty()) {
            if (adding) {
                s.business_->sf編集後処理(s.currentID());
                g科目変更フラグ = true;
            }
            // Were the flag left set, afterCancel() could later release a mark this screen no
            // longer holds.
            s.lockTaken_ = false;  // the save released the edit mark
            // The saved record is read again by the number in the box, so the screen shows what is
            // stored and not what was typed.
            s.business_->sf取引表示(QStringLiteral("GoToZero"), vb::Val(s.fields_[0]->Text()));
        }
        // The journal screens read the master lists again; a failure is told and the command ends
        // as it would without it.
        if (!sfSetCol().isEmpty())
            forms::msgBox(dfSemCreate(QStringLiteral("FormControlInit "), -1, QStringLiteral("sfGetCol Err"),
                                      QString()));
        return answer;
    }
    QString undo() override {
        // The flag is not cleared here but at the start of the next edit or new record, in
        // beforeEdit() or blank().
        if (s.保存エラー) {
            const QString shown = s.business_->sf取引表示(QStringLiteral("GoToZero"), vb::Val(s.編集前順番));
            if (shown != kEmpty) return shown;
            // The record to go back to was deleted by another program meanwhile: its user is told,
            // and the screen shows a stored record again (the last), or none at all.
            warn(kDeletedElsewhere, s.mode_);
            return showLastOrBlank();
        }
        // Without a stored record there is nothing to restore, and the empty text counts as
        // success.
        if (s.business_->データ件数() == 0) return {};
        return s.business_->sfDatasetUndo();
    }
    QString refreshNumbers() override { return s.business_->sfSet番号Rst(); }
    int32_t recordCount() const override { return s.business_->データ件数(); }
    QString exists(const vb::Variant& id, bool& stored) override {
        // Asks the database itself and not the recordset in memory, so a record deleted by another
        // program is noticed. When the query fails, stored is not assigned, so the returned text
        // must be looked at before it.
        return vb::trap(QStringLiteral("sfExists "), [&] {
            stored = vb::CLng(dfNullToZero(payables_data::scalar(
                         QStringLiteral("SELECT Count(*) FROM ") + s.header_ + QStringLiteral(" WHERE ") +
                         s.headerKey_ + QStringLiteral(" = ") + payables_data::numberLiteral(id)))) > 0;
            return QString();
        });
    }

private:
    QString showLastOrBlank() {
        // A failure other than an empty table is returned as it is; only the empty table leads to
        // a blank screen and state 6, the state firstActivation() also sets when there are no
        // records.
        const QString shown = s.business_->sf取引表示(QStringLiteral("最後"), vb::Variant());
        if (shown != kEmpty) return shown;
        vb::Variant unused;
        const QString blanked = blank(unused);
        s.setForm状態(6);
        return blanked;
    }

    frm取引& s;
};

frm取引::frm取引(QWidget* parent)
    : CRecordForm({QStringLiteral("0000001100110"),
                   QStringLiteral("新規ボタンを押して科目を登録してください"), QStringLiteral("Dadozuvedu"),
                   QStringLiteral("このデータは他で削除された可能性があります。このまま保存しますか。"),
                   QString(), QString()},
                  parent),
      business_(std::make_unique<CB取引>(std::make_unique<CDisplay>())),
      posting_(std::make_unique<C仕訳作成>()),
      records_(std::make_unique<Records>(*this)),
      methods_(std::make_shared<vb::Collection>()),
      suppliers_(std::make_shared<vb::Collection>()) {
    setName(QStringLiteral("frm取引"));
    // Suppliers are looked up by 順番, the number typed as コード on a line, and not by 取引先ID.
    // supplierByCode() relies on this position.
    supplierNumbers_.position = k順番;
    build();
}

frm取引::~frm取引() = default;

IRecordBusiness& frm取引::business() { return *records_; }

// An empty key box reads as 0, so callers get a number even when no record is shown.
vb::Variant frm取引::currentID() { return vb::Val(keys_[0]->text()); }

bool frm取引::isTemplate() const { return mode_ == u"費用事前登録" || mode_ == u"支払事前登録"; }

// ---- Building ---------------------------------------------------------------------------------------

lumeno::SuperTB* frm取引::makeField(QWidget* parent, int index, const QString& caption, int32_t type,
                                    int left, int top, int width, int captionWidth) {
    // Everything but 文字 is treated as a number and aligned accordingly. The index is both the slot
    // in fields_ and what the focus handlers act on, so each field needs its own from 0 to 7; 3 to
    // 5 are the fee accounts, which get ZeroToNull.
    const bool number = type != lumeno::文字;
    lumeno::SuperTB* f =
        lumeno::SuperTB::fromDesign(parent, {{QStringLiteral("FieldType"), type},
                                             {QStringLiteral("Caption"), caption},
                                             {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                                             {QStringLiteral("CaptionWidth"), int16_t(captionWidth)},
                                             {QStringLiteral("Alignment"), int16_t(number ? 1 : 0)},
                                             {QStringLiteral("ZeroToNull"), index >= 3 && index <= 5}});
    f->setName(QStringLiteral("SuperTB1"));
    f->setIndex(int16_t(index));
    f->Text(QString());
    placeTwips(f, left, top, width, 300);
    f->GotFocus.connect([this, index] { fieldGotFocus(index); });
    f->LostFocus.connect([this, index] { fieldLostFocus(index); });
    fields_[index] = f;
    return f;
}

void frm取引::build() {
    // The order matters: buildPattern() is given the number field, so the header must exist by
    // then, and the size is set last, when the controls that formResize() places have been made.
    buildHeader();
    buildGridAndLists();
    buildToolbar();
    buildPattern(fields_[0]);
    cmdButton(10)->setText(QString());
    // After the command's common ending (which focuses the number), the open picker comes forward.
    cmdButton(10)->Click.connect([this] {
        if (!picker_ || !picker_->isLoaded()) return;
        picker_->raise();
        picker_->activateWindow();
    });
    setWidth(kDesignWidth);
    setHeight(kDesignHeight);
}

// The header in the order the Tag binding fills it: the payment method before the fee accounts,
// so that a shown payment keeps its own fee accounts.
void frm取引::buildHeader() {
    title_ = label(this, QStringLiteral("取引登録"), 120, 60, 3000);
    title_->setName(QStringLiteral("LabelFName"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    keyLabel_ = label(this, QStringLiteral("ID"), 3240, 90, 300);
    keyLabel_->setName(QStringLiteral("Label1"));
    // The first box holds the key of the record shown, which currentID() reads; the second holds
    // the 費用ID of a payment and is hidden in the other modes. Neither takes typing or focus, so
    // the operator cannot change a key.
    for (int i = 0; i < 2; ++i) {
        auto* box = new forms::TextBox(this);
        box->setName(QStringLiteral("Text1"));
        box->setIndex(int16_t(i));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        placeTwips(box, 3540 + 1080 * i, 60, 1000, 300);
        keys_[i] = box;
    }
    keys_[1]->setToolTip(QStringLiteral("費用ID"));
    makeField(this, 0, QStringLiteral("順番"), lumeno::数値, 120, 420, 1800, 600);

    frame1_ = frame(this, QString(), 120, 780, 6840, 1020);
    label(frame1_, QStringLiteral("日付"), 120, 270, 500);
    date_ = new sorvik::ControlHizuke(frame1_);
    date_->InitProperties();
    date_->setName(QStringLiteral("ControlHizuke1"));
    date_->Caption(QString());
    date_->Kyou(false);
    date_->Week(true);
    placeTwips(date_, 620, 240, 2800, 330);
    methodLabel_ = label(frame1_, QStringLiteral("支払方法"), 3540, 270, 800);
    methodLabel_->setName(QStringLiteral("Label11"));
    method_ = new forms::ComboBox(frame1_, 2);
    method_->setName(QStringLiteral("Combo1"));
    method_->setIndex(0);
    placeTwips(method_, 4340, 240, 1400, 330);
    method_->Click.connect([this] { method_Click(); });
    auto makeCheck = [&](QWidget* parent, int index, const QString& caption, int left, int top, int width) {
        auto* c = new fennick::ControlSPCheck(parent);
        c->setName(QStringLiteral("ControlSPCheck1"));
        c->setIndex(int16_t(index));
        c->InitProperties();
        c->Caption(caption);
        c->CaptionWidth(int16_t(width - 300));
        placeTwips(c, left, top, width, 300);
        checks_[index] = c;
    };
    makeCheck(frame1_, 2, QStringLiteral("ロック"), 5820, 255, 1000);
    // 1 is locked, the value changeLocked() tests for, and 2 is open. Any value other than 1 turns
    // into 1, so an unset box becomes locked at the first double click.
    checks_[2]->DblClick.connect([this] { checks_[2]->Value(checks_[2]->Value() == 1 ? 2 : 1); });
    makeField(frame1_, 1, QStringLiteral("件　数"), lumeno::数値, 120, 630, 1800, 700);
    makeField(frame1_, 2, QStringLiteral("合計金額"), lumeno::カンマ付数値, 2040, 630, 3000, 900);

    feeFrame_ = frame(this, QStringLiteral("手数料科目"), 7080, 300, 2280, 1380);
    makeField(feeFrame_, 3, QStringLiteral("貸方部門"), lumeno::数値, 60, 270, 2160, 1000);
    makeField(feeFrame_, 4, QStringLiteral("貸方主科目"), lumeno::数値, 60, 630, 2160, 1000);
    makeField(feeFrame_, 5, QStringLiteral("貸方副科目"), lumeno::数値, 60, 990, 2160, 1000);

    billFrame_ = frame(this, QStringLiteral("手形関係"), 120, 2220, 6840, 600);
    print_ = new forms::ComboBox(billFrame_, 2);
    print_->setName(QStringLiteral("Combo印刷"));
    placeTwips(print_, 120, 225, 1800, 330);
    makeField(billFrame_, 7, QStringLiteral("縦位置"), lumeno::文字, 2040, 240, 1500, 700);
    makeCheck(billFrame_, 0, QStringLiteral("簡易書留"), 3720, 255, 1200);
    makeCheck(billFrame_, 1, QStringLiteral("耳印刷"), 5040, 255, 1080);
    // Stays hidden until method_Click() meets a method whose 支払区分 is 4.
    billFrame_->hide();

    makeField(this, 6, QStringLiteral("メモ"), lumeno::文字, 120, 1860, 6840, 600);
    // Number, count and total are not typed: the last two are figured from the lines. sfSetTag()
    // unlocks the number again for templates, whose numbers the operator chooses.
    fields_[0]->Locked(true);
    fields_[1]->Locked(true);
    fields_[2]->Locked(true);
}

void frm取引::buildGridAndLists() {
    grid_ = new forms::DataGrid(this);
    grid_->setName(QStringLiteral("DataGrid1"));
    placeTwips(grid_, 120, kGridTop, kDesignWidth - 345, 2775);
    grid_->BeforeColEdit.connect([this](int16_t column, int16_t& cancel) { beforeColEdit(column, cancel); });
    grid_->BeforeColUpdate.connect(
        [this](int16_t column, const vb::Variant&, int16_t& cancel) { beforeColUpdate(column, cancel); });
    grid_->RowColChange.connect([this] { 明細セル追従(); });
    grid_->KeyPress.connect([this](int16_t& keyAscii) { gridKeyPress(keyAscii); });
    // Setting the key code to 0 uses the key up, so that Down does not also move the grid. This
    // happens even when addLine() declines because the record is not being edited.
    grid_->KeyDown.connect([this](int16_t& keyCode, int16_t&) {
        if (keyCode == forms::keys::Insert || (keyCode == forms::keys::Down && atLastLine())) {
            keyCode = 0;
            addLine();
        }
    });
    QObject::connect(grid_, &QAbstractItemView::doubleClicked, grid_, [this] { gridDoubleClicked(); });
    // Scrolling moves the cells on the screen without changing the current one, so RowColChange
    // alone would leave a floating list away from its cell.
    QObject::connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, grid_,
                     [this] { 明細セル追従(); });
    QObject::connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, grid_,
                     [this] { 明細セル追従(); });

    supplierList_ = new forms::ComboBox(this, 2);
    supplierList_->setName(QStringLiteral("cmb取引先名"));
    methodList_ = new forms::ComboBox(this, 2);
    methodList_->setName(QStringLiteral("cmb支払方法"));
    for (forms::ComboBox* list : {supplierList_, methodList_}) {
        list->hide();
        list->KeyDown.connect([this](int16_t& keyCode, int16_t&) {
            // Moving the focus to the grid is what commits the choice: the list's LostFocus then
            // writes it into the line.
            if (keyCode == forms::keys::Right || keyCode == forms::keys::Return) sfFocus(grid_);
        });
    }
    // Leaving a list by keyboard or by mouse ends here alike. The handlers test that the list is
    // visible, so one that was not open writes nothing.
    supplierList_->LostFocus.connect([this] { 取引先名確定(true); });
    methodList_->LostFocus.connect([this] { 支払方法確定(true); });
}

void frm取引::buildToolbar() {
    for (int i = 0; i < 8; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->InitProperties();
        button->Caption(QString::fromUtf16(kToolbarCaptions[i]));
        // The click is passed on as one event carrying the index, so all eight buttons meet in
        // ControlCmdButton1_Click(). The index is captured by value, because the loop variable is
        // gone when the click comes.
        button->Click.connect([this, i] { ToolbarClick.raise(int16_t(i)); });
        toolbar_[i] = button;
    }
    ToolbarClick.connect([this](int16_t index) { ControlCmdButton1_Click(index); });
}

// ---- The mode -----------------------------------------------------------------------------------------

void frm取引::setキャプション(const QString& mode) {
    // The mode has to be set before the tests below, and the whole method has to run before the
    // first activation, which uses header_ and path_.
    mode_ = mode;
    load();
    setCaption(mode);
    if (g会社.部門設定 == 2) fields_[3]->hide();
    const ModeDesign* design = nullptr;
    for (const ModeDesign& d : kModes)
        if (mode == QString::fromUtf16(d.mode)) design = &d;
    // A text that is none of the four modes changes the caption only; header_ and headerKey_ then
    // keep what they had.
    if (!design) return;
    title_->setText(QString::fromUtf16(design->title));
    header_ = QString::fromUtf16(design->header);
    headerKey_ = QString::fromUtf16(design->key);
    path_ = g取引先MDBPath;
    const bool payment = isPayment();
    methodLabel_->setVisible(payment);
    method_->setVisible(payment);
    feeFrame_->setVisible(payment);
    print_->setVisible(payment);
    // An expense has no fee frame, so the note moves into the right-hand column that the frame
    // would take, at the same left edge of 7080 twips.
    if (isExpense()) placeTwips(fields_[6], 7080, 1080, 2280, 300);
    if (isTemplate()) {
        placeTwips(fields_[6], 1000, 1000, 7000, 255);
        // Only the last button, 最新のデータ, stays for templates.
        for (int i = 0; i < 7; ++i) toolbar_[i]->hide();
        cmdButton(10)->hide();
    } else {
        // build() left this button without a text; it is named only in the modes where rows()
        // offers templates.
        cmdButton(10)->setText(QStringLiteral("登録"));
    }
    if (payment) toolbar_[2]->Caption(QStringLiteral("振込データ作成"));
    formResize();
}

QString frm取引::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        // A tag names the table and column a control is bound to. In the 費用 mode the number field
        // gets "21;ONET_費用;FN順番;" and the key box ";ONET_費用;FN費用ID;". The texts contain header_,
        // so the mode must have been set before.
        const QString one = QStringLiteral(";ONE") + header_ + QStringLiteral(";FN");
        const QString focused = QStringLiteral("21") + one;
        const QString totals = isPayment() ? focused : one;
        keys_[0]->setTag(one + headerKey_ + u';');
        if (isPayment()) keys_[1]->setTag(one + QStringLiteral("費用ID;"));
        if (!isPayment()) keys_[1]->hide();
        fields_[0]->setTag(focused + QStringLiteral("順番;"));
        fields_[6]->setTag(focused + QStringLiteral("メモ;"));
        if (isPayment() || isExpense()) {
            date_->setTag(focused + QStringLiteral("日付;"));
            method_->setTag(focused + QStringLiteral("支払方法ID;"));
            fields_[1]->setTag(totals + QStringLiteral("件数;"));
            fields_[2]->setTag(totals + QStringLiteral("合計金額;"));
            checks_[2]->setTag(focused + QStringLiteral("変更ロック;"));
        }
        if (isPayment()) {
            fields_[3]->setTag(focused + QStringLiteral("手数料部門;"));
            fields_[4]->setTag(focused + QStringLiteral("手数料主科目;"));
            fields_[5]->setTag(focused + QStringLiteral("手数料副科目;"));
            // These three name a control and a data type instead of a table column, so they are
            // not bound to the header table.
            checks_[0]->setTag(QStringLiteral("21;CTLName簡易書留;DTint;"));
            checks_[1]->setTag(QStringLiteral("21;CTLName耳印刷;DTint;"));
            fields_[7]->setTag(QStringLiteral("21;CTLNameTops;DTstr;"));
        }
        if (isTemplate()) {
            // With the number open to typing, fieldLostFocus() starts to check it against the
            // other templates.
            fields_[0]->Locked(false);
            checks_[2]->hide();
        }
        grid_->setTag(QStringLiteral("21"));
        return QString();
    });
}

// ---- The lists ----------------------------------------------------------------------------------------

QString frm取引::sfSetCol支払方法(vb::CollectionPtr& methods) {
    const QString name = QStringLiteral("sfSetCol支払方法 ");
    return vb::trap(name, [&]() -> QString {
        // A method whose name is Null drops out along with the empty ones, because comparing Null
        // with '' is not true in SQL.
        const QString failed = sfCreateCollectionBySQL(
            QStringLiteral("SELECT T_支払方法.* From T_支払方法 WHERE (((T_支払方法.名称)<>''));"),
            gDataBase.M_MDBorSQL_Kaimo, g取引先MDBPath, QStringLiteral("順番"), methods, gDBPassword);
        if (failed.isEmpty()) return QString();
        // After a failure the caller still gets a collection, an empty one, so that fillLists()
        // and methodByID() can count and walk it without testing for null.
        methods = std::make_shared<vb::Collection>();
        return failed + QStringLiteral(" | ") +
               dfSemCreate(name, -1, QStringLiteral("sfCreateCollectionBySQL Err"), QString());
    });
}

// Only live suppliers whose accounts for the mode are set.
QString frm取引::sfSetCol取引先(vb::CollectionPtr& suppliers) {
    const QString name = QStringLiteral("sfSetCol取引先 ");
    return vb::trap(name, [&]() -> QString {
        const bool expenses = mode_ == u"費用" || mode_ == u"費用事前登録";
        // Expenses ask for both the debit and the credit account, payments for the debit account
        // alone, so a supplier can be offered in one kind and be missing in the other.
        const QString sql =
            expenses ? QStringLiteral(
                           "SELECT T_名簿.* From T_名簿 WHERE (((T_名簿.費用発生時借方主科目)<>0) AND "
                           "((T_名簿.費用発生時貸方主科目)<>0) AND ((T_名簿.削除)=2)) ORDER BY "
                           "T_名簿.振込先表示名ｶﾅ;")
                     : QStringLiteral(
                           "SELECT T_名簿.* From T_名簿 WHERE (((T_名簿.支払時借方主科目)<>0) AND "
                           "((T_名簿.削除)=2)) ORDER BY T_名簿.振込先表示名ｶﾅ;");
        const QString failed = sfCreateCollectionBySQL(sql, gDataBase.M_MDBorSQL_Kaimo, g取引先MDBPath,
                                                       QStringLiteral("順番"), suppliers, gDBPassword);
        if (failed.isEmpty()) return QString();
        // As with the methods, an empty collection stands in after a failure.
        suppliers = std::make_shared<vb::Collection>();
        return failed + QStringLiteral(" | ") +
               dfSemCreate(name, -1, QStringLiteral("sfCreateCollectionBySQL Err"), QString());
    });
}

// The header's method list, the grid's method list (an empty first entry) and the supplier list.
void frm取引::fillLists() {
    method_->clear();
    methodList_->clear();
    // The blank entry with ID 0 lets a line be set back to no method: 支払方法確定() then writes 0 and
    // an empty name into it.
    methodList_->setItemData(methodList_->addListItem(QString()), 0);
    int16_t first = 0;
    if (methods_->count() > 0) {
        for (const vb::Variant& row : *methods_) {
            const QString name = dfNullToStr(row(kMethodName));
            const int32_t id = vb::CLng(dfNullToZero(row(kMethodID)));
            method_->setItemData(method_->addListItem(name), id);
            methodList_->setItemData(methodList_->addListItem(name), id);
        }
        // Both lists end on their first entry whatever was chosen before, so a caller that refills
        // them during work has to restore the choice itself.
        sfSelectListItem(method_, first);
        sfSelectListItem(methodList_, first);
    }
    supplierList_->clear();
    if (suppliers_->count() > 0) {
        for (const vb::Variant& row : *suppliers_) {
            const QString name = dfNullToStr(row(k取引先名));
            // A supplier without a name is left out of the list only; it stays in suppliers_ and
            // can still be found by typing its code.
            if (name.isEmpty()) continue;
            supplierList_->setItemData(supplierList_->addListItem(name),
                                       vb::CLng(dfNullToZero(row(k取引先ID))));
        }
        if (supplierList_->count() > 0) sfSelectListItem(supplierList_, first);
    }
}

void frm取引::FormControlInit(bool fill) {
    const QString failed = vb::trap(QStringLiteral("FormControlInit "), [&] {
        // A list that fails to load is told, and the work goes on with an empty one; business_
        // gets the collection in either case, so that it does not keep an older one.
        if (const QString r = sfSetCol支払方法(methods_); !r.isEmpty())
            warn(r + QStringLiteral(" | sfSetCol支払方法 の呼び出しでエラー"));
        business_->setcol支払方法(methods_);
        if (const QString r = sfSetCol取引先(suppliers_); !r.isEmpty())
            warn(r + QStringLiteral(" | sfSetCol取引先 の呼び出しでエラー"));
        business_->setcol取引先(suppliers_);
        if (fill) fillLists();
        if (isTemplate()) frame1_->hide();
        print_->clear();
        for (int i = 0; i < 5; ++i)
            print_->setItemData(print_->addListItem(QString::fromUtf16(kPrintChoices[i])), i + 1);
        int16_t first = 0;
        sfSelectListItem(print_, first);
        fields_[2]->FieldType(gドル表示 ? lumeno::カンマ付浮動小数点型 : lumeno::カンマ付数値);
        return QString();
    });
    if (!failed.isEmpty()) forms::msgBox(failed);
}

void frm取引::sfSetCol再読込() {
    const QString failed = vb::trap(QStringLiteral("sfSetCol再読込 "), [&] {
        if (const QString r = sfSetCol支払方法(methods_); !r.isEmpty())
            warn(r + QStringLiteral(" | sfSetCol支払方法 の呼び出しでエラー"));
        business_->setcol支払方法(methods_);
        if (const QString r = sfSetCol取引先(suppliers_); !r.isEmpty())
            warn(r + QStringLiteral(" | sfSetCol取引先 の呼び出しでエラー"));
        business_->setcol取引先(suppliers_);
        // The method is remembered by its name before fillLists() clears the list and selects the
        // first entry; it is looked up by that name afterwards.
        const QString chosen = method_->text();
        // Refilling and reselecting the methods would otherwise run method_Click() and put the
        // method's standard fee accounts over those of the payment being shown.
        FlagScope filling(設定中);
        fillLists();
        sfSelectListFromStrData(method_, chosen);
        return QString();
    });
    if (!failed.isEmpty()) forms::msgBox(failed);
}

// ---- Lifecycle ------------------------------------------------------------------------------------------

void frm取引::formLoad() {
    Hourglass hourglass;
    setHeight(kDesignHeight);
    setWidth(kDesignWidth);
}

// Runs until it completes once; a step that fails leaves it to the next activation.
bool frm取引::firstActivation() {
    // Tags and lists come first, so that the form handed to business_ below is already bound when
    // the last record is shown in it. Steps that only warn do not stop the opening; those that
    // return false are tried again from the top at the next activation.
    sfSetTag();
    FormControlInit(true);
    if (const QString r = sfSetForm位置(this); !r.isEmpty()) warn(r);
    sfSetForm値(this);
    if (const QString r = business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, path_); !r.isEmpty()) {
        warn(r + QStringLiteral(" | Form_Load Business.sfSetDBPath"));
        return false;
    }
    if (const QString r = business_->sfSetTargetForm(formReference(this), this); !r.isEmpty()) {
        warn(r + QStringLiteral(" | Form_Load Business.sfSetTargetForm"));
        return false;
    }
    business_->setキャプション(mode_);
    if (const QString r = business_->sfSet連番(); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Unload sfSet連番 の呼び出しでエラー"));
    // An empty table is no failure here: it leads to state 6 below, while a stored record leads to
    // state 1.
    if (const QString r = business_->sf取引表示(QStringLiteral("最後"), vb::Variant());
        !r.isEmpty() && r != kEmpty) {
        warn(r + QStringLiteral(" | Form_Activate Business.sf取引表示"), mode_);
        return false;
    }
    setForm状態(business_->データ件数() != 0 ? 1 : 6);
    if (const QString r = business_->sfSet番号Rst(); !r.isEmpty() && r != kEmpty) {
        warn(r + QStringLiteral(" | Form_Load Business.sfSet番号Rst"));
        return false;
    }
    return true;
}

void frm取引::formActivate() {
    if (!activated_) {
        // The common activation is held back as well until the first one has succeeded, since the
        // pattern needs a bound form.
        if (!firstActivation()) return;
        activated_ = true;
    }
    CRecordForm::formActivate();
}

void frm取引::formResize() {
    vb::trapValue(false, [&] {
        // The limits are put in force before the positions are worked out, because the sums below
        // read the size again. An error on the way, as when the window cannot take a size, ends
        // the layout quietly.
        if (heightTwips() < 5000) setHeight(5000);
        if (widthTwips() < 3000) setWidth(3000);
        if (widthTwips() > 11745) setWidth(11745);
        // The commands and the toolbar below them stand above the status bar, which keeps the
        // window's bottom edge.
        const int commands = heightTwips() - kCommandsFromBottom - forms::pixelsToTwips(sbStatus()->height());
        // The 13 command slots stand 660 twips apart, so slot 12 begins at 8040 and ends at 8670,
        // inside the design width of 9540. Slots without a button are passed over and leave their
        // gap.
        for (int i = 0; i < 13; ++i)
            if (forms::CommandButton* button = cmdButton(i))
                placeTwips(button, 120 + 660 * i, commands, 630, 360);
        // Two rows of four. Button 5 falls in the second column of the second row: left 120 + 2220
        // = 2340, top 840 twips below the commands.
        for (int i = 0; i < 8; ++i)
            placeTwips(toolbar_[i], 120 + 2220 * (i % 4), commands + 420 * (1 + i / 4), 2160, 360);
        // The grid takes the height that is left over: with a window of 7425 twips and a status
        // bar of 300, the commands stand at 5340 and the grid gets 5340 - 2880 - 105 = 2355.
        placeTwips(grid_, 120, kGridTop, widthTwips() - 345, commands - kGridTop - 105);
        return true;
    });
}

void frm取引::formUnload(int16_t&) {
    // None of these failures stops the closing. The history and the picker are windows of their
    // own and would stay open behind a closed screen, so they are ended here.
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    if (const QString r = business_->sfSet連番(); !r.isEmpty())
        warn(r + QStringLiteral(" | Form_Unload sfSet連番 の呼び出しでエラー"));
    if (history_) history_->終了();
    closePicker();
}

// ---- The screen of the business class ---------------------------------------------------------------

void frm取引::set合計金額(vb::Currency total) {
    合計金額_ = total;
    fields_[2]->Text(vb::CStr(vb::Variant(total)));
}

void frm取引::set件数(int32_t count) {
    件数_ = count;
    fields_[1]->Text(QString::number(count));
}

void frm取引::setDataSource(const std::shared_ptr<ado::Recordset>& lines) { grid_->setDataSource(lines); }

void frm取引::setColumn(int column, int twips, bool, bool amount) {
    // A column the grid does not have is ignored. A width of 0 hides a column; it stays in the
    // recordset and can still be read and written by name.
    if (column >= grid_->columnCount()) return;
    forms::DataGridColumn settings = grid_->column(column);
    settings.width = twips;
    settings.visible = twips > 0;
    if (amount) settings.dataFormat = df金額Format();
    grid_->setColumn(column, settings);
}

// ---- Record commands ----------------------------------------------------------------------------------

bool frm取引::changeLocked() const { return !checks_[2]->isHidden() && checks_[2]->Value() == 1; }

// Today does not count as past, nor does an empty or unreadable date. The answer only brings up a
// notice before editing or deleting and forbids neither.
bool frm取引::isPastDate() const {
    if (isTemplate()) return false;
    const QDate shown = QDate::fromString(date_->MyDate(), QStringLiteral("yyyy/MM/dd"));
    return shown.isValid() && QDate::currentDate() > shown;
}

// A new record starts with one blank line to type into: blanking keeps one line of the record shown
// before, but a table without records has none to keep.
void frm取引::setDefaults() {
    if (method_->count() > 0) {
        int16_t first = 0;
        sfSelectListItem(method_, first);
    }
    if (isPayment()) keys_[1]->setText(QStringLiteral("0"));
    // addLine() works only in the states 2 and 3, so this has to run after the screen has entered
    // the state for a new record.
    if (const std::shared_ptr<ado::Recordset>& lines = grid_->dataSource();
        lines && lines->recordCount() == 0)
        addLine();
}

// A change-locked record is not edited; one another operator holds is edited only when the
// operator says so, and its save is then refused if the stored row changed meanwhile.
bool frm取引::beforeEdit() {
    // The lock is tested before anything is changed, so a refused edit leaves the remembered
    // number, the error flag and the edit mark alone.
    if (changeLocked()) return false;
    if (isPastDate()) forms::msgBox(QStringLiteral("過日データです"));
    編集前順番 = fields_[0]->Text();
    保存エラー = false;
    // False means that the mark was not obtained. Editing may still go on after the question
    // below, but the flag keeps afterCancel() from releasing a mark that belongs to another
    // operator. No is the default answer.
    lockTaken_ = business_->sf編集前処理(currentID());
    if (lockTaken_) return true;
    return forms::msgBox(QStringLiteral("他でも編集中です。このまま編集しますか。"),
                         forms::mb::YesNo | forms::mb::DefaultButton2 | forms::mb::Question,
                         mode_) == forms::answer::Yes;
}

void frm取引::afterCancel(bool wasAdding) {
    // Only beforeEdit() takes a mark, so a cancelled new record has none to give back.
    if (wasAdding || !lockTaken_) return;
    business_->sf編集後処理(currentID());
    lockTaken_ = false;
}

QString frm取引::sfInspect_保存() {
    // Templates carry no date and pass without one.
    if ((isPayment() || isExpense()) && date_->MyDate().isEmpty()) return QStringLiteral("日付が空です");
    return {};
}

QString frm取引::checkBeforeSave() { return sfInspect_保存(); }

bool frm取引::handleFailure(const QString& failure) {
    warn(failure, mode_);
    return true;
}

// The delete question; a record already posted says that its slips stay.
bool frm取引::deleteAfterQuestion() {
    QString question = QStringLiteral("このデータを削除してもよろしいですか");
    if (isPayment() || isExpense()) {
        // The tag ties slips to the record they were made from: payment 57 gives "支払登録-57" and
        // expense 57 "費用(掛)登録-57". It has to agree with the tag the slips were posted under, or
        // the count misses them.
        const QString tag = (isExpense() ? QStringLiteral("費用(掛)登録-") : QStringLiteral("支払登録-")) +
                            QString::number(vb::CLng(currentID()));
        int32_t slips = 0;
        // When the slips cannot be counted the deletion is given up, because the question could
        // not say truthfully what stays behind.
        if (const QString r = posting_->sfExisting(tag, slips); !r.isEmpty()) {
            warn(r, mode_);
            return false;
        }
        if (slips > 0)
            question = QStringLiteral("この取引から作成した仕訳伝票（%1件）は削除されません。").arg(slips) +
                       question;
    }
    return forms::msgBox(question, forms::mb::YesNo | forms::mb::DefaultButton2 | forms::mb::Question,
                         QStringLiteral("振替伝票削除")) == forms::answer::Yes;
}

void frm取引::showAfterDelete() {
    // The number box still holds the deleted record's number, so 次 shows the record after the gap.
    const vb::Variant number = vb::Val(fields_[0]->Text());
    QString shown = business_->sf取引表示(QStringLiteral("次"), number);
    if (shown.isEmpty()) setForm状態(1);
    if (shown == kEmpty) {
        // With nothing after the deleted record, the last one is shown instead. If the table is
        // now empty, the screen is blanked in state 6 and the answer is cleared, so that no
        // warning follows.
        shown = business_->sf取引表示(QStringLiteral("最後"), vb::Variant());
        if (business_->データ件数() == 0) {
            setForm状態(6);
            vb::Variant unused;
            business_->sfSet白紙(unused);
            shown.clear();
        }
    }
    if (!shown.isEmpty() && shown != kEmpty)
        warn(shown + QStringLiteral(" | cmdButton Business.sf取引表示"), mode_);
}

void frm取引::deleteCommand() {
    if (changeLocked()) return;
    if (isPastDate()) forms::msgBox(QStringLiteral("過日データです"));
    if (!deleteAfterQuestion()) return;
    // Holds to the end of the method, so that showing the neighbouring record does not run
    // method_Click() over its fee accounts.
    FlagScope filling(設定中);
    // Without a key there is no stored record to delete, as on a blank screen.
    if (keys_[0]->text().isEmpty()) return;
    if (const QString r = business_->sfDatasetDelete(currentID()); !r.isEmpty()) {
        warn(r, mode_);
        return;
    }
    showAfterDelete();
    // The list of numbers is read again, since the deleted record's number is no longer in use; an
    // empty list is a normal outcome when the last record has gone.
    if (const QString r = business_->sfSet番号Rst(); !r.isEmpty() && r != kEmpty)
        warn(r + QStringLiteral(" | Form_Load Business.sfSet番号Rst"), mode_);
    updateButtons(true);
}

// ---- Templates --------------------------------------------------------------------------------------

// 登録: offers the templates of the mode's kind unless their picker is open (the button then brings it
// to the front).
void frm取引::rows() {
    // Templates cannot be filled from templates, and lines may be added only in the states 2 and
    // 3, the same two addLine() asks for.
    if (isTemplate() || (Form状態() != 2 && Form状態() != 3)) return;
    if (!picker_ || !picker_->isLoaded()) offerTemplates();
}

void frm取引::offerTemplates() {
    vb::CollectionPtr list;
    if (const QString r = templates::sfGet登録データ(mode_, list); !r.isEmpty()) {
        warn(r + QStringLiteral(" | sf登録データ利用 でエラー"), mode_);
        return;
    }
    // The templates are read before the old picker is closed, so a failed read changes nothing.
    // The new picker gets its templates before showForm(), because it fills its list once, at its
    // first activation.
    closePicker();
    picker_ = std::make_unique<frm事前登録選択>();
    picker_->setCol(list);
    picker_->setキャプション(mode_);
    picker_->Done.connect([this] { templateChosen(); });
    picker_->Unload.connect([this] {
        if (isExpense()) {
            sfFocus(date_);
        } else {
            picture1()->setFocus();
        }
    });
    picker_->showForm();
}

void frm取引::templateChosen() {
    // The picker has stored the number by the time it raises Done, one global for each kind; 0 or
    // less means there is nothing to apply.
    const int32_t number = isExpense() ? g事前登録No費用 : g事前登録No支払;
    if (number <= 0) return;
    templates::Target target;
    target.kind = mode_;
    target.recordNumber = vb::Val(fields_[0]->Text());
    target.recordKey = vb::Val(keys_[0]->text());
    // This is the line recordset of business_ itself, not a copy, so the template's lines land
    // among those being edited.
    target.lines = business_->Proxy().rstSub(0);
    target.methods = methods_;
    target.suppliers = suppliers_;
    // Null says that no payment method is chosen, which an ID of 0 would not tell apart from a
    // stored value.
    target.methodID = method_->listIndex() >= 0 ? vb::Variant(method_->itemData(method_->listIndex()))
                                                : vb::Variant::null();
    templates::Totals totals;
    QString notice;
    templates::sf登録データ利用2(target, number, totals, notice);
    if (!notice.isEmpty()) forms::msgBox(notice);
    if (totals.set) {
        set合計金額(totals.total);
        set件数(totals.count);
    } else {
        fields_[1]->Text(QString());
        fields_[2]->Text(QString());
    }
    // The template's lines were added beside the grid's recordset: moving it shows them all.
    if (target.lines && target.lines->recordCount() > 0) target.lines->moveFirst();
}

void frm取引::closePicker() {
    // Asking whether it is loaded keeps a picker that has closed itself from being unloaded a
    // second time.
    if (picker_ && picker_->isLoaded()) picker_->unload();
}

// ---- Header fields ------------------------------------------------------------------------------------

void frm取引::fieldGotFocus(int index) {
    if (Form状態() != 2 && Form状態() != 3) return;
    // Only the note, field 6, opens with Japanese input; the other fields start with it switched
    // off.
    fields_[index]->IMEMode(index == 6 ? lumeno::全角ひらがな : lumeno::オフ);
}

// In the template modes a number another template holds is told when the box is left.
void frm取引::fieldLostFocus(int index) {
    // Outside the template modes the number stays locked, so the search runs only where the
    // operator can type one. An empty box is not checked.
    if ((Form状態() == 2 || Form状態() == 3) && index == 0 && !fields_[0]->Text().isEmpty() &&
        !fields_[0]->Locked()) {
        const std::shared_ptr<ado::Recordset> numbers = business_->Proxy番号().rstSub(0);
        if (numbers && numbers->recordCount() > 0) {
            const int32_t typed = vb::CLng(vb::Val(fields_[0]->Text()));
            // A clone has its own position, so the walk does not move the current record of the
            // numbers' recordset.
            const std::shared_ptr<ado::Recordset> walk = numbers->clone();
            for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
                if (vb::CLng(dfNullToZero(walk->value(QStringLiteral("順番")))) != typed) continue;
                // The record's own row holds the same number and is no conflict, so the IDs
                // decide. This is a word of warning only; the text stays in the box and the save
                // can still answer that the number is taken.
                if (vb::CLng(dfNullToZero(walk->value(QStringLiteral("ID")))) != vb::CLng(currentID())) {
                    forms::msgBox(QStringLiteral("この番号は、すでに使用されています"));
                    return;
                }
                break;
            }
        }
    }
    fields_[index]->IMEMode(lumeno::オフ);
}

vb::Variant frm取引::methodByID(const vb::Variant& id) const {
    // Null and a missing ID both compare as 0. When no method matches, an empty Variant is
    // returned, which callers have to test for before reading columns from it.
    for (const vb::Variant& row : *methods_)
        if (vb::CDbl(dfNullToZero(row(kMethodID))) == vb::CDbl(dfNullToZero(id))) return row;
    return {};
}

// The header's payment method of a payment: the transfer-file button, the bill options, the fee
// accounts and the print choice follow it.
void frm取引::method_Click() {
    // Runs for a choice made by the operator only: with 設定中 set, the fields are being filled from
    // a stored record whose own fee accounts must stand.
    if (設定中 || !isPayment() || method_->listIndex() < 0) return;
    const QString failed = vb::trap(QStringLiteral("Combo1_Click "), [&] {
        if (methods_->count() == 0) {
            forms::msgBox(QStringLiteral("支払方法の登録がない"));
            return QString();
        }
        const vb::Variant row = methodByID(method_->itemData(method_->listIndex()));
        if (row.isEmpty()) return QString();
        // A transfer file can be asked for only with a method whose 全銀コード作成 is 1; Null counts as 0
        // and disables the button.
        toolbar_[2]->setEnabled(vb::CLng(dfNullToZero(row(k全銀コード作成))) == 1);
        billFrame_->setVisible(vb::CLng(dfNullToZero(row(k支払区分))) == 4);
        feeFrame_->show();
        // Replaces whatever stood in the three fee fields, typed values included, with the
        // accounts of the chosen method; a Null account becomes 0.
        for (int k = 0; k < 3; ++k) fields_[3 + k]->Text(vb::CStr(dfNullToZero(row(k手数料部門 + k))));
        int16_t first = 0;
        sfSelectListItem(print_, first);
        return QString();
    });
    if (!failed.isEmpty()) forms::msgBox(failed);
}

// ---- The grid ---------------------------------------------------------------------------------------------

vb::Variant frm取引::supplierByCode(const QString& code) {
    const QString key = code.trimmed();
    bool number = false;
    const int32_t n = key.toInt(&number);
    if (!number) return {};
    const vb::Variant row = supplierNumbers_.find(suppliers_, n);
    // The number finds the row, and the text must then match it exactly: "007" is read as 7, but a
    // stored 順番 of "7" is not "007", so no supplier is returned. Callers test the result with
    // isEmpty().
    return !row.isEmpty() && dfNullToStr(row(k順番)) == key ? row : vb::Variant();
}

bool frm取引::atLastLine() const {
    const std::shared_ptr<ado::Recordset>& lines = grid_->dataSource();
    // An empty grid counts as standing on its last line, so that Down can create the first one.
    if (!lines || lines->recordCount() == 0) return true;
    return grid_->currentIndex().row() == lines->recordCount() - 1;
}

// A blank line after the others, while the record is edited or added.
void frm取引::addLine() {
    if (Form状態() != 2 && Form状態() != 3) return;
    const std::shared_ptr<ado::Recordset> lines = grid_->dataSource();
    if (!lines) return;
    const QString failed = vb::trap(QStringLiteral("addLine "), [&] {
        // Numbered by the count and not by the highest number present: after three lines the new
        // one gets 4. headerKey_ ties the line to the record shown, whose key may still read as 0.
        const int32_t next = lines->recordCount() + 1;
        lines->addNew();
        lines->setValue(QStringLiteral("順番"), next);
        lines->setValue(headerKey_, vb::Val(keys_[0]->text()));
        lines->update();
        // Column 1, the code, is the first that can be edited, so typing can begin there.
        grid_->setCol(1);
        return QString();
    });
    if (!failed.isEmpty()) forms::msgBox(failed);
}

// Columns 1 to 6 are edited; the name and method columns are chosen in their lists.
void frm取引::beforeColEdit(int16_t column, int16_t& cancel) {
    if (column < 1 || column > 6) {
        cancel = 1;
        return;
    }
    const QString caption = grid_->column(column).caption;
    if (caption == kSupplierColumn || caption == kMethodColumn) cancel = 1;
}

void frm取引::beforeColUpdate(int16_t column, int16_t& cancel) {
    if (column < 1 || column > 6) {
        cancel = 1;
        return;
    }
    const QString failed = vb::trap(QStringLiteral("DataGrid1_BeforeColUpdate "), [&] {
        const std::shared_ptr<ado::Recordset>& lines = grid_->dataSource();
        // The grid holds the new text while the recordset still holds the old value. The sums
        // below therefore take the typed text as an argument and do not read the field.
        const QString typed = grid_->text();
        // Has to come before the size test, which would read a word as 0 and let it through.
        if (const QString refused = refusedNumber(grid_->column(column).dataField, typed);
            !refused.isEmpty()) {
            cancel = 1;
            warn(refused);
            return QString();
        }
        // The amount, and a payment's fee (a template's fifth column is its note).
        const bool amount = column == 3 || (column == 4 && isPayment());
        if (amount && !amountFits(typed)) {
            cancel = 1;
            warn(kAmountTooLong);
            return QString();
        }
        if (column == 1) {
            const vb::Variant row = supplierByCode(typed);
            if (!row.isEmpty()) {
                lines->setValue(QStringLiteral("取引先名"), row(k取引先名));
                lines->setValue(QStringLiteral("取引先ID"), row(k取引先ID));
            }
        } else if (column == 3) {
            sfRst取引明細合計(typed);
        } else if (column == 4 && isPayment()) {
            // A fee typed by hand changes only the net amount: 10,000 with a fee of 550 gives
            // 9,450. The total and the count do not depend on fees, so they are not refigured.
            lines->setValue(
                QStringLiteral("差引金額"),
                vb::Variant(storedAmount(lines->value(QStringLiteral("支払金額"))) - amountOfText(typed)));
        }
        return QString();
    });
    if (!failed.isEmpty()) forms::msgBox(failed);
}

// Counts and adds up the lines, then sets fee and net amount on the current one. The argument is
// an amount typed but not yet stored; without it the stored amounts are used, as after a change of
// supplier.
void frm取引::sfRst取引明細合計(const std::optional<QString>& typed) {
    const QString failed = vb::trap(QStringLiteral("sfRst取引明細合計 "), [&] {
        const std::shared_ptr<ado::Recordset> lines = business_->Proxy().rstSub(0);
        int32_t count = 0;
        vb::Currency total;
        const bool current = lines && lines->isOpen() && !lines->eof() && !lines->bof();
        if (!dfIsEmptyRst(vb::Variant(lines))) {
            // The edited line is found by its bookmark: the clone walks the rows unsorted, the grid
            // shows them sorted by code.
            const vb::Variant here = current ? lines->bookmark() : vb::Variant();
            const std::shared_ptr<ado::Recordset> walk = lines->clone();
            const int amountField = walk->fields().indexOf(QStringLiteral("支払金額"));
            for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
                ++count;
                const bool edited = typed && current && walk->bookmark().identical(here);
                // With stored amounts 1,000 and 2,000 and "2,500" typed on the second line, the
                // total becomes 3,500 and the count stays 2. Lines without an amount count as
                // lines and add 0.
                total += edited ? amountOfText(*typed) : storedAmount(walk->value(amountField));
            }
        }
        set合計金額(total);
        set件数(count);
        // Only payments have a fee and a net amount, and they are written to the current line, so
        // without one the work ends with the totals.
        if (!isPayment() || !current) return QString();
        const QString amount = typed ? *typed : dfNullToStr(lines->value(QStringLiteral("支払金額")));
        vb::Currency fee;
        // A blank amount, or no chosen method, gives a fee of 0. The supplier comes from the コード
        // already on the line, so a caller that changes the supplier must write the code first.
        if (!amount.trimmed().isEmpty() && method_->listIndex() >= 0) {
            const vb::Variant supplier = supplierByCode(dfNullToStr(lines->value(QStringLiteral("コード"))));
            fee = payables_fee::fee(methodByID(method_->itemData(method_->listIndex())), supplier,
                                    vb::Variant(amountOfText(amount)));
        }
        lines->setValue(QStringLiteral("手数料"), vb::Variant(fee));
        // An amount of 10,000 with a fee of 550 gives 9,450. A blank amount gives 0, and no fee is
        // taken from it.
        lines->setValue(
            QStringLiteral("差引金額"),
            vb::Variant(amount.trimmed().isEmpty() ? vb::Currency() : amountOfText(amount) - fee));
        return QString();
    });
    if (!failed.isEmpty()) forms::msgBox(failed);
}

// The floating lists stay over their cells; an attached history window follows the line's supplier.
void frm取引::明細セル追従() {
    const int column = grid_->col();
    if (column < 0) return;
    if (grid_->currentCellVisible()) {
        const QString caption = grid_->column(column).caption;
        if (caption == kSupplierColumn || caption == kMethodColumn) {
            forms::ComboBox* list = caption == kSupplierColumn ? supplierList_ : methodList_;
            // The list is moved over its cell but kept hidden; openList() shows it on a key or a
            // double click. The history is not followed while the cursor stands in these two
            // columns.
            placeList(list, 0);
            list->hide();
            return;
        }
    }
    if (!history_ || busy()) return;
    const std::shared_ptr<ado::Recordset>& lines = grid_->dataSource();
    if (!lines || lines->eof() || lines->bof()) return;
    const vb::Variant id = dfNullToZero(lines->value(QStringLiteral("取引先ID")));
    // 0 is a line without a supplier; the history then keeps the one it had.
    if (vb::CDbl(id) <= 0) return;
    history_->set取引先ID(id);
    history_->set取引先名(dfNullToStr(lines->value(QStringLiteral("コード"))) + QStringLiteral("  ") +
                          dfNullToStr(lines->value(QStringLiteral("取引先名"))));
}

void frm取引::placeList(forms::ComboBox* list, int extraTwips) {
    const int column = grid_->col();
    // Column and row positions come in twips and are converted, while the column width is already
    // in pixels; only the extra width has to be converted too. A row below 0, when none is
    // current, is taken as the first.
    const int left = grid_->x() + forms::twipsToPixels(grid_->columnLeft(column));
    const int top = grid_->y() + forms::twipsToPixels(grid_->rowTop(std::max(grid_->row(), 0)));
    const int width = grid_->columnWidth(column) + forms::twipsToPixels(extraTwips);
    list->setGeometry(left, top, width, list->sizeHint().height());
}

void frm取引::openList(forms::ComboBox* list, int extraTwips, bool dropDown) {
    if (!grid_->dataSource() || grid_->dataSource()->eof()) return;
    placeList(list, extraTwips);
    list->show();
    list->raise();
    // The list needs the focus, because its choice is written only when it loses it.
    sfFocus(list);
    const int found = list->findText(grid_->text());
    // Starting from the cell's present text means that leaving the list without choosing writes
    // the same name again.
    if (found >= 0) list->setListIndex(found);
    if (dropDown) list->showPopup();
    forms::doEvents();
}

void frm取引::gridKeyPress(int16_t&) {
    if (!grid_->currentCellVisible()) return;
    const QString caption = grid_->column(grid_->col()).caption;
    if (caption == kSupplierColumn) openList(supplierList_, 0, true);
    if (caption == kMethodColumn) openList(methodList_, 0, true);
}

void frm取引::gridDoubleClicked() {
    if (!grid_->currentCellVisible()) return;
    const QString caption = grid_->column(grid_->col()).caption;
    if (caption == u"コード") showCodeInformation();
    // A double click opens the supplier list 1500 twips wider than its column and closed, while a
    // key press opens it at column width and dropped down.
    if (caption == kSupplierColumn) openList(supplierList_, 1500, false);
    if (caption == kMethodColumn) openList(methodList_, 0, false);
}

// The supplier of the line's code: its name and ID on the line, and its address and bank in a box.
void frm取引::showCodeInformation() {
    const std::shared_ptr<ado::Recordset>& lines = grid_->dataSource();
    const vb::Variant row = supplierByCode(grid_->text());
    if (row.isEmpty() || !lines || lines->eof()) return;
    // The line is completed and saved before the box appears, so the name and ID stand whatever is
    // done next. An unknown code ends above without changing anything.
    lines->setValue(QStringLiteral("取引先名"), dfNullToTrimStr(row(k取引先名)));
    lines->setValue(QStringLiteral("取引先ID"), row(k取引先ID));
    lines->update();
    const QString bank = dfNullToStr(row(payables_fee::k銀行NO));
    const QString branch = dfNullToStr(row(payables_fee::k支店NO));
    QStringList bankFields, branchFields;
    // A bank or branch that is not found leaves its name empty; the codes are still shown.
    const QString bankName = sf銀行名検索(bank, bankFields) ? bankFields.value(0) : QString();
    const QString branchName = sf支店名検索(bank, branch, branchFields) ? branchFields.value(0) : QString();
    const QStringList parts = {
        dfNullToStr(row(23)),
        dfNullToStr(row(26)),
        dfNullToStr(row(27)),
        dfNullToStr(row(3)),
        bank,
        bankName,
        branch,
        branchName,
        vb::CLng(dfNullToZero(row(7))) == 1 ? QStringLiteral("普通") : QStringLiteral("当座"),
        dfNullToStr(row(8))};
    forms::msgBox(parts.join(u' '), forms::mb::OKOnly);
}

void frm取引::取引先名確定(bool commit) {
    const std::shared_ptr<ado::Recordset>& lines = grid_->dataSource();
    // Nothing is written when no entry is chosen, when the list is not showing, or when there is
    // no current line; the list is hidden in every case.
    if (commit && supplierList_->listIndex() >= 0 && supplierList_->isVisible() && lines && !lines->eof()) {
        const int32_t id = supplierList_->itemData(supplierList_->listIndex());
        lines->setValue(QStringLiteral("取引先ID"), id);
        lines->setValue(QStringLiteral("取引先名"), supplierList_->currentText());
        for (const vb::Variant& row : *suppliers_) {
            if (vb::CLng(dfNullToZero(row(k取引先ID))) != id) continue;
            // The code has to be on the line before the sums are refigured, because the fee is
            // looked up by it. The supplier is found by ID, since two suppliers may share a name.
            lines->setValue(QStringLiteral("コード"), row(k順番));
            sfRst取引明細合計();
            break;
        }
        lines->update();
    }
    supplierList_->hide();
}

void frm取引::支払方法確定(bool commit) {
    const std::shared_ptr<ado::Recordset>& lines = grid_->dataSource();
    // Lines without a 支払方法ID column have no method of their own and are left alone. No fee is
    // refigured, because fees follow the header's method and not the line's.
    if (commit && methodList_->listIndex() >= 0 && methodList_->isVisible() && lines && !lines->eof() &&
        lines->fields().indexOf(QStringLiteral("支払方法ID")) >= 0) {
        lines->setValue(QStringLiteral("支払方法ID"), methodList_->itemData(methodList_->listIndex()));
        lines->setValue(QStringLiteral("支払方法名称"), methodList_->currentText());
        lines->update();
    }
    methodList_->hide();
}
