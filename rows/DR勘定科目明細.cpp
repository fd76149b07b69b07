/*
 * Edits one line of the sub-account list. Each coded value is spread over a hidden label with the
 * code, a read-only box with its name and a hidden list to choose from. The constructor creates
 * these controls first and then attaches properties and events to them. A code set by the host
 * runs through setCode and codeChanged, while a choice by the operator starts in textFocused and
 * ends in listLeft or chooseTaxCategory. The typed code and name must pass codeAccepted and
 * nameAccepted before a leaving key reaches rowKey.
 */
#include "rows/DR勘定科目明細.h"

#include <algorithm>

#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/supertb/SuperTB.h"
#include "rows/RowParts.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FocusChange.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Coded values in the order of Label1 and Combo1; the text boxes are Text1(index + 1).
enum Coded { 借方税区分 = 0, 貸方税区分 = 1, 税処理 = 2, 端数計算 = 3, 事業区分 = 4 };
// Position i is shared by this table, kListTags, kTexts, codes_ and lists_, so a reorder has to be
// made in all of them.
const char16_t* const kCodeNames[] = {u"借方税区分", u"貸方税区分", u"税処理", u"端数計算", u"事業区分"};
const char16_t* const kListTags[] = {u"-13.5", u"-14.5", u"-15.5", u"-16.5", u"-19"};
// Indexed by the Text1 number, hence one entry more than the tables above: 税処理 has index 2 and
// uses entry 3.
const char16_t* const kTextTags[] = {u"", u"13", u"14", u"15", u"16", u"18"};

// In the three fixed lists the code is the position plus one: 税別自動 at position 1 is code 2. An
// entry inserted in the middle would shift the codes after it.
const char16_t* const k税処理[] = {u"税別入力", u"税別自動", u"税込自動"};
const char16_t* const k端数計算[] = {u"切捨", u"四捨五入", u"切上"};
const char16_t* const k事業区分[] = {u"未確定",   u"卸売業", u"小売業",
                                     u"製造業等", u"その他", u"サービス業等"};

// Design places (left, width) in twips of Text1(0), the two boxes and Text1(1) to Text1(5).
constexpr int kHeight = 285;
// Neighbouring columns overlap by 15 twips: Text1(0) ends at 495 and the code box starts at 480,
// the code box ends at 1215 and the name box starts at 1200.
constexpr int kText0[2] = {0, 495};
constexpr int kBoxes[2][2] = {{480, 735}, {1200, 2415}};
constexpr int kTexts[5][2] = {{3600, 1695}, {5280, 1695}, {6960, 1095}, {8040, 975}, {9000, 1335}};

// Characters a sub-account name may not hold: blanks, quotation marks, commas (the left quotation
// marks U+2018 and U+201C are allowed).
const QString kForbidden = QStringLiteral(u" \u3000'\",\uFF0C\u2019\u201D");

// Clamps before converting, because CLng raises an overflow error outside 32 bits. Empty text
// gives 0, and "3000000000" gives 2147483647.
int32_t wholeNumber(const QString& text) {
    const double value = vb::Val(text);
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return vb::CLng(value);
}

// The same clamping for 16 bits: "40000" gives 32767.
int16_t shortNumber(const QString& text) {
    const double value = vb::Val(text);
    if (value >= 32767.0) return INT16_MAX;
    if (value <= -32768.0) return INT16_MIN;
    return vb::CInt(value);
}

// Fills a list of fixed entries and makes it wide enough to show the longest of them whole while it
// is open over its column.
void fillFixed(forms::ComboBox* list, const char16_t* const* items, int count) {
    // Clearing first lets sfSetRstCombo run again without doubling the entries.
    list->clearItems();
    for (int i = 0; i < count; ++i) {
        const int at = list->addListItem(QString::fromUtf16(items[i]));
        list->setItemData(at, i + 1);
    }
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->resize(std::max(list->width(), list->sizeHint().width()), list->height());
}

}  // namespace

// The relay is created here so that the base class and relay_ can share one object.
DR勘定科目明細::DR勘定科目明細(QWidget* parent)
    : DR勘定科目明細(std::make_shared<CEvent勘定科目明細>(), parent) {}

// The base class is initialised before the members, so EditableRow receives the relay before
// std::move empties the parameter.
DR勘定科目明細::DR勘定科目明細(std::shared_ptr<CEvent勘定科目明細> relay, QWidget* parent)
    : EditableRow(relay, Scroll | Locked, parent), relay_(std::move(relay)) {
    setAutoFillBackground(true);
    // Must come first: the steps below read the control pointers it stores, which are null until
    // then.
    build();
    addProperties();
    connectBoxes();
    connectLists();
    addMethod(QStringLiteral("sfSetRstCombo"), [this](Args& args) {
        return vb::Variant(sfSetRstCombo(argument(args, 0).objectAs<ado::Recordset>()));
    });
}

void DR勘定科目明細::build() {
    texts_[0] = own(rowparts::readOnlyBox(this), QStringLiteral("Text1"), 0, {});
    rowparts::place(texts_[0], kText0[0], 0, kText0[1], kHeight);
    texts_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    texts_[0]->setFocusPolicy(Qt::ClickFocus);  // not in the focus order
    boxes_[0] =
        own(rowparts::inputBox(this, lumeno::数値, 2), QStringLiteral("SuperTB1"), 0, QStringLiteral("11"));
    boxes_[0]->Max(QStringLiteral("9998"));
    boxes_[1] =
        own(rowparts::inputBox(this, lumeno::文字, 0), QStringLiteral("SuperTB1"), 1, QStringLiteral("12"));
    boxes_[1]->MaxLength(255);  // the characters 副科目名 holds
    for (int i = 0; i < 2; ++i) rowparts::place(boxes_[size_t(i)], kBoxes[i][0], 0, kBoxes[i][1], kHeight);
    for (int i = 1; i <= 5; ++i) {
        texts_[size_t(i)] = own(rowparts::readOnlyBox(this), QStringLiteral("Text1"), int16_t(i),
                                QString::fromUtf16(kTextTags[i]));
        rowparts::place(texts_[size_t(i)], kTexts[i - 1][0], 0, kTexts[i - 1][1], kHeight);
    }
    for (int i = 0; i < 5; ++i) {
        codes_[size_t(i)] = rowparts::hiddenLabel(this);
        codes_[size_t(i)]->setName(QStringLiteral("Label1"));
        codes_[size_t(i)]->setIndex(int16_t(i));
        lists_[size_t(i)] = own(rowparts::hiddenList(this), QStringLiteral("Combo1"), int16_t(i),
                                QString::fromUtf16(kListTags[i]));
        // Combo1(i) lies over Text1(i + 1), as both take their place from kTexts[i].
        rowparts::place(lists_[size_t(i)], kTexts[i][0], 0, kTexts[i][1], 300);
    }
    // The row ends with its last column, at 9000 + 1335 = 10335 twips.
    setFixedSize(forms::twipsToPixels(kTexts[4][0] + kTexts[4][1]), forms::twipsToPixels(kHeight));
    rowparts::centreTextInk(this);
}

void DR勘定科目明細::addProperties() {
    addBound(
        QStringLiteral("順番"), [this] { return texts_[0]->text(); },
        [this](const QString& v) { texts_[0]->setText(v); });
    const char16_t* const boxNames[] = {u"コード", u"副科目名"};
    for (int i = 0; i < 2; ++i) {
        lumeno::SuperTB* box = boxes_[size_t(i)];
        addBound(
            QString::fromUtf16(boxNames[i]), [box] { return box->Text(); },
            [box](const QString& v) { box->Text(v); });
    }
    const char16_t* const nameNames[] = {u"借方税区分名", u"貸方税区分名"};
    for (int i = 0; i < 5; ++i) {
        // The setter goes through setCode and not straight to the label, so that the shown name
        // can follow the code.
        addBound(
            QString::fromUtf16(kCodeNames[i]), [this, i] { return codes_[size_t(i)]->text(); },
            [this, i](const QString& v) { setCode(i, v); });
        // Only the tax categories bind their name as well. The other three names are derived from
        // the code in codeChanged.
        if (i < 2) {
            forms::TextBox* text = texts_[size_t(i) + 1];
            addBound(
                QString::fromUtf16(nameNames[i]), [text] { return text->text(); },
                [text](const QString& v) { text->setText(v); });
        }
    }
}

void DR勘定科目明細::connectBoxes() {
    const char16_t* const boxNames[] = {u"コード", u"副科目名"};
    for (int i = 0; i < 2; ++i) {
        lumeno::SuperTB* box = boxes_[size_t(i)];
        const QString name = QString::fromUtf16(boxNames[i]);
        box->Change.connect([this, name] { propertyChanged(name); });
        box->GotFocus.connect([this, box, i] {
            if (isEditing()) box->IMEMode(i == 0 ? lumeno::オフ : lumeno::全角ひらがな);
        });
    }
    // A code is asked about when the operator leaves it, not when the host hides the rows (its
    // command has already run, and a save asks again), nor on the way to a command that throws the
    // edit away.
    boxes_[0]->LostFocus.connect([this] {
        boxes_[0]->IMEMode(lumeno::オフ);
        if (isVisible() && !forms::focusGoesToUncheckedCommand()) codeAccepted();
    });
    boxes_[1]->LostFocus.connect([this] { boxes_[1]->IMEMode(lumeno::オフ); });
    boxes_[0]->Out.connect([this](int16_t& keyCode, int16_t& shift) { codeOut(keyCode, shift); });
    boxes_[1]->Out.connect([this](int16_t& keyCode, int16_t& shift) { nameOut(keyCode, shift); });
    // Only Text1(1) and Text1(2) are bound properties, so only their changes are reported; i - 1
    // turns the box number into the coded index.
    for (int i = 1; i <= 2; ++i) texts_[size_t(i)]->Change.connect([this, i] { textChanged(i - 1); });
}

void DR勘定科目明細::connectLists() {
    for (int i = 0; i < 5; ++i) {
        texts_[size_t(i) + 1]->GotFocus.connect([this, i] { textFocused(i); });
        lists_[size_t(i)]->LostFocus.connect([this, i] { listLeft(i); });
        lists_[size_t(i)]->KeyDown.connect(
            [this, i](int16_t& keyCode, int16_t& shift) { listKey(i, keyCode, shift); });
    }
}

QString DR勘定科目明細::sfSetRstCombo(const std::shared_ptr<ado::Recordset>& rst) {
    return vb::trap(QStringLiteral("sfSetRstCombo "), [&]() -> QString {
        // Kept even when null or empty, because chooseTaxCategory looks the choice up in it and
        // copes with both.
        taxCategories_ = rst;
        // With an empty recordset the two category lists keep the entries they had; the fixed
        // lists below are filled in either case.
        if (!dfIsEmptyRst(vb::Variant(rst))) {
            lists_[借方税区分]->clearItems();
            lists_[貸方税区分]->clearItems();
            rst->moveFirst();
            while (!rst->eof()) {
                const QString name = vb::CStr(rst->value(QStringLiteral("税区分名")));
                const int32_t id = vb::CLng(rst->value(QStringLiteral("ID")));
                // Both sides offer the same categories. The ID is stored as item data because the
                // code is the ID and not the position in the list.
                for (forms::ComboBox* list : {lists_[借方税区分], lists_[貸方税区分]}) {
                    list->setItemData(list->addListItem(name), id);
                }
                rst->moveNext();
            }
        }
        fillFixed(lists_[税処理], k税処理, 3);
        fillFixed(lists_[端数計算], k端数計算, 3);
        fillFixed(lists_[事業区分], k事業区分, 6);
        return {};
    });
}

bool DR勘定科目明細::allowsMove(const QString& Move) {
    if (Move != u"MoveNext") return true;
    if (boxes_[0]->Text().isEmpty() || boxes_[1]->Text().isEmpty()) return false;
    // Text1(0), the 順番, is not tested. For the coded values it is the name that must be filled,
    // not the code.
    for (int i = 1; i <= 5; ++i) {
        if (texts_[size_t(i)]->text().isEmpty()) return false;
    }
    return true;
}

// ---- Coded values ----------------------------------------------------------------------------

void DR勘定科目明細::setCode(int index, const QString& value) {
    // An empty tax category is stored as 0; the other codes keep an empty value as it is.
    const bool taxCategory = index == 借方税区分 || index == 貸方税区分;
    const QString code = taxCategory && value.isEmpty() ? QStringLiteral("0") : value;
    if (setCaption(codes_[size_t(index)], code)) codeChanged(index);
}

void DR勘定科目明細::codeChanged(int index) {
    propertyChanged(QString::fromUtf16(kCodeNames[index]));
    // Empty text counts as 0. For 税処理 and 端数計算 a value other than 1, 2 or 3 leaves the shown name
    // untouched.
    const double code = vb::Val(codes_[size_t(index)]->text());
    forms::TextBox* text = texts_[size_t(index) + 1];
    switch (index) {
        case 税処理:
            if (code == 1 || code == 2 || code == 3)
                text->setText(QString::fromUtf16(k税処理[int(code) - 1]));
            break;
        case 端数計算:
            if (code == 1 || code == 2 || code == 3)
                text->setText(QString::fromUtf16(k端数計算[int(code) - 1]));
            break;
        case 事業区分:
            // Everything up to 1, so also an empty or zero code, shows 未確定; code 3 shows entry 2,
            // 小売業.
            if (code <= 1) {
                text->setText(QString::fromUtf16(k事業区分[0]));
            } else if (code == 2 || code == 3 || code == 4 || code == 5 || code == 6) {
                text->setText(QString::fromUtf16(k事業区分[int(code) - 1]));
            }
            break;
        default:
            break;
    }
}

void DR勘定科目明細::textChanged(int index) {
    propertyChanged(index == 借方税区分 ? QStringLiteral("借方税区分名") : QStringLiteral("貸方税区分名"));
}

void DR勘定科目明細::textFocused(int index) {
    // The lock of the code box is taken as the lock of the line: a locked line opens no list.
    if (boxes_[0]->Locked()) return;
    openList(hidden(index));
}

void DR勘定科目明細::listLeft(int index) {
    forms::ComboBox* list = lists_[size_t(index)];
    // Opening the popup can take the focus from the list itself, which is not yet a leave, so
    // nothing is taken over while it is open.
    if (list->locked() || isDroppedDown(list)) return;
    list->hide();
    const int selected = list->listIndex();
    forms::TextBox* text = texts_[size_t(index) + 1];
    forms::Label* code = codes_[size_t(index)];
    switch (index) {
        case 借方税区分:
        case 貸方税区分:
            // The index is -1 when nothing is chosen; name and code then stay as they were.
            if (selected >= 0) chooseTaxCategory(index);
            break;
        case 税処理:
        case 端数計算:
            if (selected >= 0) {
                text->setText(list->itemText(selected));
                if (setCaption(code, QString::number(list->itemData(selected)))) codeChanged(index);
            }
            break;
        default:
            // With nothing chosen the code becomes 0, and where that is a change codeChanged
            // writes 未確定 into the box just emptied.
            text->setText(selected >= 0 ? list->itemText(selected) : QString());
            if (setCaption(code,
                           selected >= 0 ? QString::number(list->itemData(selected)) : QStringLiteral("0")))
                codeChanged(index);
            break;
    }
}

// The chosen ID is looked up in the kept recordset: a category no longer there empties name and ID.
void DR勘定科目明細::chooseTaxCategory(int index) {
    forms::ComboBox* list = lists_[size_t(index)];
    const int32_t id = list->itemData(list->listIndex());
    // An error during the lookup counts as not found.
    const bool found = vb::trapValue(false, [&] {
        if (!taxCategories_) return false;
        // A clone has its own position, so the search does not move the kept recordset.
        const std::shared_ptr<ado::Recordset> copy = taxCategories_->clone();
        // BOF and EOF together mean there are no rows, and moveFirst would raise an error.
        if (copy->bof() && copy->eof()) return false;
        copy->moveFirst();
        // For item data 7 the criterion reads "[ID] =7". Without a match the clone ends at EOF,
        // which the next line tests.
        copy->find(QStringLiteral("[ID] =") + QString::number(id));
        return !copy->eof();
    });
    texts_[size_t(index) + 1]->setText(found ? list->itemText(list->listIndex()) : QString());
    if (setCaption(codes_[size_t(index)], found ? QString::number(id) : QString())) codeChanged(index);
}

void DR勘定科目明細::listKey(int index, int16_t& keyCode, int16_t shift) {
    forms::ComboBox* list = lists_[size_t(index)];
    // Keys pressed in an open list belong to the list, and so do keys with Alt, such as Alt+Down,
    // which opens it.
    if (isDroppedDown(list) || shift == forms::kAltMask) return;
    // From 税処理 (index 2) Left goes to Text1(2), 貸方税区分, and Right to Text1(4), 端数計算. From the last
    // list Right is left to rowKey, as there is no column after it.
    if (keyCode == forms::keys::Left || (keyCode == forms::keys::Right && index < 事業区分)) {
        forms::Control* target = nullptr;
        if (keyCode == forms::keys::Left) {
            target = index == 借方税区分 ? static_cast<forms::Control*>(boxes_[1]) : texts_[size_t(index)];
        } else {
            target = texts_[size_t(index) + 2];
        }
        // Cleared before the focus moves, so that the list does not also use the arrow to change
        // its selection.
        keyCode = 0;
        sfFocus(target);
        return;
    }
    rowKey(list, keyCode, shift);
}

// ---- Typed values ----------------------------------------------------------------------------

void DR勘定科目明細::codeOut(int16_t& keyCode, int16_t shift) {
    // After a refusal the key is not passed on, and codeAccepted has already asked for the focus
    // back.
    if (!codeAccepted()) return;
    rowKey(boxes_[0], keyCode, shift);
}

void DR勘定科目明細::nameOut(int16_t& keyCode, int16_t shift) {
    if (!nameAccepted()) return;
    rowKey(boxes_[1], keyCode, shift);
}

// Asks the host whether another line has the code; a refused code takes the focus back. A host
// whose answer fails has not answered: the code counts as a duplicate. The message box takes the
// focus for a moment, and that leave is no new question.
bool DR勘定科目明細::codeAccepted() {
    if (checkingCode_) return true;
    checkingCode_ = true;
    const int32_t code = wholeNumber(boxes_[0]->Text());
    // The host answers through gDRコードの重複検証結果, where true lets the code pass. It is read only if
    // the call came back without an error.
    const bool answered = vb::trapValue(false, [&] {
        relay_->Eventコードの重複検証(code, shortNumber(texts_[0]->text()));
        return true;
    });
    const bool accepted = answered && gDRコードの重複検証結果;
    if (!accepted) {
        forms::msgBox(QStringLiteral("コード") + QString::number(code) + QStringLiteral(" が重複しています"));
        // The focus is returned while checkingCode_ is still set, so a LostFocus raised by this
        // move asks no second question.
        sfFocus(boxes_[0]);
    }
    checkingCode_ = false;
    return accepted;
}

bool DR勘定科目明細::nameAccepted() {
    const QString name = boxes_[1]->Text();
    QString refusal;
    // The reserved word is compared after dfDelSpace, while the message quotes the name as typed.
    if (dfDelSpace(name) == u"未定") {
        refusal = QStringLiteral("副科目名　") + name + QStringLiteral(" は、システム予約語です");
    } else if (std::any_of(name.begin(), name.end(), [](QChar c) { return kForbidden.contains(c); })) {
        refusal =
            QStringLiteral("副科目名には、コーテーション、ダブルコーテーション、カンマ、空白は使えません");
    }
    // An empty name passes as well; it is allowsMove that holds the line back for it.
    if (refusal.isEmpty()) return true;
    forms::msgBox(refusal);
    sfFocus(boxes_[1]);
    return false;
}
