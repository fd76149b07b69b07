/*
 * Edits one line of a journal slip with a debit and a credit side, both served by the same methods
 * through a table of indexes. A code typed in a box is looked up in shared collections, whose
 * entries fill the name cells and hidden holders, and then the side's tax is worked out. Codes
 * loaded through the bound properties raise a flag first, so the change handlers leave them as
 * given. A key that leaves a box normally passes the checks of both sides before the cursor moves.
 * The parts must be built before they are bound or laid out.
 */
#include "rows/DR仕訳明細部門別.h"

#include <QApplication>
#include <QFrame>

#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/AccountKeys.h"
#include "rows/RowParts.h"
#include "rows/TextCell.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFu;

const QString kBanner = QString(40, u'=') + QStringLiteral("   この行は削除しました   ") + QString(40, u'=');
// The bound property each holder reports ("" for 仕訳区切, which is never reported).
const char16_t* const kHolderNames[17] = {u"付箋",
                                          u"借方部門ID",
                                          u"借方主科目ID",
                                          u"借方副科目ID",
                                          u"借方税区分ID",
                                          u"借方税処理",
                                          u"借方端数計算",
                                          u"貸方部門ID",
                                          u"貸方主科目ID",
                                          u"貸方副科目ID",
                                          u"貸方税区分ID",
                                          u"貸方税処理",
                                          u"貸方端数計算",
                                          u"削除",
                                          u"借方事業区分",
                                          u"貸方事業区分",
                                          u""};
// Indexed by box number: 0 to 4 are the debit boxes and 5 to 9 their credit twins, so a credit box
// is its debit twin plus 5. Box 10, the description number, has no name here because it is not
// bound.
const char16_t* const kBoxNames[10] = {
    u"借方部門の順番", u"借方主科目の順番", u"借方副科目のコード", u"借方入力金額", u"借方税金額",
    u"貸方部門の順番", u"貸方主科目の順番", u"貸方副科目のコード", u"貸方入力金額", u"貸方税金額"};

// Positions and sizes are in twips. A cell with a null or empty tag cannot be reached by number,
// since sfSetFocus skips empty tags.
struct Cell {
    int index;
    const char16_t* bound;  // nullptr: a derived cell
    const char* tag;
    float left, top, width, height;
};
// Debit cells 3 to 10 have their credit twins at index plus 8, so 6 pairs with 14; the marks 19
// and 20 pair with each other. Cells 1 and 2 show the sticky note, and 10 and 18 hold an opening
// bracket.
const Cell kCells[] = {
    {0, u"順番", "", 80, 130, 255, 180},
    {1, nullptr, nullptr, 360, 0, 255, 270},
    {2, nullptr, nullptr, 360, 260, 255, 270},
    {3, u"借方部門名", nullptr, 600, 260, 735, 270},
    {4, u"借方主科目名", nullptr, 1800, 0, 1575, 270},
    {5, u"借方副科目名", nullptr, 1800, 260, 1575, 270},
    {6, u"借方税区分名", "-13", 3360, 0, 1095, 270},
    {7, u"借方税率", nullptr, 4440, 0, 375, 270},
    {8, u"借方税処理名", "-23", 3360, 260, 735, 270},
    {9, u"借方端数計算名", "-24", 4080, 260, 735, 270},
    {10, nullptr, nullptr, 5040, 310, 150, 200},
    {11, u"貸方部門名", nullptr, 5880, 260, 735, 270},
    {12, u"貸方主科目名", nullptr, 7080, 0, 1575, 270},
    {13, u"貸方副科目名", nullptr, 7080, 260, 1575, 270},
    {14, u"貸方税区分名", "-18", 8640, 0, 1095, 270},
    {15, u"貸方税率", nullptr, 9720, 0, 375, 270},
    {16, u"貸方税処理名", "-28", 8640, 260, 735, 270},
    {17, u"貸方端数計算名", "-28.2", 9360, 260, 735, 270},
    {18, nullptr, nullptr, 10320, 310, 150, 200},
    {19, nullptr, nullptr, 4800, 260, 255, 270},
    {20, nullptr, nullptr, 10080, 260, 255, 270},
};
// These tags are the numbers sfSetFocus matches to show a picker. Picker i uses entry i here and
// in the width table below, so the two must keep the same order and length.
const char* const kPickerTags[14] = {"-11.5", "-12.5", "-22.5", "-14",   "-23.5", "-24.5", "-16.5",
                                     "-17.5", "-27.5", "-18.1", "-28.1", "-28.3", "-22.6", "-27.6"};
const float kPickerWidths[14] = {1215, 2055, 2055, 2535, 1335, 855,  1215,
                                 2055, 2055, 2535, 1335, 855,  1335, 1335};

// The leading number of a text, 0 when there is none.
double valueOf(const QString& text) { return vb::Val(text); }

QString element(const vb::Variant& entry, int i) { return vb::CStr(entry(i)); }

}  // namespace

// An empty code counts as 0, so a key joined from several codes still has a part in its place. The
// lookups and inspectSide must build keys through this same method, or they would search for
// different texts.
QString DR仕訳明細部門別::codeKey(const QString& code) {
    return accountkeys::format0000(code.isEmpty() ? u"0"_qs : code);
}

// Takes 0 for debit and 1 for credit, and no other value. The initialisers are positional, so they
// must follow the order of the fields in Side. Each row gives the box, holder and cell numbers of
// the side, then its columns in the collection entries, its first key box and the slip type on
// which it is the cash side.
const DR仕訳明細部門別::Side& DR仕訳明細部門別::side(int which) {
    static const Side sides[2] = {
        {QStringLiteral("借方"), 0, 1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 14, 3, 4, 5, 6, 7, 8, 9, 19, 5, 7, 1, 1},
        {QStringLiteral("貸方"),
         5,
         6,
         7,
         8,
         9,
         7,
         8,
         9,
         10,
         11,
         12,
         15,
         11,
         12,
         13,
         14,
         15,
         16,
         17,
         20,
         8,
         10,
         6,
         2},
    };
    return sides[which];
}

DR仕訳明細部門別::DR仕訳明細部門別(QWidget* parent)
    : DR仕訳明細部門別(std::make_shared<CEvent仕訳明細>(), parent) {}

// The order of the calls matters: binding connects signals of boxes and cells that buildParts
// creates, and startUp moves and fills those parts. The row is 570 twips high, so the holders and
// pickers placed at 720 lie below its visible area.
DR仕訳明細部門別::DR仕訳明細部門別(const std::shared_ptr<CEvent仕訳明細>& relay, QWidget* parent)
    : EditableRow(relay, Scroll | Locked | Refresh, parent), relay_(relay) {
    setAutoFillBackground(true);
    buildParts();
    bindProperties();
    connectPickers();
    startUp();
    setFixedSize(forms::twipsToPixels(15135), forms::twipsToPixels(570));
}

// A part that was never placed gets a shared default placement instead of adding an entry to the
// map, so asking about a foreign widget changes nothing.
const forms::TwipsPlacement& DR仕訳明細部門別::placement(const QWidget* part) const {
    static const forms::TwipsPlacement none;
    const auto it = places_.constFind(part);
    return it == places_.constEnd() ? none : *it;
}

void DR仕訳明細部門別::place(QWidget* part, float left, float top, float width, float height) {
    places_.insert(part, forms::TwipsPlacement(part, left, top, width, height));
}

// Moves relative to the current placement, in twips, so repeated shifts add up. The part must have
// been placed before, because the lookup would otherwise create an empty record for it.
void DR仕訳明細部門別::shift(QWidget* part, float dLeft, float dWidth) {
    forms::TwipsPlacement& p = places_[part];
    p.move(p.left() + dLeft, p.top(), p.width() + dWidth, p.height());
}

// The index decides the kind of box: 3 and 8 are the amounts, 4 and 9 the taxes, and the rest hold
// codes or the description number. startUp sets the field type of the four amount and tax boxes
// again according to the dollar setting.
lumeno::SuperTB* DR仕訳明細部門別::makeBox(int index, const QString& tag, float left, float top,
                                           float width) {
    const bool amount = index == 3 || index == 4 || index == 8 || index == 9;
    // Amounts to the right, codes and the description number centred.
    const int16_t alignment = amount ? 1 : 2;
    // The tax and description-number boxes show zero as empty, a design setting.
    auto* box = own(new lumeno::SuperTB(this), u"SuperTB1"_qs, int16_t(index), tag);
    forms::PropertyBag design = rowparts::inputBoxDesign(this);
    design.write(u"ZeroToNull"_qs, vb::Variant(index == 4 || index == 9 || index == 10));
    box->ReadProperties(design);
    box->Caption(QString());
    box->CaptionWidth(0);
    box->CaptionHeight(0);
    box->FieldType(amount ? lumeno::カンマ付数値 : lumeno::数値);
    if (amount) box->setAmountDigits(lumeno::kAmountDigits);
    box->Alignment(alignment);
    box->Appearance(0);
    box->BackColor(rowparts::kWindow);
    box->ChangeColorOk(true);
    // The debit tax starts locked. Moving down from the amount unlocks it when the treatment is 1,
    // in boxOut.
    if (index == 4) box->Locked(true);
    place(box, left, top, width, 270);
    boxes_[size_t(index)] = box;
    return box;
}

void DR仕訳明細部門別::buildParts() {
    auto* shape = new QFrame(this);
    shape->setFrameShape(QFrame::Box);
    shape_ = shape;
    place(shape_, 0, 0, 375, 525);
    // In the order of the field table, which is the order the row's controls are walked in.
    makeBox(0, u"11"_qs, 600, 0, 735);
    makeBox(1, u"12"_qs, 1320, 0, 495);
    makeBox(3, u"15"_qs, 4800, 0, 1095);
    makeBox(5, u"16"_qs, 5880, 0, 735);
    makeBox(6, u"17"_qs, 6600, 0, 495);
    makeBox(8, u"18.5"_qs, 10080, 0, 1095);
    makeBox(10, u"18.6"_qs, 11160, 0, 495);
    description_ = own(new pallumo::MultiLineTB(this), u"MLTB摘要"_qs, -1, u"18.7"_qs);
    description_->InitProperties();
    description_->Appearance(0);
    description_->ChangeColorOk(true);
    description_->IMEMode(4);
    description_->setMaxLength(255);  // the characters 摘要 holds
    // Shares its top left corner with box 10 and is created after it, so it lies in front and
    // hides the number box. boxGotFocus and boxLostFocus change that stacking while box 10 is in
    // use.
    place(description_, 11160, 0, 2415, 525);
    makeBox(2, u"22"_qs, 1320, 260, 495);
    makeBox(4, u"-25"_qs, 5040, 260, 855);
    makeBox(7, u"27"_qs, 6600, 260, 495);
    makeBox(9, u"-28.4"_qs, 10320, 260, 855);
    for (const Cell& c : kCells) {
        auto* cell = own(new TextCell(this), u"Text1"_qs, int16_t(c.index),
                         c.tag ? QString::fromLatin1(c.tag) : QString());
        place(cell, c.left, c.top, c.width, c.height);
        // A name longer than its cell shows its beginning, the part that tells names apart. Writing a
        // text puts the caret at its end, even when the text stays the same.
        connect(cell, &QLineEdit::cursorPositionChanged, cell, [cell] {
            // home() emits the signal again, but at position 0 a further call changes nothing, so
            // it ends there. A cell that has the focus keeps its caret where the user put it.
            if (!cell->hasFocus()) cell->home(false);
        });
        cells_[size_t(c.index)] = cell;
    }
    for (int i : {1, 2, 7, 15, 19, 20}) cells_[size_t(i)]->setAlignment(Qt::AlignCenter);
    rowparts::setPartColors(this, cells_[1], QColor(Qt::red));
    rowparts::setPartColors(this, cells_[2], QColor(Qt::blue));
    for (int i : {19, 20}) rowparts::setPartColors(this, cells_[size_t(i)], std::nullopt, QColor(Qt::white));
    // These brackets stay hidden until the side's treatment holder becomes 3, when holderChanged
    // shows them beside the tax box.
    for (int i : {10, 18}) {
        cells_[size_t(i)]->setText(u"("_qs);
        QFont bold = cells_[size_t(i)]->font();
        bold.setBold(true);
        cells_[size_t(i)]->setFont(bold);
        cells_[size_t(i)]->hide();
    }
    cells_[0]->setText(u"No"_qs);
    for (int i = 0; i < 14; ++i) {
        pickers_[size_t(i)] =
            own(rowparts::hiddenList(this), u"Combo1"_qs, int16_t(i), QString::fromLatin1(kPickerTags[i]));
        place(pickers_[size_t(i)], 0, 720, kPickerWidths[i], 300);
    }
    for (int i = 0; i < 17; ++i) {
        // The design caption is the field's name, so the first value bound counts as a change.
        holders_[size_t(i)] = own(rowparts::hiddenLabel(this), u"Label1"_qs, int16_t(i), {});
        // The name table is empty for holder 16, so its caption is spelled out here.
        holders_[size_t(i)]->setText(i == 16 ? u"仕訳区切"_qs : QString::fromUtf16(kHolderNames[i]));
        place(holders_[size_t(i)], 0, 720, 735, 270);
    }
    banner_ = own(new forms::TextBox(this), u"txt削除文"_qs, -1, {});
    banner_->setText(kBanner);
    banner_->setReadOnly(true);
    banner_->setFrame(false);
    rowparts::setPartColors(this, banner_, QColor(Qt::red));
    banner_->hide();
    place(banner_, 1560, 120, 9255, 180);
    rule_ = new QFrame(this);
    rule_->setFrameShape(QFrame::HLine);
    rule_->hide();
    place(rule_, 0, 540, 13560, 15);
}

// Three small binders cover the kinds of parts. Cells take their text directly, holders go through
// setHolder so that the marks depending on them follow, and code boxes go through setCode so that
// loading a code does not look up and overwrite the other loaded fields.
void DR仕訳明細部門別::bindProperties() {
    auto cell = [this](const QString& name, int i, bool zero) {
        addBound(
            name, [this, i] { return cells_[size_t(i)]->text(); },
            [this, i, zero](const QString& v) {
                cells_[size_t(i)]->setText(v);
                // Where zero is asked for, an empty value is stored as 0, so the tax rate read
                // back later is a number and not an empty text.
                if (zero && cells_[size_t(i)]->text().isEmpty()) cells_[size_t(i)]->setText(u"0"_qs);
            });
    };
    auto holder = [this](int i, bool zero) {
        addBound(
            QString::fromUtf16(kHolderNames[i]), [this, i] { return holders_[size_t(i)]->text(); },
            [this, i, zero](const QString& v) {
                setHolder(i, v);
                if (zero && holders_[size_t(i)]->text().isEmpty()) setHolder(i, u"0"_qs);
            });
    };
    auto box = [this](int i) {
        // Only code boxes have a set flag. Amounts and taxes are written straight to the box, so
        // their change handler does run on loading; sideTax then stops at its key test unless a
        // key was pressed before.
        const bool code = i != 3 && i != 4 && i != 8 && i != 9;
        addBound(
            QString::fromUtf16(kBoxNames[i]), [this, i] { return boxes_[size_t(i)]->Text(); },
            [this, i, code](const QString& v) {
                if (code)
                    setCode(i, v);
                else
                    boxes_[size_t(i)]->Text(v);
            });
    };
    cell(u"順番"_qs, 0, false);
    holder(0, true);
    for (int which : {0, 1}) {
        const Side& s = side(which);
        holder(s.departmentID, false);
        box(s.department);
        cell(s.name + u"部門名"_qs, s.departmentName, false);
        holder(s.mainID, false);
        box(s.mainAccount);
        cell(s.name + u"主科目名"_qs, s.mainName, false);
        holder(s.subID, false);
        box(s.subAccount);
        cell(s.name + u"副科目名"_qs, s.subName, false);
        holder(s.categoryID, true);
        cell(s.name + u"税区分名"_qs, s.categoryName, false);
        cell(s.name + u"税率"_qs, s.rate, true);
        holder(s.treatment, false);
        cell(s.name + u"税処理名"_qs, s.treatmentName, false);
        holder(s.rounding, false);
        cell(s.name + u"端数計算名"_qs, s.roundingName, false);
        box(s.amount);
        box(s.tax);
        holder(s.kind, false);
    }
    addBound(
        u"摘要"_qs, [this] { return description_->Text(); },
        [this](const QString& v) { description_->Text(v); });
    // 削除 and 仕訳区切 decide their display from the value as given, before trimming.
    addProperty(
        u"削除"_qs, [this](const Args&) { return vb::Variant(holders_[13]->text()); },
        [this](const vb::Variant& value, const Args&) {
            const QString given = vb::CStr(value);
            setHolder(13, given.trimmed());
            // setHolder may already have switched the banner from the trimmed text. This line
            // comes after it and has the last word: a value of 1 with a space around it is stored
            // as 1 but leaves the banner hidden.
            banner_->setVisible(given == u"1");
            if (given == u"1") banner_->raise();
        });
    addProperty(
        u"仕訳区切"_qs, [this](const Args&) { return vb::Variant(holders_[16]->text()); },
        [this](const vb::Variant& value, const Args&) {
            const QString given = vb::CStr(value);
            // Written without setHolder, since this holder has no name to report and no mark that
            // depends on it.
            holders_[16]->setText(given.trimmed());
            if (given == u"1") {
                // The rule is made to end at the right edge of the description as it lies now,
                // because the tax-exempt and wide-amount layouts move or widen that part after it
                // is built.
                const forms::TwipsPlacement& d = places_[description_];
                places_[rule_].move(0, 540, d.left() + d.width(), 15);
            }
            rule_->setVisible(given == u"1");
        });
    for (const Cell& c : kCells) {
        if (!c.bound) continue;
        const QString name = QString::fromUtf16(c.bound);
        cells_[size_t(c.index)]->Change.connect([this, name] { propertyChanged(name); });
    }
    description_->Change.connect([this] { propertyChanged(u"摘要"_qs); });
    // The description is typed in hiragana; leaving it turns the input method off again.
    description_->GotFocus.connect([this] {
        description_->IMEMode(lumeno::全角ひらがな);
        // Box 10 goes behind the description while the text is typed, or it would cover its
        // beginning.
        boxes_[10]->lower();
    });
    description_->LostFocus.connect([this] {
        if (isEditing()) description_->Locked(holders_[13]->text() == u"1");
        description_->IMEMode(lumeno::オフ);
        description_->BackColor(kWhite);
    });
    description_->Out.connect([this](int16_t& keyCode, int16_t& shift) { descriptionOut(keyCode, shift); });
    for (int i = 0; i < 11; ++i) {
        boxes_[size_t(i)]->Change.connect([this, i] { boxChanged(i); });
        boxes_[size_t(i)]->KeyDown.connect([this, i](int16_t& keyCode, int16_t&) { boxKeyDown(i, keyCode); });
        boxes_[size_t(i)]->GotFocus.connect([this, i] { boxGotFocus(i); });
        // A click and leaving a box unlock it, except on a deleted line.
        auto lockByDeletion = [this, i] {
            if (isEditing()) boxes_[size_t(i)]->Locked(holders_[13]->text() == u"1");
        };
        boxes_[size_t(i)]->Click.connect(lockByDeletion);
        boxes_[size_t(i)]->Out.connect(
            [this, i](int16_t& keyCode, int16_t& shift) { boxOut(i, keyCode, shift); });
        boxes_[size_t(i)]->LostFocus.connect([this, i, lockByDeletion] {
            lockByDeletion();
            boxLostFocus(i);
        });
        boxes_[size_t(i)]->Enzan.connect([this, i](int16_t& keyAscii) { boxPlus(i, keyAscii); });
    }
    addProperty(
        u"日付"_qs, [this](const Args&) { return date_; },
        [this](const vb::Variant& value, const Args&) { 日付(value); });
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
}

// Relies on all parts being built. The lists are filled after the layout, and wideAmounts comes
// last because it adds its shifts to whatever layout the settings have produced.
void DR仕訳明細部門別::startUp() {
    cells_[0]->setText(QString());
    cells_[0]->setFocusPolicy(Qt::NoFocus);
    boxes_[0]->setTabIndex(0);
    for (int i : {3, 4, 8, 9})
        boxes_[size_t(i)]->FieldType(gDRドル表示 ? lumeno::カンマ付浮動小数点型 : lumeno::カンマ付数値);
    // The names and the rates a side's account or tax category gives: never typed (a typed rate is no
    // number the tax can be computed from).
    for (int i : {6, 7, 8, 9, 14, 15, 16, 17}) cells_[size_t(i)]->setReadOnly(true);
    lowerSetFlags();
    const QString failure = Control_Set振替伝票();
    // A layout failure is only reported; the row still fills its lists and stays usable with the
    // placements reached so far.
    if (!failure.isEmpty())
        forms::msgBox(failure + u" | "_qs +
                          dfSemCreate(u"UserControl_Initialize "_qs, -1,
                                      u"Control_Set振替伝票無部門 の呼び出しでエラー"_qs, QString()),
                      forms::mb::OKOnly);
    sfInitCombo();
    if (gDR多桁モード) wideAmounts();
}

// Adapts the built layout to two settings and returns an empty text when all went well. Without
// departments the account boxes move into the freed space; for a tax-exempt business the tax parts
// are hidden and the rest closes up to the left. Both may apply, in this order.
QString DR仕訳明細部門別::Control_Set振替伝票() {
    return vb::trap(u"Control_Set振替伝票 "_qs, [this]() -> QString {
        auto at = [this](QWidget* part) -> forms::TwipsPlacement& { return places_[part]; };
        if (!gDR部門設定) {
            for (int b : {0, 5}) {
                // Clearing the tag keeps sfSetFocus from matching a box that is hidden.
                boxes_[size_t(b)]->setTag(QString());
                boxes_[size_t(b)]->Enabled(false);
                boxes_[size_t(b)]->hide();
            }
            cells_[3]->hide();
            cells_[11]->hide();
            boxes_[1]->setTabIndex(0);
            entryBox_ = 1;
            // In each tuple code is the department box and sub the main account box, with the
            // sub-account box right after it. The two name cells and the department name cell
            // follow.
            for (const auto& [code, sub, nameCell, subNameCell, deptName] :
                 {std::tuple{0, 1, 4, 5, 3}, std::tuple{5, 6, 12, 13, 11}}) {
                QWidget* department = boxes_[size_t(code)];
                QWidget* main = boxes_[size_t(sub)];
                QWidget* subBox = boxes_[size_t(sub + 1)];
                at(main).setLeft(at(department).left());
                at(subBox).setLeft(at(cells_[size_t(deptName)]).left());
                // Uses the new left of the main box, so it must come after the moves above. On the
                // debit side the box goes from 1320 to 600, the name cell starts at 600 + 495 - 10
                // = 1085, and its width grows from 1575 to 1575 + 735 = 2310.
                at(cells_[size_t(nameCell)]).setLeft(at(main).width() + at(main).left() - 10);
                at(cells_[size_t(subNameCell)]).setLeft(at(subBox).width() + at(subBox).left() - 10);
                for (int n : {nameCell, subNameCell})
                    at(cells_[size_t(n)]).setWidth(at(cells_[size_t(n)]).width() + at(department).width());
            }
        }
        if (gDR免税) {
            // The width one side loses with its tax columns: 1095 + 375 = 1470. Parts behind the
            // debit tax columns move left by 1470, and those behind the credit columns as well by
            // 2940.
            const int16_t d = vb::CInt(vb::Variant(double(at(cells_[6]).width() + at(cells_[15]).width())));
            const int16_t twice = vb::CInt(vb::Variant(int32_t(d) * 2));
            for (int i : {6, 7, 8, 9, 10, 19, 14, 15, 16, 17, 18, 20}) cells_[size_t(i)]->hide();
            boxes_[4]->hide();
            boxes_[9]->hide();
            at(boxes_[3]).setLeft(at(cells_[6]).left());
            shift(boxes_[5], -d);
            shift(cells_[11], -d);
            shift(boxes_[6], -d);
            // Aligned with the account box above it, which has just been shifted, so this line
            // must stay after that shift. The credit name cells below follow the same pattern.
            at(boxes_[7]).setLeft(at(boxes_[6]).left());
            shift(cells_[12], -d);
            at(cells_[13]).setLeft(at(cells_[12]).left());
            shift(boxes_[8], -twice);
            shift(boxes_[10], -twice);
            shift(description_, -twice);
            // The description takes up the freed space: with departments it starts at 11160 - 2940
            // = 8220 and is 2 * 2415 = 4830 wide, ending at 13050.
            at(description_).setWidth(2 * at(description_).width());
        }
        return {};
    });
}

// Widens both amount columns by 500 twips. The credit side moves right by 500 to make room for the
// debit column, and the description by 1000 to make room for both. The credit amount goes from
// 10080 to 10580 and from 1095 to 1595 wide, so it ends at 12175, next to the description at
// 12160.
void DR仕訳明細部門別::wideAmounts() {
    shift(description_, 1000);
    shift(boxes_[10], 1000);
    shift(boxes_[8], 0, 500);
    shift(boxes_[9], 0, 500);
    shift(boxes_[8], 500);
    shift(boxes_[9], 500);
    for (int i : {20, 15, 17, 14, 16, 12, 13}) shift(cells_[size_t(i)], 500);
    for (int i : {6, 7, 5}) shift(boxes_[size_t(i)], 500);
    shift(cells_[11], 500);
    shift(boxes_[3], 0, 500);
    shift(boxes_[4], 0, 500);
}

// Fills the lists whose contents do not depend on the line. Debit and credit pickers of a pair get
// the same items. Account lists are not filled here; boxGotFocus calls fillAccountList when an
// account box is entered.
QString DR仕訳明細部門別::sfInitCombo() {
    return vb::trap(u"sfInitCombo "_qs, [this]() -> QString {
        auto fill = [this](std::initializer_list<int> pickers, const QStringList& texts) {
            for (int p : pickers) {
                pickers_[size_t(p)]->clearItems();
                for (int i = 0; i < texts.size(); ++i) {
                    const int at = pickers_[size_t(p)]->addListItem(texts[i]);
                    // The stored value is the position counted from 1, and the order of the texts
                    // therefore carries meaning: 税別入力 becomes 1 and 税込自動 becomes 3, the values the
                    // treatment holders are compared with elsewhere.
                    pickers_[size_t(p)]->setItemData(at, i + 1);
                }
            }
        };
        auto fromCollection = [this](std::initializer_list<int> pickers, const vb::CollectionPtr& col,
                                     int text, int data) {
            for (int p : pickers) {
                forms::ComboBox* list = pickers_[size_t(p)];
                list->clearItems();
                // A collection that was not loaded leaves the list empty rather than failing.
                // Items are counted from 1.
                if (!col) continue;
                for (int i = 1; i <= col->count(); ++i) {
                    const vb::Variant entry = col->item(i);
                    list->setItemData(list->addListItem(element(entry, text)), vb::CLng(entry(data)));
                }
                if (list->listCount() > 0) list->setListIndex(0);
            }
        };
        if (gDR部門設定) fromCollection({0, 6}, gDRCol部門, 3, 0);
        fromCollection({3, 9}, gDRCol税区分, 2, 0);
        fill({4, 10}, {u"税別入力"_qs, u"税別自動"_qs, u"税込自動"_qs});
        fill({5, 11}, {u"切捨"_qs, u"四捨五入"_qs, u"切上"_qs});
        fill({12, 13},
             {u"未確定"_qs, u"卸売業"_qs, u"小売業"_qs, u"製造業等"_qs, u"その他"_qs, u"サービス業等"_qs});
        return {};
    });
}

// ---- Header properties ----------------------------------------------------------------------

void DR仕訳明細部門別::日付(const vb::Variant& value) {
    // A value that is no date is ignored and the former date stays. The date is used when an
    // account is looked up, so changing it does not touch a rate already shown in the line.
    if (vb::IsDate(value)) date_ = vb::CDate(value);
}

void DR仕訳明細部門別::伝票タイプ(int16_t type) {
    slipType_ = type;
    if (type < 1 || type > 3) return;
    // On a receipt slip (1) the debit side is cash and on a payment slip (2) the credit side. That
    // side's account and amount are disabled, because the account is given and amountChanged
    // copies the amount from the other side.
    if (type == 1 || type == 2) {
        for (int b : type == 1 ? std::array{1, 3} : std::array{6, 8}) {
            boxes_[size_t(b)]->Locked(true);
            boxes_[size_t(b)]->Enabled(false);
        }
    }
    // The first box that can be typed in: on a receipt slip the credit department 5, or the credit
    // account 6 without departments; on the other types the debit department 0 or the debit
    // account 1.
    const int first = type == 1 ? (gDR部門設定 ? 5 : 6) : (gDR部門設定 ? 0 : 1);
    boxes_[size_t(first)]->setTabIndex(0);
    // Entering the line reaches that box first; a box just disabled gives the focus up to it.
    entryBox_ = first;
    // The focus is taken only from a disabled widget inside this row, so setting the type never
    // pulls the cursor away from another part of the window.
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && !focused->isEnabled()) boxes_[size_t(first)]->Text1()->setFocus();
}

// ---- Set flags and holders ------------------------------------------------------------------

bool& DR仕訳明細部門別::setFlag(int box) {
    // Maps the six code boxes to the flag slots. Boxes 3 and 4 are amounts and have no slot, and
    // the table ends at 7, so only 0 to 2 and 5 to 7 may be passed.
    static constexpr int slot[8] = {0, 1, 2, -1, -1, 3, 4, 5};
    return setFlags_[size_t(slot[box])];
}

// A flag is otherwise lowered only by the Change it waits for. If a write brought no Change, the
// flag would stay up and swallow the next code the user types.
void DR仕訳明細部門別::lowerSetFlags() { setFlags_.fill(false); }

// The flag must go up before the text is written, since the Change handler looks at it first to
// tell a loaded code from a typed one.
void DR仕訳明細部門別::setCode(int box, const QString& value) {
    setFlag(box) = true;
    boxes_[size_t(box)]->Text(value);
}

void DR仕訳明細部門別::setHolder(int index, const QString& value) {
    if (setCaption(holders_[size_t(index)], value)) holderChanged(index);
}

// Reports the bound property, then updates what the row shows for it: the sticky note, the bracket
// for treatment 3, the deletion banner or the business kind letter. The other holders have no
// display of their own.
void DR仕訳明細部門別::holderChanged(int index) {
    if (index != 16) propertyChanged(QString::fromUtf16(kHolderNames[index]));
    const QString caption = holders_[size_t(index)]->text();
    switch (index) {
        case 0:
            rowparts::showStickyNote(caption, cells_[1], cells_[2]);
            break;
        case 5:
        case 11:
            cells_[index == 5 ? 10 : 18]->setVisible(caption == u"3");
            break;
        case 13:
            banner_->setVisible(caption == u"1");
            break;
        case 14:
        case 15:
            // When the value has no letter, the cell keeps its text; clearAccount empties the mark
            // itself for that reason.
            if (const auto letter = rowparts::businessKindLetter(caption))
                cells_[index == 14 ? 19 : 20]->setText(*letter);
            break;
        default:
            break;
    }
}

// Records the box first, even when the row is not being edited, so that sfGotFocusByNo can repeat
// this step later. Some boxes cannot be used on the current slip or treatment; those pass the
// focus on and return early, and the box that receives it does the remaining work.
void DR仕訳明細部門別::boxGotFocus(int index) {
    lastFocus_ = int16_t(index);
    if (index != 10) description_->raise();
    if (!isEditing()) return;
    // Codes and amounts are typed without the input method; the credit tax box keeps its mode.
    if (index != 9) boxes_[size_t(index)]->IMEMode(lumeno::オフ);
    if (index == 3) boxes_[4]->BackColor(kWhite);
    // The tax can be typed only under 税別入力; otherwise the focus goes back to the side's amount.
    if ((index == 4 || index == 9) && holders_[index == 4 ? 5 : 11]->text() != u"1") {
        boxes_[size_t(index - 1)]->setFocus();
        return;
    }
    // The credit amount of a payment slip is the cash side's: the focus goes on.
    if (index == 8 && slipType_ == 2) {
        // Goes to the next box that still needs input: the cash sub-account if cash has any, else
        // the credit department, else the description number.
        focusBox(cashHasSubAccounts_ ? 7 : gDR部門設定 ? 5 : 10);
        return;
    }
    if (index == 1 || index == 2 || index == 6 || index == 7) fillAccountList(index);
    // In front of the description only while the cursor is in it: a line shown again with this box
    // last used (another current line, the slip saved) shows its description.
    if (index == 10 && boxes_[10]->Text1()->hasFocus()) boxes_[10]->raise();
    if (holders_[13]->text() == u"1") boxes_[size_t(index)]->Locked(true);
    // From here on a change in the box comes from the user, so flags left over from loading must
    // not suppress the lookup.
    lowerSetFlags();
}

void DR仕訳明細部門別::boxLostFocus(int index) {
    try {
        // Box 10 also counts as credit. sfSetFocus uses this to decide which side a debit number
        // is meant for.
        lastSide_ = index >= 5 ? 1 : 0;
        auto total = [this](int which) {
            const Side& s = side(which);
            relay_->Event合計計算実行(s.name, boxes_[size_t(s.amount)]->Text(), boxes_[size_t(s.tax)]->Text(),
                                      cells_[size_t(s.treatmentName)]->text());
        };
        if (index == 3 || index == 4) {
            total(0);
            // On a payment slip the credit amount was copied from the debit side without being
            // entered, so its total has to be announced here too. The receipt slip does the same
            // the other way round below.
            if (slipType_ == 2) total(1);
        } else if (index == 8 || index == 9) {
            total(1);
            if (slipType_ == 1) total(0);
        } else if (index == 10) {
            if (!boxes_[10]->Text().isEmpty()) {
                // The number is only a shortcut to a description. It is sent out first and then
                // cleared, so leaving the box again does not select the same text twice.
                relay_->Event摘要直接選択実行(boxes_[10]->Text());
                boxes_[10]->Text(QString());
            }
            boxes_[10]->lower();
        }
        boxes_[size_t(index)]->IMEMode(lumeno::オフ);
        boxes_[size_t(index)]->BackColor(kWhite);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

// In an amount box the other side's amount is copied. In any other box the value is requested from
// the line above through the relay, and the cursor then moves on as if the right arrow had been
// pressed. A locked box takes neither.
void DR仕訳明細部門別::boxPlus(int index, int16_t& keyAscii) {
    lumeno::SuperTB* box = boxes_[size_t(index)];
    if (box->Locked()) return;
    int16_t right = 39, noShift = 0;
    if (index == 3 || index == 8) {
        box->Text(boxes_[size_t(index == 3 ? 8 : 3)]->Text());
        if (index == 8) boxOut(index, right, noShift);
        return;
    }
    keyAscii = 0;
    relay_->上からコピーのフィールド = int16_t(index);
    // Emptied before the event, so that an answer left from an earlier request is not taken for a
    // new one. The handler must have stored its answer by the time the event call returns.
    relay_->上からコピーの戻り値.clear();
    // A sub-account code means something only together with its main account, so the code of the
    // box before it is sent along.
    if (index == 2 || index == 7) relay_->今の主科目の順番 = boxes_[size_t(index - 1)]->Text();
    relay_->Event上からコピー実行();
    const QString answer = relay_->上からコピーの戻り値;
    if (answer.isEmpty()) return;
    // The answer for the number box is text and is appended to the description; the number box
    // itself stays as it is.
    if (index == 10)
        description_->Text(description_->Text() + answer);
    else
        box->Text(answer);
    boxOut(index, right, noShift);
}

void DR仕訳明細部門別::boxKeyDown(int index, int16_t& keyCode) {
    if (boxes_[size_t(index)]->Locked()) {
        keyCode = 0;
        return;
    }
    // Remembers which box the key went to. sideTax computes only after a key in an account or
    // amount box, which keeps loaded taxes from being recalculated.
    keyIndex_ = int16_t(index);
    // 46 is Delete and 32 the space bar. Deleting counts as typing, so the flags go down and the
    // emptied code is handled like any other change.
    if (keyCode == 46) lowerSetFlags();
    if (keyCode == 32) {
        keyCode = 0;
        boxSpace(index);
    }
}

// ---- Change of a code or amount box -----------------------------------------------------------

void DR仕訳明細部門別::boxChanged(int index) {
    try {
        if (index == 10) return;
        const Side& s = side(index < 5 ? 0 : 1);
        // The position within the side: 0 department, 1 main account, 2 sub-account, 3 amount, 4
        // tax. Box 8 gives 8 - 5 = 3, the credit amount.
        const int at = index - (index < 5 ? 0 : 5);
        if (at == 0)
            departmentChanged(s);
        else if (at == 1)
            mainAccountChanged(s);
        else if (at == 2)
            subAccountChanged(s);
        else
            amountChanged(s, at == 3);
    } catch (const vb::Error& e) {
        forms::msgBox(dfSemCreate(u"SuperTB1_Change in DR "_qs, e.number(), e.description(), QString()),
                      forms::mb::OKOnly);
    }
}

void DR仕訳明細部門別::departmentChanged(const Side& s) {
    if (!gDR部門設定) return;
    bool& flag = setFlag(s.department);
    // A loaded code uses up its flag and ends here: no lookup, and no report back of a value that
    // has just been set.
    if (flag) {
        flag = false;
        return;
    }
    vb::Variant entry;
    const bool found = dfGetCollectionItem(gDRCol部門, boxes_[size_t(s.department)]->Text(), entry);
    // An unknown code empties the ID and the name but stays in the box. namesNoDepartment
    // recognises a wrong code by exactly this state.
    setHolder(s.departmentID, found ? element(entry, 1) : QString());
    cells_[size_t(s.departmentName)]->setText(found ? element(entry, 2) : QString());
    propertyChanged(QString::fromUtf16(kBoxNames[s.department]));
    // Accounts are looked up per department, so the old account no longer fits. It is kept on the
    // cash side, where the slip type gives it, and while the account's own set flag is up, as its
    // code was then loaded and not typed.
    if (slipType_ == s.cashSlip || setFlag(s.mainAccount)) return;
    clearAccount(s, true);
}

// Emptying the main account box raises its Change, which calls this again with withCode false.
// That form is meant for the account's own handler, which must not erase the code being typed.
void DR仕訳明細部門別::clearAccount(const Side& s, bool withCode) {
    if (withCode) boxes_[size_t(s.mainAccount)]->Text(QString());
    cells_[size_t(s.mainName)]->setText(QString());
    setHolder(s.mainID, QString());
    setHolder(s.subID, QString());
    boxes_[size_t(s.subAccount)]->Text(QString());
    cells_[size_t(s.subName)]->setText(QString());
    setHolder(s.categoryID, QString());
    cells_[size_t(s.categoryName)]->setText(QString());
    cells_[size_t(s.rate)]->setText(QString());
    setHolder(s.treatment, QString());
    cells_[size_t(s.treatmentName)]->setText(QString());
    setHolder(s.rounding, QString());
    cells_[size_t(s.roundingName)]->setText(QString());
    setHolder(s.kind, QString());
    cells_[size_t(s.mark)]->setText(QString());
}

void DR仕訳明細部門別::mainAccountChanged(const Side& s) {
    bool& flag = setFlag(s.mainAccount);
    if (flag) {
        flag = false;
        return;
    }
    clearAccount(s, false);
    const bool byDepartment = !holders_[size_t(s.departmentID)]->text().isEmpty() && gDR部門設定;
    const QString code = boxes_[size_t(s.mainAccount)]->Text();
    // With departments the key joins both codes as one number: department 12 and account 305 give
    // 12 * 10000 + 305 = 120305. The ID holder decides, not the box, so an unknown department
    // falls back to the plain account code.
    const QString key =
        byDepartment
            ? QString::number(qint64(valueOf(boxes_[size_t(s.department)]->Text()) * 10000 + valueOf(code)))
            : code;
    vb::Variant entry;
    if (dfGetCollectionItem(gDRCol主科目, key, entry)) {
        cells_[size_t(s.mainName)]->setText(element(entry, 2));
        setHolder(s.mainID, element(entry, 0));
        // The debit side reads its tax category, the category's name and its rate from columns 5
        // to 7 and the credit side from 8 to 10. Treatment and rounding follow in 11 to 14 and are
        // common to both.
        setHolder(s.categoryID, element(entry, s.mainCategory));
        cells_[size_t(s.categoryName)]->setText(element(entry, s.mainCategory + 1));
        cells_[size_t(s.rate)]->setText(rateInForce(entry(s.mainCategory + 2), entry(s.mainCategory + 1)));
        setHolder(s.treatment, element(entry, 11));
        cells_[size_t(s.treatmentName)]->setText(element(entry, 12));
        setHolder(s.rounding, element(entry, 13));
        cells_[size_t(s.roundingName)]->setText(element(entry, 14));
        setHolder(s.kind, element(entry, byDepartment ? 18 : 16));
        setHolder(s.subID, QString());
        boxes_[size_t(s.subAccount)]->Text(QString());
        cells_[size_t(s.subName)]->setText(QString());
        // Clearing the sub-account may have run sideTax and used up the key, and a picked account
        // has no key at all. Setting it here makes the calculation below go ahead.
        keyIndex_ = s.firstKey;
        sideTax(s);
    }
    propertyChanged(QString::fromUtf16(kBoxNames[s.mainAccount]));
}

void DR仕訳明細部門別::subAccountChanged(const Side& s) {
    bool& flag = setFlag(s.subAccount);
    if (flag) {
        flag = false;
        return;
    }
    // Only the sub-account's own name and ID are cleared. If the new code is not found, the tax
    // settings taken from the main account stay in force.
    cells_[size_t(s.subName)]->setText(QString());
    setHolder(s.subID, QString());
    const bool byDepartment = !holders_[size_t(s.departmentID)]->text().isEmpty() &&
                              !holders_[size_t(s.mainID)]->text().isEmpty() && gDR部門設定;
    const QString code = boxes_[size_t(s.subAccount)]->Text();
    const QString mainCode = boxes_[size_t(s.mainAccount)]->Text();
    QString key;
    // Department 12, account 305 and sub-account 7 give 12, 0305 and 0007, so the key is
    // 1203050007. Passing through a number drops leading zeros of the department; 64 bits are
    // needed because such keys can exceed the 32-bit range. Without departments the zeros stay:
    // 03050007.
    if (byDepartment)
        key = QString::number(
            qint64(valueOf(boxes_[size_t(s.department)]->Text() + codeKey(mainCode) + codeKey(code))));
    else if (!code.isEmpty() && !mainCode.isEmpty())
        key = codeKey(mainCode) + codeKey(code);
    vb::Variant entry;
    if (!key.isEmpty() && dfGetCollectionItem(gDRCol副科目, key, entry)) {
        cells_[size_t(s.subName)]->setText(element(entry, 1));
        setHolder(s.subID, element(entry, 0));
        setHolder(s.categoryID, element(entry, s.subCategory));
        cells_[size_t(s.categoryName)]->setText(element(entry, s.subCategory + 1));
        cells_[size_t(s.rate)]->setText(rateInForce(entry(s.subCategory + 2), entry(s.subCategory + 1)));
        setHolder(s.treatment, element(entry, 13));
        cells_[size_t(s.treatmentName)]->setText(element(entry, 14));
        setHolder(s.rounding, element(entry, 15));
        cells_[size_t(s.roundingName)]->setText(element(entry, 16));
        setHolder(
            s.kind,
            element(entry, !holders_[size_t(s.departmentID)]->text().isEmpty() && gDR部門設定 ? 20 : 17));
    }
    propertyChanged(QString::fromUtf16(kBoxNames[s.subAccount]));
    sideTax(s);
}

// Runs for loaded values too, as amounts have no set flag. sideTax may write the tax box, which
// comes back here for the tax; only then is the cash side copied, so it gets the new tax.
void DR仕訳明細部門別::amountChanged(const Side& s, bool amountBox) {
    propertyChanged(QString::fromUtf16(kBoxNames[amountBox ? s.amount : s.tax]));
    if (amountBox) sideTax(s);
    // The cash side of a receipt (debit) or payment (credit) slip follows the other side, with the
    // tax for the treatments that put it on top of the amount.
    const bool otherIsCash = (s.cashSlip == 1 && slipType_ == 2) || (s.cashSlip == 2 && slipType_ == 1);
    if (!otherIsCash) return;
    const Side& cash = side(s.cashSlip == 1 ? 1 : 0);
    const int treatment = int(valueOf(holders_[size_t(s.treatment)]->text()));
    const bool withTax = treatment == 1 || treatment == 2;
    // A change of tax matters to the cash side only when the tax is added on top, under treatments
    // 1 and 2.
    if (!amountBox && !withTax) return;
    const QString amount = boxes_[size_t(s.amount)]->Text();
    // On a payment slip a debit amount of 1000 with tax 100 sets the credit amount to 1100 under
    // treatment 1 or 2, and to 1000 otherwise.
    boxes_[size_t(cash.amount)]->Text(
        withTax ? (dfAmountOf(amount) + dfAmountOf(boxes_[size_t(s.tax)]->Text())).toString() : amount);
}

// ---- Tax of a side --------------------------------------------------------------------------

QString DR仕訳明細部門別::rateInForce(const vb::Variant& rate, const vb::Variant& name) const {
    return df税率InForce(rate, vb::CStr(name), date_, gDRCol税区分, gDRCol税率);
}

void DR仕訳明細部門別::sideTax(const Side& s) {
    // Goes on only if the last key was in this side's main account, sub-account or amount: boxes 1
    // to 3 for debit, 6 to 8 for credit. A key in the tax box therefore does not overwrite the tax
    // being typed.
    if (keyIndex_ < s.firstKey || keyIndex_ > s.firstKey + 2) return;
    // The key is used up, so one keystroke leads to one calculation and later changes made by the
    // program do not start another.
    keyIndex_ = -1;
    if (!gDRNotTrap消費税計算) return;
    lumeno::SuperTB* taxBox = boxes_[size_t(s.tax)];
    try {
        auto code = [this](int holder) {
            return vb::CInt(vb::Variant(valueOf(holders_[size_t(holder)]->text())));
        };
        const auto tax =
            df行の税額(boxes_[size_t(s.amount)]->Text(), cells_[size_t(s.rate)]->text(), code(s.treatment),
                       code(s.rounding), cells_[size_t(s.categoryName)]->text());
        // No result leaves the tax as it is. An equal result is not written, which avoids a
        // needless change report and another copy to the cash side.
        if (tax && *tax != taxBox->Text()) taxBox->Text(*tax);
    } catch (const vb::Error& e) {
        forms::msgBox(dfSemCreate(s.name + u"消費税計算"_qs, e.number(), e.description(), QString()),
                      forms::mb::OKOnly);
    }
}

// ---- Picked values and blanking -------------------------------------------------------------

QString DR仕訳明細部門別::sfSet部門の順番(int16_t order, const QString& side) {
    // Writes the picked code without raising the set flag, so the Change handler looks it up like
    // a typed one. Any side text other than 借方 is taken as credit; the two methods below work
    // alike.
    return vb::trap(u"sfSet部門の順番 "_qs, [&]() -> QString {
        lumeno::SuperTB* box = boxes_[side == u"借方" ? 0 : 5];
        box->Text(QString::number(order));
        box->setFocus();
        return {};
    });
}

QString DR仕訳明細部門別::sfSet主科目の順番(int16_t order, const QString& side) {
    return vb::trap(u"sfSet主科目の順番 "_qs, [&]() -> QString {
        lumeno::SuperTB* box = boxes_[side == u"借方" ? 1 : 6];
        box->Text(QString::number(order));
        box->setFocus();
        return {};
    });
}

QString DR仕訳明細部門別::sfSet副科目のコード(int16_t code, const QString& side) {
    return vb::trap(u"sfSet副科目のコード "_qs, [&]() -> QString {
        lumeno::SuperTB* box = boxes_[side == u"借方" ? 2 : 7];
        box->Text(QString::number(code));
        box->setFocus();
        return {};
    });
}

QString DR仕訳明細部門別::sfSet摘要文(const QString& text) {
    return vb::trap(u"sfSet摘要文 "_qs, [&]() -> QString {
        description_->Text(description_->Text() + text);
        description_->setFocus();
        return {};
    });
}

// Blanks the line through its inputs: names, IDs and tax settings go with them because each
// emptied code box runs its Change handler. With a preset above 0 both department boxes receive
// that code instead of an empty text.
QString DR仕訳明細部門別::sfSet白紙() {
    return vb::trap(u"sfSet白紙 "_qs, [&]() -> QString {
        for (forms::ComboBox* picker : pickers_) picker->setListIndex(-1);
        for (int i = 0; i < 11; ++i) {
            const bool department = i == 0 || i == 5;
            boxes_[size_t(i)]->Text(department && presetDepartment_ > 0 ? QString::number(presetDepartment_)
                                                                        : QString());
        }
        description_->Text(QString());
        return {};
    });
}

// ---- Side checks and navigation ----------------------------------------------------------------

QString DR仕訳明細部門別::sfInspect_SuperTB1借方(vb::Variant& RetVal) {
    return vb::trap(u"sfInspect_SuperTB1借方 "_qs, [&] { return inspectSide(side(0), RetVal); });
}

QString DR仕訳明細部門別::sfInspect_SuperTB1貸方(vb::Variant& RetVal) {
    return vb::trap(u"sfInspect_SuperTB1貸方 "_qs, [&] { return inspectSide(side(1), RetVal); });
}

// RetVal tells which box is at fault: 0 none, 1 department, 2 main account, 3 sub-account. If it
// comes in as Boolean true, the checks are skipped and it is left as it is. The first fault found
// ends the check, so the cursor goes to the leftmost cause.
QString DR仕訳明細部門別::inspectSide(const Side& s, vb::Variant& RetVal) {
    lumeno::SuperTB* subBox = boxes_[size_t(s.subAccount)];
    const QString subTag = s.subAccount == 2 ? u"22"_qs : u"27"_qs;
    subBox->setTag(subTag);
    if (RetVal.type() == vb::VarType::Boolean && vb::CBool(RetVal)) return {};
    RetVal = 0;
    const QString department = boxes_[size_t(s.department)]->Text();
    const QString main = boxes_[size_t(s.mainAccount)]->Text();
    const bool hasDepartment = !holders_[size_t(s.departmentID)]->text().isEmpty();
    const bool hasMain = !holders_[size_t(s.mainID)]->text().isEmpty();
    const bool hasSub = !holders_[size_t(s.subID)]->text().isEmpty();
    // A department is required as soon as anything of an account is present. A side left wholly
    // empty passes, as a line may use one side only.
    if (gDR部門設定 && (!main.isEmpty() || hasSub || hasMain) && !hasDepartment) {
        RetVal = 1;
        return {};
    }
    if (hasSub && !hasMain) {
        RetVal = 2;
        return {};
    }
    // The stored ID must still be in the department collection, which catches a loaded line whose
    // department is no longer there.
    if (gDR部門設定 && hasDepartment &&
        !dfSearchCollection(gDRCol部門, 1,
                            vb::CInt(vb::Variant(valueOf(holders_[size_t(s.departmentID)]->text()))))) {
        RetVal = 1;
        return {};
    }
    if (!hasMain) return {};
    const QString mainKey = department.isEmpty()
                                ? QString::number(qint64(valueOf(main)))
                                : QString::number(qint64(valueOf(department + codeKey(main))));
    vb::Variant account;
    if (!dfGetCollectionItem(gDRCol主科目, mainKey, account)) {
        RetVal = 2;
        return {};
    }
    // Column 4 is 1 for an account that is divided into sub-accounts. Such an account needs a
    // known sub-account, and any other account must have none.
    if (vb::CLng(account(4)) == 1) {
        vb::Variant sub;
        const QString subKey = department + codeKey(main) + codeKey(boxes_[size_t(s.subAccount)]->Text());
        if (!dfGetCollectionItem(gDRCol副科目, subKey, sub) || !hasSub) RetVal = 3;
    } else if (hasSub) {
        RetVal = 3;
    } else {
        // The minus sign marks the sub-account box as not needed for this account. sfSetFocus(22)
        // or (27) then no longer matches it, until the next check restores the plain tag at the
        // top.
        subBox->setTag(u"-"_qs + subTag);
    }
    return {};
}

// Only moving to the next line is restricted. It needs an account on the side that is typed:
// credit on a receipt slip, debit on a payment slip, either one on a transfer slip. Account boxes
// are 1 and 6.
bool DR仕訳明細部門別::allowsMove(const QString& Move) {
    if (Move != u"MoveNext") return true;
    const bool debit = !boxes_[1]->Text().isEmpty();
    const bool credit = !boxes_[6]->Text().isEmpty();
    switch (slipType_) {
        case 1:
            return credit;
        case 2:
            return debit;
        case 3:
            return debit || credit;
        default:
            return true;
    }
}

// Asks sfInspect_スクロール about the move and returns its answer, which callers use to decide where
// the cursor goes afterwards.
bool DR仕訳明細部門別::gate(const QString& Move) {
    vb::Variant retVal;
    sfInspect_スクロール(Move, retVal);
    return vb::CBool(retVal);
}

void DR仕訳明細部門別::focusBox(int index) { sfFocus(boxes_[size_t(index)]); }

// A code typed in the side's department box that found no department (its ID holder stayed empty).
bool DR仕訳明細部門別::namesNoDepartment(const Side& s) const {
    return gDR部門設定 && !boxes_[size_t(s.department)]->Text().isEmpty() &&
           holders_[size_t(s.departmentID)]->text().isEmpty();
}

// The cursor back in the side's department box, the code left as typed; a code that names no
// department is told in the words the save refuses it with.
void DR仕訳明細部門別::backToDepartment(const Side& s) {
    if (namesNoDepartment(s)) {
        const QString line = cells_[0]->text();
        forms::msgBox((line.isEmpty() ? QString() : line + u" 行目の"_qs) + s.name + u"部門が不正です"_qs,
                      forms::mb::OKOnly);
    }
    focusBox(s.department);
}

// Lists the exceptions to ordinary cursor movement. A result of 0 or more is the box to go to; the
// negative ones stand for the usual movement, the line above, the line below, and unlocking the
// tax. boxOut compares with the same numbers, so both places must change together.
int DR仕訳明細部門別::moveFor(int index, int16_t key) const {
    constexpr int generic = -1, previous = -2, next = -3, unlockTax = -4;
    const bool enter = key == 13 || key == 39, left = key == 37, up = key == 38, down = key == 40;
    const int t = slipType_;
    const bool cashSub = cashHasSubAccounts_, dept = gDR部門設定;
    switch (index) {
        case 0:
            if (down) return t == 1 && cashSub ? 2 : next;
            if (enter && t == 1) return cashSub ? 2 : 5;
            break;
        case 1:
            // Box 1 is disabled on a receipt slip, so this case serves the sub-account box, which
            // boxOut passes as 1 for Enter and the left and right arrows.
            if (enter && t == 1) return dept ? 5 : 6;
            if (left && t == 2) return dept ? 0 : previous;
            if (down && t != 1 && boxes_[2]->Text().isEmpty()) return next;
            break;
        case 2:
            if (up && t == 1) return dept ? 0 : previous;
            if (down) return next;
            break;
        case 3:
            if (enter && t == 2) return dept ? 5 : 10;
            // Down from the amount opens the tax box only under treatment 1, where the tax is
            // typed by hand.
            if (down && t != 1 && holders_[5]->text() == u"1") return unlockTax;
            break;
        case 4:
            if (enter) return 5;
            if (left) return t == 1 ? (cashSub ? 2 : dept ? 5 : previous) : 1;
            break;
        case 5:
            if (down) return t == 2 && cashSub ? 7 : next;
            if (enter && t == 2) return cashSub ? 7 : 10;
            if (left && t == 1) return cashSub ? 2 : dept ? 0 : previous;
            break;
        case 6:
            if (enter && t == 2) return 10;
            if (left && t == 1) return dept ? 5 : cashSub ? 2 : previous;
            if (down && t != 2 && boxes_[7]->Text().isEmpty()) return next;
            break;
        case 7:
            if (up && t == 2) return dept ? 5 : previous;
            if (down) return next;
            break;
        case 8:
            if (down) return holders_[11]->text() == u"1" ? unlockTax : next;
            break;
        case 9:
            if (up) return 8;
            if (enter) return 10;
            if (left) return 6;
            break;
        case 10:
            if (down) return next;
            // The credit account and amount are disabled on a payment slip, so going left skips to
            // the nearest box that takes input: the cash sub-account, the credit department or the
            // debit amount.
            if (left && t == 2) return cashSub ? 7 : dept ? 5 : 3;
            break;
        default:
            break;
    }
    return generic;
}

// Decides where a key leads: first an unknown department holds the cursor, then both sides are
// checked, then line moves and the table in moveFor apply, and at last the general cursor
// movement. Nothing happens before a slip type from 1 to 3 is set.
void DR仕訳明細部門別::boxOut(int index, int16_t& keyCode, int16_t shift) {
    try {
        repaint();
        if (slipType_ < 1 || slipType_ > 3) return;
        if (index == 0 || index == 5) {
            const Side& left = side(index == 0 ? 0 : 1);
            if (slipType_ != left.cashSlip && namesNoDepartment(left)) return backToDepartment(left);
        }
        vb::Variant retVal = 0;
        const bool withinGroup = (keyCode == 39 && (index == 0 || index == 5)) ||
                                 (keyCode == 37 && (index == 1 || index == 6)) ||
                                 (keyCode == 38 && (index == 2 || index == 7));
        // Moving between the department, account and sub-account of one side is allowed while the
        // entry is unfinished. The Boolean true makes inspectSide return at once for both sides.
        if (withinGroup) retVal = true;
        // For these keys the sub-account box behaves like the account box above it, so 2 becomes 1
        // and 7 becomes 6. Up and down keep the real index and have their own rules.
        if ((index == 2 || index == 7) && (keyCode == 13 || keyCode == 39 || keyCode == 37)) --index;
        sfInspect_SuperTB1借方(retVal);
        // The debit result must be read before the credit check, which starts RetVal again from 0.
        // A Boolean means the check was skipped and counts as no fault.
        const int debitFault = retVal.type() == vb::VarType::Boolean ? 0 : vb::CInt(retVal);
        // A missing department is accepted on the cash side of a receipt or payment slip.
        if (debitFault == 1 && slipType_ != 1) return backToDepartment(side(0));
        if (debitFault == 2 || debitFault == 3) return focusBox(debitFault == 2 ? 1 : 2);
        sfInspect_SuperTB1貸方(retVal);
        const int creditFault = retVal.type() == vb::VarType::Boolean ? 0 : vb::CInt(retVal);
        if (creditFault == 1 && slipType_ != 2) return backToDepartment(side(1));
        if (creditFault == 2 || creditFault == 3) return focusBox(creditFault == 2 ? 6 : 7);
        if (shift == 1 && (keyCode == 38 || keyCode == 40)) {
            const QString move = keyCode == 38 ? u"上に行移動"_qs : u"下に行移動"_qs;
            keyCode = 0;
            gate(move);
            return;
        }
        if (keyCode == 9) return;
        const int move = moveFor(index, keyCode);
        QString outcome;
        if (move >= 0) {
            focusBox(move);
        } else if (move == -4) {
            const int tax = index == 3 ? 4 : 9;
            // Unlocked before it gets the focus, so that its keys are not swallowed by boxKeyDown.
            boxes_[size_t(tax)]->Locked(false);
            focusBox(tax);
        } else if (move == -2) {
            outcome = u"上"_qs;
        } else if (move == -3) {
            outcome = u"下"_qs;
        } else {
            outcome = cursor(boxes_[size_t(index)], keyCode);
        }
        // Cleared only after cursor() has used it, so that the box does not act on the same key
        // again.
        keyCode = 0;
        if (outcome == u"上") {
            gate(u"MovePrevious"_qs);
        } else if (outcome == u"下") {
            if (!gate(u"MoveNext"_qs)) {
                focusBox(index);
                boxes_[size_t(index)]->Refresh();
                return;
            }
            // After moving down from a sub-account the cursor returns to the account box. On the
            // cash side that box is disabled, so it stays in the sub-account.
            if (index == 2) focusBox(slipType_ == 1 ? 2 : 1);
            if (index == 7) focusBox(slipType_ == 2 ? 7 : 6);
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

void DR仕訳明細部門別::descriptionOut(int16_t& keyCode, int16_t shift) {
    try {
        if (shift == 1 && (keyCode == 38 || keyCode == 40)) {
            const QString move = keyCode == 38 ? u"上に行移動"_qs : u"下に行移動"_qs;
            keyCode = 0;
            gate(move);
            return;
        }
        // Entering box 10 first makes it the last used box, to which sfGotFocusByNo returns. Its
        // focus handler may bring it to the front, hence the raise before the description itself
        // takes the focus.
        auto toDescription = [this] {
            focusBox(10);
            description_->raise();
            sfFocus(description_);
        };
        // Up and down keep the cursor in the description column on the other line; Enter and the
        // right arrow start the next line from its beginning.
        if (keyCode == 40) {
            if (gate(u"MoveNext"_qs)) toDescription();
            return;
        }
        if (keyCode == 13 || keyCode == 39) {
            // The next line starts in its first code box. Without departments that is the debit
            // account, except on a receipt slip, where it is the locked cash box: there the line
            // starts where the slip type enters it, at the credit account.
            focusBox(gDR部門設定 ? 0 : entryBox_);
            gate(u"MoveNext"_qs);
            return;
        }
        const QString outcome = cursor(description_, keyCode);
        if (outcome == u"上") {
            gate(u"MovePrevious"_qs);
            toDescription();
        } else if (outcome == u"下" && gate(u"MoveNext"_qs)) {
            toDescription();
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

// ---- Focus by number -----------------------------------------------------------------------------

QString DR仕訳明細部門別::sfSetFocus(const vb::Variant& TagNo) {
    // Searches boxes, description, cells and pickers in that order and stops at the first tag with
    // this number. A number nobody carries does nothing and is no error.
    return vb::trap(u"sfSetFocus "_qs, [&]() -> QString {
        double number = vb::CDbl(TagNo);
        auto carries = [&number](const forms::Control* c) {
            return !c->tag().isEmpty() && valueOf(c->tag()) == number;
        };
        for (lumeno::SuperTB* box : boxes_)
            if (carries(box)) {
                sfFocus(box);
                return {};
            }
        if (carries(description_)) {
            sfFocus(description_);
            return {};
        }
        // Cells and pickers are requested by their debit numbers. If a credit box was left last,
        // the number is exchanged for its credit twin, for instance -13 for -18. Boxes were
        // compared before this, so their numbers are never exchanged.
        if (lastSide_ == 1) {
            const std::pair<double, double> credit[] = {{-13, -18}, {-23, -28}, {-24, -28.2}, {-22.6, -27.6}};
            for (const auto& [debit, other] : credit)
                if (number == debit) number = other;
        }
        for (forms::TextBox* cell : cells_)
            if (carries(cell)) {
                // A cell hidden by the layout still ends the search, without taking the focus. A
                // visible one is treated as if the space bar had been pressed in it.
                if (!cell->isHidden()) {
                    sfFocus(cell);
                    int16_t space = 32;
                    cellKeyDown(cell->index(), space);
                }
                return {};
            }
        for (forms::ComboBox* picker : pickers_)
            if (carries(picker)) {
                // Pickers are hidden until called for, and a hidden widget cannot take the focus,
                // so it is shown first.
                picker->show();
                picker->raise();
                sfFocus(picker);
                return {};
            }
        return {};
    });
}

// Repeats the entry steps for the last used box without a real focus event, so its locking,
// stacking and account list match the line as it is now.
QString DR仕訳明細部門別::sfGotFocusByNo() {
    return vb::trap(u"sfGotFocusByNo "_qs, [&]() -> QString {
        boxGotFocus(lastFocus_);
        return {};
    });
}

// Switches off the background colouring of the inputs only; the focus and the contents stay as
// they are.
QString DR仕訳明細部門別::sfLostFocusALL() {
    return vb::trap(u"sfLostFocusALL "_qs, [&]() -> QString {
        bool off = false;
        for (lumeno::SuperTB* box : boxes_) box->SetBackColor(off);
        description_->SetBackColor(off);
        return {};
    });
}
