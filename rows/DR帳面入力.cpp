/*
 * Builds and drives one ledger entry row: date, debit codes with their names, two amounts with
 * tax, description and balance. The constructor creates the controls, binds them to properties and
 * named methods, connects events and then adapts the layout. Values without an entry box live in
 * holder labels; setHolder changes them and holderChanged reports the property and updates the
 * marks. Positions are kept in twips in places_, so columns can be shifted by arithmetic when
 * departments or tax are switched off. A line marked as loaded from the books is locked through
 * setExisting.
 */
#include "rows/DR帳面入力.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>

#include "common/M安全なプロシージャ_Result.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/RowParts.h"
#include "rows/StickyNoteMenu.h"
#include "rows/TextCell.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

// Matches the balance label placed in buildParts: 10995 + 1215 = 12210.
constexpr float kBandRight = 12210;  // the right edge of the balance
// Parts placed at a top of 600 or more lie below this height and so outside the row, which is
// where the lists and the hidden holders are parked.
constexpr float kRowHeight = 555;

// The bound property of each value holder Label1(i); "" for none.
const char16_t* const kHolderNames[15] = {u"付箋",
                                          u"借方部門ID",
                                          u"借方主科目ID",
                                          u"借方副科目ID",
                                          u"借方税区分ID",
                                          u"借方税処理",
                                          u"借方端数計算",
                                          u"残高",
                                          u"既存データ",
                                          u"",
                                          u"",
                                          u"",
                                          u"",
                                          u"",
                                          u"借方事業区分"};
// Design captions of the hidden holders.
const char16_t* const kHolderCaptions[15] = {u"付箋",   u"部門ID",   u"主科目ID", u"副科目ID", u"税区分ID",
                                             u"税処理", u"端数計算", u"",         u"既存",     u"",
                                             u"",       u"",         u"",         u"",         u"事業区分"};

// The index is the Text1 number and also the position in cells_; entries are looked up by it and
// not by their place in the table.
struct CellPlace {
    int index;
    const char16_t* bound;  // nullptr: shown only
    const char* tag;
    float left, top, width, height;
};
// In the order the row creates them: the name boxes the keyboard reaches first, in field order.
const CellPlace kCells[] = {
    {6, u"借方税区分名", "-14", 5835, 0, 1095, 270},
    {8, u"借方税処理名", "-23", 5835, 260, 735, 270},
    {9, u"借方端数計算名", "-24", 6555, 260, 735, 270},
    {0, u"順番", "", 240, 360, 255, 180},
    {1, nullptr, "", 2835, 0, 255, 270},
    {2, nullptr, "", 2835, 260, 255, 270},
    {3, u"借方部門名", "", 3075, 260, 735, 270},
    {4, u"借方主科目名", "", 4275, 0, 1575, 270},
    {5, u"借方副科目名", "", 4275, 260, 1575, 270},
    {7, u"借方税率", "", 6915, 0, 375, 270},
    {19, nullptr, "", 7275, 260, 255, 270},
    {10, nullptr, "", 7650, 310, 150, 200},
    {18, nullptr, "", 8730, 310, 150, 200},
};

// Holds no left or top, because all lists are parked at the same spot, 0 and 600.
struct ListPlace {
    int index;
    const char* tag;
    float width;
};
const ListPlace kLists[] = {{0, "-12.5", 1695},  {1, "-13.5", 2055}, {3, "-14.5", 1455}, {2, "-22.5", 2055},
                            {12, "-22.6", 1335}, {4, "-23.5", 1095}, {5, "-24.5", 1095}};

}  // namespace

// The relay is created here so that the base class and relay_ share one object.
DR帳面入力::DR帳面入力(QWidget* parent) : DR帳面入力(std::make_shared<CEvent帳面入力>(), parent) {}

// Defined where StickyNoteMenu is a complete type, which the unique_ptr in menu_ needs to delete
// it.
DR帳面入力::~DR帳面入力() = default;

DR帳面入力::DR帳面入力(const std::shared_ptr<CEvent帳面入力>& relay, QWidget* parent)
    : EditableRow(relay, Refresh, parent), relay_(relay) {
    setAutoFillBackground(true);
    // Has to run first: the bindings and connections that follow work on the controls it stores,
    // and Control_Set振替伝票 on the placements it records.
    buildParts();
    bindProperties();
    addHostProperties();
    addMethods();
    connectParts();
    // Type 2 is the starting value until the host sets its own; it also gives the first entry box
    // tab index 0.
    伝票タイプ(2);
    Form状態(vb::Variant(int16_t(2)));
    lowerSetFlags();
    // An empty string means success. A failure is shown to the operator, and construction goes on.
    const QString failure = Control_Set振替伝票();
    if (!failure.isEmpty())
        forms::msgBox(failure + u" | "_qs +
                          dfSemCreate(u"UserControl_Initialize "_qs, -1,
                                      u"Control_Set振替伝票無部門 の呼び出しでエラー"_qs, QString()),
                      forms::mb::OKOnly);
    sfInitCombo();
    setFixedSize(forms::twipsToPixels(kBandRight), forms::twipsToPixels(kRowHeight));
}

QMenu* DR帳面入力::mnuMyPopup() const { return menu_->mnuMyPopup(); }

// An unknown part yields a shared blank placement, so the caller always gets a valid reference.
// The reference to a known part points into places_ and should not be kept while parts are being
// added.
const forms::TwipsPlacement& DR帳面入力::placement(const QWidget* part) const {
    static const forms::TwipsPlacement none;
    const auto it = places_.constFind(part);
    return it == places_.constEnd() ? none : *it;
}

void DR帳面入力::place(QWidget* part, float left, float top, float width, float height) {
    places_.insert(part, forms::TwipsPlacement(part, left, top, width, height));
}

// ---- Parts -----------------------------------------------------------------------------------

lumeno::SuperTB* DR帳面入力::makeBox(int index, const QString& tag, float left, float top, float width) {
    // Boxes 3 and 8 hold amounts and 4 and 9 the tax belonging to them; 0, 1, 2 and 10 hold plain
    // numbers.
    const bool amount = index == 3 || index == 8;
    const bool tax = index == 4 || index == 9;
    auto* box = own(new lumeno::SuperTB(this), u"SuperTB1"_qs, int16_t(index), tag);
    forms::PropertyBag design = rowparts::inputBoxDesign(this);
    // Written before ReadProperties, which takes the design over as a whole; the settings after
    // that call override single values of it.
    design.write(u"ZeroToNull"_qs, vb::Variant(tax));
    box->ReadProperties(design);
    box->Caption(QString());
    box->CaptionWidth(0);
    box->CaptionHeight(0);
    // Two-decimal companies type their amounts with decimals, as on the slip lines.
    if (amount)
        box->FieldType(gDRドル表示 ? lumeno::カンマ付浮動小数点型 : lumeno::カンマ付数値);
    else
        box->FieldType(tax && gDRドル表示 ? lumeno::浮動小数点型 : lumeno::数値);
    box->Alignment(amount || tax ? 1 : 2);
    if (amount || tax) box->setAmountDigits(lumeno::kAmountDigits);
    box->UpDownOrRightLeft(0);
    box->Appearance(0);
    box->BackColor(rowparts::kWindow);
    box->ChangeColorOk(true);
    // Box 0 gets tab index 0 and the others their number plus one, so box 3 gets 4. 伝票タイプ and
    // Control_Set振替伝票 may later give 0 to box 1.
    box->setTabIndex(int16_t(index == 0 ? 0 : index + 1));
    box->Text1()->setContextMenuPolicy(Qt::NoContextMenu);
    if (index == 4) box->Locked(true);
    place(box, left, top, width, 270);
    // Stored under the control number, so the array has gaps: buildParts makes boxes 0 to 4 and 8
    // to 10.
    boxes_[size_t(index)] = box;
    return box;
}

void DR帳面入力::buildParts() {
    shape_ = new QFrame(this);
    rowparts::setPartColors(this, shape_, std::nullopt, QColor(Qt::red));
    // Hidden until setExisting marks the line as loaded.
    shape_->hide();
    place(shape_, 0, 0, 135, 495);
    // The keyboard fields and their lists in the order of the field table, which is the order the
    // row's controls are walked in.
    date_ = own(new sorvik::ControlHizuke(this), u"ControlHizuke1"_qs, -1, u"11"_qs);
    // Sets the defaults first, so the calls below are not overwritten by them.
    date_->InitProperties();
    date_->Caption(QString());
    date_->CaptionHeight(0);
    date_->ChangeColorOk(true);
    // The whole date and its weekday take the column, in era years (era list 300 high, then year,
    // month, day and weekday: 2705 twips) as in western ones; the today button would be cut off.
    date_->Kyou(false);
    date_->Reki(gDR帳面入力暦);
    place(date_, 120, 0, 2715, 300);
    auto list = [this](int index) {
        // Searches the table by control number, so the order in which lists are created is set by
        // the calls below and not by kLists.
        for (const ListPlace& l : kLists) {
            if (l.index != index) continue;
            lists_[size_t(index)] =
                own(rowparts::hiddenList(this), u"Combo1"_qs, int16_t(index), QString::fromLatin1(l.tag));
            place(lists_[size_t(index)], 0, 600, l.width, 300);
        }
    };
    auto cell = [this](int index) {
        for (const CellPlace& c : kCells) {
            if (c.index != index) continue;
            auto* box = own(new TextCell(this), u"Text1"_qs, int16_t(index), QString::fromLatin1(c.tag));
            box->setReadOnly(true);
            box->setContextMenuPolicy(Qt::NoContextMenu);
            // Routes mouse presses on the cell through eventFilter, which opens the sticky-note
            // menu; the cell's own context menu is switched off above.
            box->installEventFilter(this);
            place(box, c.left, c.top, c.width, c.height);
            cells_[size_t(index)] = box;
        }
    };
    // The calls from here on fix the order in which the children are created, so moving one
    // changes the order the controls are walked in.
    makeBox(0, u"12"_qs, 3075, 0, 735);
    list(0);
    makeBox(1, u"13"_qs, 3795, 0, 495);
    list(1);
    cell(6);
    list(3);
    makeBox(3, u"15"_qs, 7395, 0, 1095);
    makeBox(8, u"16"_qs, 8475, 0, 1095);
    makeBox(10, u"17"_qs, 9555, 0, 495);
    description_ = own(new pallumo::MultiLineTB(this), u"MLTB摘要"_qs, -1, u"18"_qs);
    description_->InitProperties();
    description_->Appearance(0);
    description_->ChangeColorOk(true);
    description_->setMaxLength(255);  // the characters 摘要 holds
    place(description_, 9555, 0, 1455, 525);
    makeBox(2, u"22"_qs, 3795, 255, 495);
    list(2);
    list(12);
    cell(8);
    list(4);
    cell(9);
    list(5);
    makeBox(4, u"-25"_qs, 7635, 255, 855);
    makeBox(9, u"-28"_qs, 8715, 255, 855);
    for (int i : {0, 1, 2, 3, 4, 5, 7, 19, 10, 18}) cell(i);
    cells_[0]->setText(u"No"_qs);
    cells_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reached with the mouse only, not with Tab.
    cells_[0]->setFocusPolicy(Qt::ClickFocus);
    for (int i : {1, 2, 7, 19}) cells_[size_t(i)]->setAlignment(Qt::AlignCenter);
    // Cells 1 and 2 are the two note marks, red and blue, that holderChanged passes to
    // showStickyNote.
    rowparts::setPartColors(this, cells_[1], QColor(Qt::red));
    rowparts::setPartColors(this, cells_[2], QColor(Qt::blue));
    rowparts::setPartColors(this, cells_[19], QColor(Qt::black), QColor(Qt::white));
    // The "(" marks stand inside the left edge of the tax boxes; they let a long tax show through.
    for (int i : {10, 18}) {
        rowparts::setPartColors(this, cells_[size_t(i)], std::nullopt, QColor(Qt::transparent));
        cells_[size_t(i)]->setText(u"("_qs);
        cells_[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        // Shown by holderChanged once the tax treatment is 3.
        cells_[size_t(i)]->hide();
        // Keeps the mark above the tax box it overlaps: cell 10 starts at 7650, 15 twips inside
        // box 4, which starts at 7635.
        cells_[size_t(i)]->raise();
    }
    // Numbers 9 to 13 have no holder. Only number 7, the balance, is a visible label; the others
    // just store a value.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 14}) {
        forms::Label* holder = i == 7 ? rowparts::borderedLabel(this, 1) : rowparts::hiddenLabel(this);
        holders_[size_t(i)] = own(holder, u"Label1"_qs, int16_t(i), {});
        // Set directly and not through setHolder, so no property change is reported during
        // construction. A caption such as 既存 reads as 0 with Val, so a fresh row does not count as
        // loaded.
        holder->setText(QString::fromUtf16(kHolderCaptions[i]));
        if (i == 7)
            place(holder, 10995, 120, 1215, 255);
        else
            place(holder, 0, 600 + 15 * i, 735, 255);
    }
    menu_ = std::make_unique<StickyNoteMenu>(this, [this](const QString& value) { noteChosen(value); });
}

// ---- Properties ------------------------------------------------------------------------------

void DR帳面入力::bindProperties() {
    // With zero set, an empty value is stored as "0". Only 付箋 asks for this here; the tax category
    // does the same in its own setter.
    auto holder = [this](int i, bool zero) {
        addBound(
            QString::fromUtf16(kHolderNames[i]), [this, i] { return holders_[size_t(i)]->text(); },
            [this, i, zero](const QString& v) { setHolder(i, zero && v.isEmpty() ? u"0"_qs : v); });
    };
    auto cell = [this](const char16_t* name, int i) {
        addBound(
            QString::fromUtf16(name), [this, i] { return cells_[size_t(i)]->text(); },
            [this, i](const QString& v) { cells_[size_t(i)]->setText(v); });
    };
    auto box = [this](const char16_t* name, int i) {
        // Boxes 0 to 2 hold codes and are set through setCode; amounts and taxes go straight into
        // their box.
        const bool code = i <= 2;
        addBound(
            QString::fromUtf16(name), [this, i] { return boxes_[size_t(i)]->Text(); },
            [this, i, code](const QString& v) {
                if (code)
                    setCode(i, v);
                else
                    boxes_[size_t(i)]->Text(v);
            });
    };
    // Bound to setExisting and not to a plain holder, because the value also decides the lock and
    // the red strip.
    addBound(
        u"既存データ"_qs, [this] { return holders_[8]->text(); },
        [this](const QString& v) { setExisting(v); });
    cell(u"順番", 0);
    holder(0, true);
    holder(1, false);
    box(u"借方部門の順番", 0);
    cell(u"借方部門名", 3);
    holder(2, false);
    box(u"借方主科目の順番", 1);
    cell(u"借方主科目名", 4);
    holder(3, false);
    box(u"借方副科目のコード", 2);
    cell(u"借方副科目名", 5);
    // A shown record brings its own tax category, which this row did not choose.
    addBound(
        QString::fromUtf16(kHolderNames[4]), [this] { return holders_[4]->text(); },
        [this](const QString& v) {
            categoryByHand_ = false;
            setHolder(4, v.isEmpty() ? u"0"_qs : v);
        });
    cell(u"借方税区分名", 6);
    cell(u"借方税率", 7);
    holder(5, false);
    cell(u"借方税処理名", 8);
    holder(6, false);
    cell(u"借方端数計算名", 9);
    box(u"借方入力金額", 3);
    box(u"借方税金額", 4);
    holder(14, false);
    box(u"貸方入力金額", 8);
    box(u"貸方税金額", 9);
    addBound(
        u"摘要"_qs, [this] { return description_->Text(); },
        [this](const QString& v) { description_->Text(v); });
    holder(7, false);
    // Passes a Variant in both directions instead of text, so the host works with a date and the
    // control's text form stays inside the two 日付 methods.
    addProperty(
        u"日付"_qs, [this](const Args&) { return 日付(); },
        [this](const vb::Variant& value, const Args&) { 日付(value); });
}

void DR帳面入力::addHostProperties() {
    // The slot points at a member of this row, so the property reads and writes the member without
    // a method of its own.
    auto text = [this](const QString& name, QString* slot) {
        addProperty(
            name, [slot](const Args&) { return vb::Variant(*slot); },
            [slot](const vb::Variant& value, const Args&) { *slot = vb::CStr(value); });
    };
    // CInt raises an overflow error for values outside 16 bits, in which case the slot keeps its
    // old value.
    auto integer = [this](const QString& name, int16_t* slot) {
        addProperty(
            name, [slot](const Args&) { return vb::Variant(*slot); },
            [slot](const vb::Variant& value, const Args&) { *slot = vb::CInt(value); });
    };
    // Goes through the setter, since the calendar of the date control has to change along with
    // reki_.
    addProperty(
        u"暦"_qs, [this](const Args&) { return vb::Variant(reki_); },
        [this](const vb::Variant& value, const Args&) { 暦(vb::CInt(value)); });
    addProperty(
        u"開始日"_qs, [this](const Args&) { return startDate_; },
        [this](const vb::Variant& value, const Args&) { startDate_ = vb::CDate(value); });
    text(u"端数計算名"_qs, &roundingName_);
    integer(u"端数計算"_qs, &rounding_);
    text(u"税処理名"_qs, &treatmentName_);
    integer(u"税処理"_qs, &treatment_);
    // Goes through the setter because the type also changes the tab order or locks boxes.
    addProperty(
        u"伝票タイプ"_qs, [this](const Args&) { return vb::Variant(slipType_); },
        [this](const vb::Variant& value, const Args&) { 伝票タイプ(vb::CInt(value)); });
    addProperty(
        u"現金の副科目"_qs, [this](const Args&) { return vb::Variant(cashHasSubAccounts_); },
        [this](const vb::Variant& value, const Args&) { cashHasSubAccounts_ = vb::CBool(value); });
    addProperty(
        u"現金の順番"_qs, [this](const Args&) { return vb::Variant(cashOrder_); },
        [this](const vb::Variant& value, const Args&) { cashOrder_ = vb::CLng(value); });
    addProperty(
        u"設定部門順番"_qs, [this](const Args&) { return vb::Variant(presetDepartment_); },
        [this](const vb::Variant& value, const Args&) { presetDepartment_ = vb::CLng(value); });
    addProperty(
        u"frmTarget"_qs, [this](const Args&) { return frmTarget_; },
        [this](const vb::Variant& value, const Args&) { frmTarget_ = value; });
    addProperty(
        u"JustLostFocus"_qs, [this](const Args&) { return vb::Variant(justLostFocus_); },
        [this](const vb::Variant& value, const Args&) { justLostFocus_ = vb::CBool(value); });
}

// The operations the host reaches by name.
void DR帳面入力::addMethods() {
    auto result = [this](const QString& name, std::function<QString(Args&)> call) {
        addMethod(name, [call = std::move(call)](Args& args) { return vb::Variant(call(args)); });
    };
    // For methods that hand a value back through their last argument. The value is copied out,
    // changed by the call and written back to the same position: with two arguments the slot is
    // number 1, and argument 0 stays an input. Without arguments the value is dropped.
    auto byRef = [this](const QString& name, std::function<QString(Args&, vb::Variant&)> call) {
        addMethod(name, [call = std::move(call)](Args& args) {
            const size_t at = args.empty() ? 0 : args.size() - 1;
            vb::Variant retVal = args.empty() ? vb::Variant() : args[at];
            const QString answer = call(args, retVal);
            if (!args.empty()) args[at] = retVal;
            return vb::Variant(answer);
        });
    };
    byRef(u"sfInspect_SuperTB1借方"_qs, [this](Args&, vb::Variant& r) { return sfInspect_SuperTB1借方(r); });
    byRef(u"sfInspect_SuperTB1貸方"_qs, [this](Args&, vb::Variant& r) { return sfInspect_SuperTB1貸方(r); });
    byRef(u"sfInspect_スクロール"_qs,
          [this](Args& a, vb::Variant& r) { return sfInspect_スクロール(vb::CStr(argument(a, 0)), r); });
    // This call and the next are accepted by name but do nothing; the empty string they return is
    // the answer that means no failure.
    result(u"sfSetRstCombo"_qs, [](Args&) { return QString(); });
    result(u"sfInit主たる科目"_qs, [](Args&) { return QString(); });
    result(u"sfInitCombo"_qs, [this](Args&) { return sfInitCombo(); });
    result(u"sfLocked"_qs, [this](Args& a) { return sfLocked(vb::CBool(argument(a, 0))); });
    result(u"sfSuperTBLocked"_qs, [this](Args&) { return sfSuperTBLocked(); });
    result(u"sfSet白紙"_qs, [this](Args&) { return sfSet白紙(); });
    result(u"sfUndo"_qs, [this](Args&) { return sfUndo(); });
    result(u"sfSetFocus"_qs, [this](Args& a) { return sfSetFocus(argument(a, 0)); });
    result(u"sfGotFocusByNo"_qs, [this](Args&) { return sfGotFocusByNo(); });
    result(u"sfLostFocusALL"_qs, [this](Args&) { return sfLostFocusALL(); });
    result(u"sfRefresh"_qs, [this](Args&) {
        sfRefresh();
        return QString();
    });
    result(u"dfSetFocusHizuke"_qs, [this](Args&) {
        dfSetFocusHizuke();
        return QString();
    });
    // The three methods share one signature, so a table of member pointers is enough. The lambda
    // copies the pointer, because the table is gone when addMethods returns.
    const std::pair<const char16_t*, QString (DR帳面入力::*)(int32_t, const QString&)> pickers[] = {
        {u"sfSet部門の順番", &DR帳面入力::sfSet部門の順番},
        {u"sfSet主科目の順番", &DR帳面入力::sfSet主科目の順番},
        {u"sfSet副科目のコード", &DR帳面入力::sfSet副科目のコード}};
    for (const auto& [name, member] : pickers) {
        result(QString::fromUtf16(name), [this, member](Args& a) {
            return (this->*member)(vb::CLng(argument(a, 0)), vb::CStr(argument(a, 1)));
        });
    }
    result(u"sfSet摘要文"_qs, [this](Args& a) { return sfSet摘要文(vb::CStr(argument(a, 0))); });
}

void DR帳面入力::暦(int16_t reki) {
    reki_ = reki;
    date_->Reki(reki);
}

// The era list holds the eras of the dates shown so far: the default date is shown for a moment, so
// that its era is listed and chosen.
void DR帳面入力::blankDate() {
    // In the western calendar there is no era to choose, so the date is only blanked.
    if (date_->Reki() != sorvik::西暦) {
        // Without a configured start date, or with one that is not positive, today is used.
        const double start = gDR帳面入力開始日.isEmpty() ? 0 : vb::CDbl(gDR帳面入力開始日);
        const double day = start > 0 ? start : std::floor(vb::Today());
        date_->MyDate(vb::qDateFromSerial(day).toString(u"yyyy/MM/dd"_qs));
    }
    // Must come last, as it removes the date that was shown only for its era.
    date_->Set白紙();
}

vb::Variant DR帳面入力::日付() const {
    const QString shown = date_->MyDate();
    // An empty date control answers with the configured start date, so the host does not get an
    // empty text.
    return shown.isEmpty() ? gDR帳面入力開始日 : vb::CDate(vb::Variant(shown));
}

void DR帳面入力::日付(const vb::Variant& value) {
    // A value that is no date is ignored and the shown date stays.
    if (!vb::IsDate(value)) return;
    const vb::Variant date = vb::CDate(value);
    // Serial 0 counts as no date; it would otherwise be shown as 1899/12/30.
    if (date.asDateSerial() == 0) return;
    date_->MyDate(vb::qDateFromSerial(date.asDateSerial()).toString(u"yyyy/MM/dd"_qs));
}

void DR帳面入力::伝票タイプ(int16_t type) {
    slipType_ = type;
    if (type == 2 || type == 3) {
        // Entry starts at the department box, or at the main account box when departments are not
        // in use.
        boxes_[gDR部門設定 ? 0 : 1]->setTabIndex(0);
    } else if (type == 1) {
        // Type 1 locks and disables the main account and the debit amount, so the operator cannot
        // type there.
        for (int b : {1, 3}) {
            boxes_[size_t(b)]->Locked(true);
            boxes_[size_t(b)]->Enabled(false);
        }
    }
}

// ---- Layout ----------------------------------------------------------------------------------

QString DR帳面入力::Control_Set振替伝票() {
    return vb::trap(u"Control_Set振替伝票 "_qs, [this]() -> QString {
        // Returns a reference into places_, so setLeft and setWidth change the stored placement.
        // Each part used here must already have been placed, because operator[] would insert a
        // blank entry for an unknown one.
        auto at = [this](QWidget* part) -> forms::TwipsPlacement& { return places_[part]; };
        if (!gDR部門設定) {
            boxes_[0]->setTag(QString());
            boxes_[0]->Enabled(false);
            boxes_[0]->hide();
            cells_[3]->hide();
            boxes_[1]->setTabIndex(0);
            // The main account box takes the department box's left edge, 3075 instead of 3795.
            // This has to happen before the name cells are moved, as they read the new edge.
            at(boxes_[1]).setLeft(at(boxes_[0]).left());
            at(boxes_[2]).setLeft(at(cells_[3]).left());
            // Gives 3075 + 495 - 10 = 3560, so the cell overlaps its box by 10 twips.
            at(cells_[4]).setLeft(at(boxes_[1]).left() + at(boxes_[1]).width() - 10);
            at(cells_[5]).setLeft(at(boxes_[2]).left() + at(boxes_[2]).width() - 10);
            // The name cells gain the 735 twips of the department box: 1575 becomes 2310, which
            // ends them at 5870, close to their former end of 5850.
            for (int i : {4, 5})
                at(cells_[size_t(i)]).setWidth(at(cells_[size_t(i)]).width() + at(boxes_[0]).width());
        }
        if (gDR免税) {
            // The tax columns leave the line; amounts, description number and description move left
            // into their place, the description keeping its right edge.
            const float shift = at(boxes_[3]).left() - at(cells_[6]).left();
            for (int i : {6, 7, 8, 9, 10, 18, 19}) cells_[size_t(i)]->hide();
            boxes_[4]->hide();
            boxes_[9]->hide();
            // Taken before the move, because the loop changes the left edge it is computed from.
            const float right = at(description_).left() + at(description_).width();
            for (QWidget* part : {static_cast<QWidget*>(boxes_[3]), static_cast<QWidget*>(boxes_[8]),
                                  static_cast<QWidget*>(boxes_[10]), static_cast<QWidget*>(description_)})
                at(part).setLeft(at(part).left() - shift);
            // The description now starts at 9555 - 1560 = 7995 and still ends at 11010, so its
            // width grows from 1455 to 3015.
            at(description_).setWidth(right - at(description_).left());
        }
        return {};
    });
}

// ---- Value holders and the line's marks ----------------------------------------------------------

void DR帳面入力::setHolder(int index, const QString& value) {
    // An unchanged value stops here, so it triggers neither a report to the host nor a redraw of
    // the marks.
    if (setCaption(holders_[size_t(index)], value)) holderChanged(index);
}

void DR帳面入力::holderChanged(int index) {
    const QString name = QString::fromUtf16(kHolderNames[index]);
    // Holders with an empty name in kHolderNames are not bound to a property and report nothing.
    if (!name.isEmpty()) propertyChanged(name);
    const QString caption = holders_[size_t(index)]->text();
    switch (index) {
        case 0:
            rowparts::showStickyNote(caption, cells_[1], cells_[2]);
            break;
        case 5:
            // Both marks follow the debit tax treatment. The test on gDR免税 is needed because
            // Control_Set振替伝票 has hidden the marks for good, and a new value would bring them
            // back.
            cells_[10]->setVisible(caption == u"3" && !gDR免税);
            cells_[18]->setVisible(caption == u"3" && !gDR免税);
            break;
        case 14:
            // Without a letter for the code the cell keeps what it shows.
            if (const auto letter = rowparts::businessKindLetter(caption)) cells_[19]->setText(*letter);
            break;
        default:
            break;
    }
}

// A line loaded from the books ("1") is locked whole and marked red; any other line is unlocked.
void DR帳面入力::setExisting(const QString& value) {
    setHolder(8, value);
    const bool loaded = vb::Val(value) == 1;
    shape_->setVisible(loaded);
    // The strip reaches to 135 and the date control starts at 120, so it must lie on top to be
    // seen whole.
    if (loaded) shape_->raise();
    // Calls the base version by name, so the row's own sfLocked is not run from here.
    EditableRow::sfLocked(loaded);
}

bool DR帳面入力::loadedLine() const { return vb::Val(holders_[8]->text()) == 1; }

void DR帳面入力::noteChosen(const QString& value) {
    // The menu can be opened on a locked row, but a choice made there is dropped.
    if (!rowLocked_) setHolder(0, value);
}

void DR帳面入力::showNoteMenu(QWidget* control) { menu_->show(control, QCursor::pos()); }

// ---- Row-level events --------------------------------------------------------------------------

void DR帳面入力::keyPressEvent(QKeyEvent* event) {
    // Only Shift by itself counts; with a further modifier the key goes to the base class.
    if (event->modifiers() == Qt::ShiftModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // The row does not move by itself: gate receives the name of the wanted move.
        gate(event->key() == Qt::Key_Up ? u"上に行移動"_qs : u"下に行移動"_qs);
        event->accept();
        return;
    }
    EditableRow::keyPressEvent(event);
}

void DR帳面入力::mousePressEvent(QMouseEvent* event) {
    // The host is told of the click before the base class handles it.
    relay_->EventUserControlClick実行();
    EditableRow::mousePressEvent(event);
}

// A right button on a name box opens the sticky-note menu; Space in an open department or account
// list asks the host for its search.
bool DR帳面入力::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (forms::TextBox* cell : cells_) {
            // cells_ has empty places, as no cell has a number from 11 to 17, so the pointer is
            // tested first.
            if (cell && watched == cell) {
                showNoteMenu(cell);
                // Returning true ends the event here, so the cell itself does not see the right
                // button.
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        for (int i : {0, 1, 2}) {
            // While a list is open its popup view receives the keys and not the combo box, so the
            // view is what has to be compared.
            if (watched != static_cast<QObject*>(lists_[size_t(i)]->view())) continue;
            // The popup is closed before the key is passed on, so it is not left open over the
            // host's search.
            lists_[size_t(i)]->hidePopup();
            // 32 is the character code of the space, passed on as if it had been typed in the
            // closed list.
            int16_t space = 32;
            listKeyPress(i, space);
            return true;
        }
    }
    return EditableRow::eventFilter(watched, event);
}

// Tab moves nothing inside the line.
bool DR帳面入力::focusNextPrevChild(bool) { return true; }
