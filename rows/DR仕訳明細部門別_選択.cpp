// The journal line's pickers, calculator, 付箋 menu, text-cell keys and whole-row methods.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/DR仕訳明細部門別.h"
#include "rows/RowParts.h"
#include "rows/frm電卓.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

// Empty or non-numeric text counts as 0, so codes are compared as numbers here: "012" and "12" are
// equal.
double valueOf(const QString& text) { return vb::Val(text); }

QString element(const vb::Variant& entry, int i) { return vb::CStr(entry(i)); }

// The text cells that open a picker with the space bar: cell, picker, holder of the preselected code.
struct CellPicker {
    int cell, picker, holder;
};
// The first row holds the debit cells, the second the credit ones. The holder numbers for cells 19
// and 20 appear again in pickerGotFocus and have to stay in step with this table.
constexpr CellPicker kCellPickers[] = {{6, 3, 4},   {8, 4, 5},    {9, 5, 6},    {19, 12, 14},
                                       {14, 9, 10}, {16, 10, 11}, {17, 11, 12}, {20, 13, 15}};

// Pickers 0 to 5 belong to the debit side and 6 to 11 repeat them in the same order for the credit
// side. The business-kind pickers follow as 12 (debit) and 13 (credit), so a plain range test is
// not enough.
bool isCreditPicker(int index) { return (index >= 6 && index <= 11) || index == 13; }

}  // namespace

// ---- Wiring ------------------------------------------------------------------------------------

void DR仕訳明細部門別::buildMenu() {
    markMenu_ = new QMenu(this);
    markMenu_->setObjectName(u"mnuMyPopup"_qs);
    QMenu* marks = markMenu_->addMenu(u"付箋"_qs);
    marks->setObjectName(u"mnu付箋"_qs);
    // This is the order on screen, with なし last. Each action is stored under its code rather than
    // its position, so markItems_[0] is still なし.
    const std::pair<int, const char16_t*> items[] = {{1, u"赤"}, {2, u"青"}, {3, u"赤と青"}, {0, u"なし"}};
    for (const auto& [code, caption] : items) {
        QAction* item = marks->addAction(QString::fromUtf16(caption));
        connect(item, &QAction::triggered, this, [this, code] {
            // The lock is tested when an item is chosen, not when the menu opens: a locked line
            // still shows the menu, but choosing leaves holder 0 unchanged.
            if (!lockedAll_) setHolder(0, QString::number(code));
        });
        markItems_[size_t(code)] = item;
    }
}

// Meant to run once, after the boxes, cells and pickers exist; a second run would connect every
// handler again. The handlers take the index by value because the loop variable is gone when they
// fire.
void DR仕訳明細部門別::connectPickers() {
    buildMenu();
    for (int i = 0; i < 14; ++i) {
        forms::ComboBox* picker = pickers_[size_t(i)];
        picker->GotFocus.connect([this, i] { pickerGotFocus(i); });
        picker->KeyDown.connect(
            [this, i](int16_t& keyCode, int16_t& shift) { pickerKeyDown(i, keyCode, shift); });
        picker->KeyPress.connect([this, i](int16_t& keyAscii) { pickerKeyPress(i, keyAscii); });
        picker->LostFocus.connect([this, i] { pickerLostFocus(i); });
    }
    for (int i = 0; i < 11; ++i) {
        // The filter sits on the inner text box because that is the widget receiving the keys and
        // the context-menu event; eventFilter compares against this same pointer.
        boxes_[size_t(i)]->Text1()->installEventFilter(this);
        boxes_[size_t(i)]->DblClick.connect([this, i] { openCalculator(i); });
    }
    for (int i = 0; i < 21; ++i) {
        forms::TextBox* cell = cells_[size_t(i)];
        cell->installEventFilter(this);
        cell->KeyDown.connect([this, i](int16_t& keyCode, int16_t&) { cellKeyDown(i, keyCode); });
        // Cells 11 to 18 and 20 are on the credit side, the others count as debit. sfSetFocus
        // relies on this to choose between the two sides' fields.
        cell->LostFocus.connect([this, i] { lastSide_ = (i >= 11 && i <= 18) || i == 20 ? 1 : 0; });
    }
}

bool DR仕訳明細部門別::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return EditableRow::eventFilter(watched, event);
    if (event->type() == QEvent::ContextMenu) {
        // The 付箋 menu in place of the box's own menu; the box is disabled while it is open.
        widget->setEnabled(false);
        // The call blocks until the menu closes, which is why the widget can be enabled again on
        // the next line.
        showMarkMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        widget->setEnabled(true);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Other keys go on to the widget itself without passing through the base class's filter.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
        // Tab leaves through the box's leaving keys (side checks) and moves nothing.
        for (int i = 0; i < 11; ++i) {
            // A text cell is watched too but matches no box, so its Tab drops out of the loop and
            // reaches the base class.
            if (boxes_[size_t(i)]->Text1() != widget) continue;
            // boxOut takes the key by reference and may change it, so it needs a variable; 9 is
            // the Tab key code.
            int16_t keyCode = 9;
            int16_t shift = key->modifiers() & Qt::ShiftModifier ? 1 : 0;
            boxOut(i, keyCode, shift);
            // Consuming the event keeps Qt from moving the focus along its own tab chain after
            // boxOut has run.
            return true;
        }
    }
    return EditableRow::eventFilter(watched, event);
}

void DR仕訳明細部門別::mousePressEvent(QMouseEvent* event) {
    relay_->EventUserControlClick実行();
    EditableRow::mousePressEvent(event);
}

void DR仕訳明細部門別::keyPressEvent(QKeyEvent* event) {
    const bool up = event->key() == Qt::Key_Up, down = event->key() == Qt::Key_Down;
    // The comparison is exact: Shift together with Ctrl or Alt does not count as a line move and
    // goes to the base class.
    if ((up || down) && event->modifiers() == Qt::ShiftModifier) {
        // The result of gate is not used, so the key is consumed whether or not the row moves.
        gate(up ? u"上に行移動"_qs : u"下に行移動"_qs);
        event->accept();
        return;
    }
    EditableRow::keyPressEvent(event);
}

void DR仕訳明細部門別::showMarkMenu(const QPoint& at) { markMenu_->exec(at); }

// ---- Opening a picker ------------------------------------------------------------------------

void DR仕訳明細部門別::fillAccountList(int box) {
    // Expects a main account or sub-account box. Debit boxes 1 and 2 use the pickers of the same
    // number; credit boxes 6 and 7 use pickers 7 and 8, because the credit pickers start at 6 and
    // the credit boxes at 5.
    const Side& s = side(box < 5 ? 0 : 1);
    const bool main = box == s.mainAccount;
    forms::ComboBox* list = pickers_[size_t(box < 5 ? box : box + 1)];
    list->clearItems();
    const QString department = boxes_[size_t(s.department)]->Text();
    const QString mainCode = boxes_[size_t(s.mainAccount)]->Text();
    // The lists are narrowed to one department only when departments are in use and the typed
    // department was resolved to an ID; a code in the box alone is not enough.
    const bool departmentKnown = !holders_[size_t(s.departmentID)]->text().isEmpty() && gDR部門設定;
    const bool mainKnown = !holders_[size_t(s.mainID)]->text().isEmpty();
    const vb::CollectionPtr& col = main ? gDRCol主科目 : gDRCol副科目;
    // The list has already been emptied, so a sub-account picker without a resolved main account
    // offers nothing rather than the previous account's entries.
    if (!col || (!main && !mainKnown)) return;
    // The collection counts from 1, in the Visual Basic manner.
    for (int i = 1; i <= col->count(); ++i) {
        const vb::Variant entry = col->item(i);
        int32_t data = 0;
        if (main) {
            if (departmentKnown && valueOf(element(entry, 15)) != valueOf(department)) continue;
            // The row data is what applyPicked later uses as the key into gDRCol主科目, and what
            // boxSpace tries to match for preselection. Element 17 serves the department's list,
            // element 1 the general one.
            data = vb::CLng(entry(departmentKnown ? 17 : 1));
        } else {
            if (departmentKnown && valueOf(element(entry, 18)) != valueOf(department)) continue;
            if (valueOf(element(entry, 2)) != valueOf(mainCode)) continue;
            data = int32_t(valueOf(element(entry, 6)));
        }
        // The row number comes from addListItem because skipped entries make it differ from i.
        list->setItemData(list->addListItem(element(entry, main ? 3 : 5)), data);
    }
}

// Lays the picker over the given widget, keeping the picker's own size, and selects a row before
// giving it the focus. Both widgets need an entry in places_. With firstWhenNone the data is
// ignored and the first row is taken, or none in an empty list.
void DR仕訳明細部門別::openPicker(int picker, QWidget* over, const vb::Variant& data, bool firstWhenNone) {
    forms::ComboBox* list = pickers_[size_t(picker)];
    const forms::TwipsPlacement& at = places_[over];
    forms::TwipsPlacement& place = places_[list];
    place.move(at.left(), at.top(), place.width(), place.height());
    // Shown before sfFocus, since a hidden widget cannot take the focus, and raised so that the
    // neighbouring fields do not cover it.
    list->show();
    list->raise();
    if (firstWhenNone) {
        list->setListIndex(list->listCount() > 0 ? 0 : -1);
    } else if (!sfSelectListFromData(list, data).isEmpty()) {
        list->setListIndex(-1);
    }
    // Taking the focus runs pickerGotFocus, which drops the list down.
    sfFocus(list);
}

// Boxes 0 to 4 are debit and 5 to 9 credit. Box 10 also gets the credit side here, but it matches
// none of that side's fields and is handled by its own branch.
void DR仕訳明細部門別::boxSpace(int index) {
    const Side& s = side(index < 5 ? 0 : 1);
    lumeno::SuperTB* box = boxes_[size_t(index)];
    const double value = valueOf(box->Text());
    if (index == s.department) {
        openPicker(index < 5 ? 0 : 6, box, value, false);
    } else if (index == s.mainAccount) {
        const QString department = boxes_[size_t(s.department)]->Text();
        // With a department the key is the department followed by a four-digit account: department
        // 12 and account 345 give 12 * 10000 + 345 = 120345. Without one it is just 345.
        const double key = department.isEmpty() ? value : valueOf(department) * 10000 + value;
        openPicker(index < 5 ? 1 : 7, box, key, value <= 0);
    } else if (index == s.subAccount) {
        forms::ComboBox* list = pickers_[size_t(index < 5 ? 2 : 8)];
        forms::TwipsPlacement& place = places_[list];
        // The sub-account picker is made 2000 twips wider than its box; this has to come before
        // openPicker, which keeps the width it finds.
        place.move(place.left(), place.top(), places_[box].width() + 2000, place.height());
        // Main account 345 and sub-account 7 give "03450007", matched as the number 3450007. An
        // empty code counts as "0000", and the first row is then selected instead.
        const QString key = codeKey(boxes_[size_t(s.mainAccount)]->Text()) + codeKey(box->Text());
        openPicker(index < 5 ? 2 : 8, box, valueOf(key), value <= 0);
    } else if (index == 10) {
        relay_->Event摘要選択実行(holders_[2]->text(), holders_[3]->text(), holders_[8]->text(),
                                  holders_[9]->text());
    } else {
        // Amount and tax boxes end here; openCalculator itself turns away any other index.
        openCalculator(index);
    }
}

// ---- The pickers' own handling -----------------------------------------------------------------

void DR仕訳明細部門別::pickerGotFocus(int index) {
    // Paints the row at once, before the popup opens over it.
    repaint();
    // The business-kind pickers are placed and preselected here again, so they come up correctly
    // even when the focus reaches them without openPicker.
    if (index == 12 || index == 13) {
        forms::ComboBox* list = pickers_[size_t(index)];
        const forms::TwipsPlacement& cell = places_[cells_[size_t(index == 12 ? 19 : 20)]];
        forms::TwipsPlacement& place = places_[list];
        place.move(cell.left(), cell.top(), place.width(), place.height());
        if (!sfSelectListFromData(list, valueOf(holders_[size_t(index == 12 ? 14 : 15)]->text())).isEmpty())
            list->setListIndex(-1);
    }
    pickers_[size_t(index)]->showPopup();
}

void DR仕訳明細部門別::pickerKeyDown(int index, int16_t& keyCode, int16_t shift) {
    forms::ComboBox* list = pickers_[size_t(index)];
    // With Alt held (shift 4) or the list dropped down, the key is left to the combo box, so
    // arrows and Enter work inside the open list.
    if (shift == 4 || isDroppedDown(list)) return;
    const bool enter = keyCode == 13, right = keyCode == 39, left = keyCode == 37, down = keyCode == 40;
    // Stays -1 when no rule applies. The first matching rule wins, so the slip-type cases come
    // before the general ones. On slip type 1, Enter in picker 0 skips the debit main account: to
    // box 2 if cash has sub-accounts, otherwise straight to box 6 on the credit side.
    int to = -1;
    if (index == 0 && (enter || right) && slipType_ == 1)
        to = cashHasSubAccounts_ ? 2 : 6;
    else if (index == 6 && (enter || right) && slipType_ == 2)
        to = cashHasSubAccounts_ ? 7 : 10;
    else if ((index == 1 || index == 7) && right)
        to = index == 1 ? 1 : 6;
    else if ((index == 2 || index == 8) && (enter || right))
        to = index == 2 ? 2 : 7;
    else if ((index == 3 || index == 4 || index == 5 || index == 12) && (enter || right || down))
        to = 3;
    else if ((index == 9 || index == 10 || index == 11 || index == 13) && (enter || right || down))
        to = 8;
    else if ((index == 4 || index == 5 || index == 12) && left)
        to = 1;
    else if ((index == 10 || index == 11 || index == 13) && left)
        to = 6;
    // Moving the focus makes the picker lose it, and pickerLostFocus then applies the selected
    // row. For the account pickers the target is the box underneath, from which applyPicked moves
    // on.
    if (to >= 0)
        focusBox(to);
    else
        cursor(list, keyCode);
    // The key is used up in both cases, so the combo box does not also change its selection.
    keyCode = 0;
}

void DR仕訳明細部門別::pickerKeyPress(int index, int16_t keyAscii) {
    if (pickers_[size_t(index)]->locked() || keyAscii != 32) return;
    const Side& s = side(isCreditPicker(index) ? 1 : 0);
    // An empty holder is passed on as 0.
    auto id = [this](int holder) { return vb::CInt(vb::Variant(valueOf(holders_[size_t(holder)]->text()))); };
    // Brings the credit pickers 6 to 11 onto 0 to 5, so both sides share the branches below.
    // Pickers 3 and up have no search.
    const int at = index - (index >= 6 ? 6 : 0);
    if (index > 11) return;
    // Each search is narrowed by what stands before it: main accounts by the department,
    // sub-accounts by the department and the main account.
    if (at == 0)
        relay_->Event部門検索実行(s.name);
    else if (at == 1)
        relay_->Event主科目検索実行(s.name, id(s.departmentID));
    else if (at == 2)
        relay_->Event副科目検索実行(s.name, id(s.departmentID), id(s.mainID));
}

void DR仕訳明細部門別::pickerLostFocus(int index) {
    // The picker's own list taking the focus is no leaving.
    QWidget* now = QApplication::focusWidget();
    if (now && (now == pickers_[size_t(index)]->view() || pickers_[size_t(index)]->view()->isAncestorOf(now)))
        return;
    try {
        lastSide_ = isCreditPicker(index) ? 1 : 0;
        lowerSetFlags();
        forms::ComboBox* list = pickers_[size_t(index)];
        // A locked picker stays as it is: neither hidden nor applied.
        if (list->locked()) return;
        // Hidden before applying, because applyPicked may move the focus to another box.
        list->hide();
        applyPicked(index);
        repaint();
    } catch (const vb::Error& e) {
        // An error from the lookups or conversions is reported here instead of escaping into the
        // event handling.
        forms::msgBox(dfSemCreate(QString(), e.number(), e.description(), QString()), forms::mb::OKOnly);
    }
}

void DR仕訳明細部門別::applyPicked(int index) {
    forms::ComboBox* list = pickers_[size_t(index)];
    const int chosen = list->listIndex();
    // The row data as text is the collection key; it is empty when nothing was chosen.
    const QString key = chosen >= 0 ? QString::number(list->itemData(chosen)) : QString();
    const bool credit = isCreditPicker(index);
    const Side& s = side(credit ? 1 : 0);
    // Folds both sides together: credit pickers 6 to 11 become 0 to 5, and 12 and 13 both become
    // 12, which the default branch handles.
    const int at = index == 12 || index == 13 ? 12 : index - (credit ? 6 : 0);
    vb::Variant entry;
    // Acts as if the operator had pressed Right in the box, so a picked code goes through the same
    // side checks and move as a typed one.
    auto leaveRight = [this](int box) {
        int16_t right = 39, noShift = 0;
        focusBox(box);
        boxOut(box, right, noShift);
    };
    switch (at) {
        case 0:
            if (chosen < 0) return;
            // Emptied first, so a key missing from the collection leaves no old department behind.
            boxes_[size_t(s.department)]->Text(QString());
            if (dfGetCollectionItem(gDRCol部門, key, entry))
                boxes_[size_t(s.department)]->Text(element(entry, 0));
            return;
        case 1: {
            if (chosen < 0) return;
            lumeno::SuperTB* box = boxes_[size_t(s.mainAccount)];
            if (!dfGetCollectionItem(gDRCol主科目, key, entry))
                box->Text(QString());
            else if (element(entry, 1) != box->Text())
                box->Text(element(entry, 1));
            leaveRight(s.mainAccount);
            return;
        }
        case 2: {
            if (chosen < 0) return;
            // The row data lost its leading zeros as a number and gets them back: 3450007 becomes
            // "03450007", and with department "12" the key is "1203450007".
            const QString subKey = boxes_[size_t(s.department)]->Text() +
                                   QString::number(list->itemData(chosen)).rightJustified(8, u'0');
            lumeno::SuperTB* box = boxes_[size_t(s.subAccount)];
            box->Text(dfGetCollectionItem(gDRCol副科目, subKey, entry) ? element(entry, 4) : QString());
            leaveRight(s.subAccount);
            return;
        }
        case 3:
            if (chosen >= 0) {
                // A tax category that cannot be found empties name, ID and rate together, so the
                // three do not contradict each other.
                const bool found = dfGetCollectionItem(gDRCol税区分, key, entry);
                cells_[size_t(s.categoryName)]->setText(found ? list->currentText() : QString());
                setHolder(s.categoryID, found ? element(entry, 0) : QString());
                cells_[size_t(s.rate)]->setText(found ? rateInForce(entry(3), entry(2)) : QString());
            }
            break;
        case 4:
        case 5:
            if (chosen >= 0) {
                cells_[size_t(at == 4 ? s.treatmentName : s.roundingName)]->setText(list->currentText());
                setHolder(at == 4 ? s.treatment : s.rounding, key);
            }
            break;
        default: {
            // Unlike the other pickers, leaving this one without a choice still writes: the kind
            // becomes 0 and the mark follows it. It returns before the tax calculation below.
            const int code = chosen >= 0 ? int(list->itemData(chosen)) : 0;
            cells_[size_t(s.mark)]->setText(
                rowparts::businessKindLetter(QString::number(code)).value_or(QString()));
            setHolder(s.kind, chosen >= 0 ? key : u"0"_qs);
            return;
        }
    }
    // Reached from the tax category, 税処理 and 端数計算 pickers, even with nothing chosen. Box 3 or 8 is
    // named as the edited one so that sideTax works out the tax of that side.
    keyIndex_ = int16_t(credit ? 8 : 3);
    sideTax(s);
}

// ---- Text cells --------------------------------------------------------------------------------

void DR仕訳明細部門別::cellKeyDown(int index, int16_t& keyCode) {
    // Box 1 stands for the whole line here: while it is locked, no cell opens its picker.
    if (boxes_[1]->Locked() || keyCode != 32) return;
    // The space is swallowed before the table is searched, so it is also lost in a cell that has
    // no picker.
    keyCode = 0;
    for (const CellPicker& c : kCellPickers) {
        if (c.cell != index) continue;
        openPicker(c.picker, cells_[size_t(index)], valueOf(holders_[size_t(c.holder)]->text()), false);
        return;
    }
}

// ---- The calculator ------------------------------------------------------------------------------

void DR仕訳明細部門別::openCalculator(int index) {
    // Only the amount and tax boxes of the two sides have a calculator; a double click on another
    // box ends here.
    if (index != 3 && index != 4 && index != 8 && index != 9) return;
    lumeno::SuperTB* box = boxes_[size_t(index)];
    if (box->Locked()) return;
    // Has to be set before the dialog opens, because calculatorOut writes to this box while the
    // dialog is running.
    calculatorTarget_ = int16_t(index);
    frm電卓 calculator(this);
    calculator.初期値(vb::Variant(box->Text()));
    calculator.Out.connect([this](QString& shown) { calculatorOut(shown); });
    // The dialog lives on the stack, so the pointer is valid only while showModal runs and is
    // cleared right after.
    calculator_ = &calculator;
    calculator.showModal();
    calculator_ = nullptr;
}

// The answer goes into the amount box in its own number form: whole yen, or two decimals in a
// dollar company; an answer the box cannot hold (a fraction of a yen, more than two decimals, no
// number, beyond the amount range) leaves the box as it was and says so.
void DR仕訳明細部門別::calculatorOut(const QString& shown) {
    vb::Currency value;
    bool fits = false;
    try {
        fits = vb::Currency::parse(shown.trimmed(), value);
    } catch (const vb::Error&) {
        fits = false;  // beyond the amount range: refused below like any other answer that does not fit
    }
    // The value fits when rounding does not change it: 1234.5 is refused in whole yen but accepted
    // with two decimals, while 1234.567 is refused in both.
    if (fits) fits = value.rounded(gDRドル表示 ? 2 : 0) == value;
    if (!fits) {
        forms::msgBox(u"計算結果「"_qs + shown + u"」は、金額として入力できません。"_qs,
                      forms::mb::OKOnly | forms::mb::Exclamation);
        return;
    }
    boxes_[size_t(calculatorTarget_)]->Text(value.toString());
}

// ---- Whole-row methods --------------------------------------------------------------------------

QString DR仕訳明細部門別::sfLocked(bool LK) {
    EditableRow::sfLocked(LK);
    banner_->setReadOnly(LK);
    // Kept for the 付箋 menu, whose items read it when they are chosen.
    lockedAll_ = LK;
    return {};
}

QString DR仕訳明細部門別::sfSuperTBLocked() {
    // Holder 13 carries the deletion mark; any text other than "1", empty included, means the line
    // is not deleted.
    const bool deleted = holders_[13]->text() == u"1";
    bool off = false;
    for (lumeno::SuperTB* box : boxes_) {
        // Sets the lock both ways, so on a line that is not deleted it also lifts locks placed on
        // these boxes earlier, including those from sfLocked.
        box->Locked(deleted);
        box->SetBackColor(off);
    }
    description_->Locked(deleted);
    description_->SetBackColor(off);
    return {};
}

void DR仕訳明細部門別::sfRefresh() { sfFocus(cells_[0]); }

// Returns the inner text box, the widget that actually takes the focus, not the SuperTB around it.
QWidget* DR仕訳明細部門別::entryField() const { return boxes_[size_t(entryBox_)]->Text1(); }
