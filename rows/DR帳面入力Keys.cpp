// The ledger-entry line's keys, focus, checks, line moves and public focus and blanking operations.
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QScopeGuard>

#include "common/M安全なプロシージャ_Arrays.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/pallumo/MultiLineTB.h"
#include "controls/supertb/SuperTB.h"
#include "rows/AccountKeys.h"
#include "rows/DR帳面入力.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;
using accountkeys::format0000;
namespace keys = forms::keys;

namespace {

constexpr int kIMEOff = 2;
constexpr int kIMEHiragana = 4;
// Moves of the field table besides focusing a box.
constexpr int kTagNavigation = -1, kNextLine = -3, kUnlockTax = -4, kDate = -5;

bool isSide(const QString& side) { return side == u"借方"; }

}  // namespace

// Each handler captures its index by value, so one method serves a whole family of parts and the
// index tells it which rule applies. Typing into an amount runs boxKeyDown, which marks the box as
// typed in, then boxChanged, which taxes it, and on leaving boxOut and boxLostFocus.
void DR帳面入力::connectParts() {
    // 5, 6 and 7 are left out because those slots of boxes_ have no field; loops over the whole of
    // boxes_ must test for null.
    for (int i : {0, 1, 2, 3, 4, 8, 9, 10}) {
        lumeno::SuperTB* box = boxes_[size_t(i)];
        box->Change.connect([this, i] { boxChanged(i); });
        box->KeyDown.connect([this, i](int16_t& keyCode, int16_t&) { boxKeyDown(i, keyCode); });
        box->Out.connect([this, i](int16_t& keyCode, int16_t& shift) { boxOut(i, keyCode, shift); });
        box->Enzan.connect([this, i](int16_t& keyAscii) { boxPlus(i, keyAscii); });
        box->GotFocus.connect([this, i] { boxGotFocus(i); });
        box->LostFocus.connect([this, i] { boxLostFocus(i); });
        box->MouseDown.connect([this, box](int16_t& button, int16_t&, float&, float&) {
            if (button & 2) showNoteMenu(box);
        });
        if (i == 3 || i == 4 || i == 8 || i == 9)
            box->DblClick.connect([this, i] {
                if (!boxes_[size_t(i)]->Locked()) openCalculator(i);
            });
    }
    // Cells 1 and 2 are not wired; their empty names only keep the table indexed by cell number.
    for (int i : {0, 3, 4, 5, 6, 7, 8, 9}) {
        static const char16_t* const names[10] = {u"順番",
                                                  u"",
                                                  u"",
                                                  u"借方部門名",
                                                  u"借方主科目名",
                                                  u"借方副科目名",
                                                  u"借方税区分名",
                                                  u"借方税率",
                                                  u"借方税処理名",
                                                  u"借方端数計算名"};
        const QString name = QString::fromUtf16(names[i]);
        cells_[size_t(i)]->Change.connect([this, name] { propertyChanged(name); });
    }
    for (int i : {6, 8, 9})
        cells_[size_t(i)]->KeyDown.connect(
            [this, i](int16_t& keyCode, int16_t&) { cellKeyDown(i, keyCode); });
    for (int i : {0, 1, 2, 3, 4, 5, 12}) {
        forms::ComboBox* list = lists_[size_t(i)];
        list->GotFocus.connect([this, i] { listGotFocus(i); });
        list->LostFocus.connect([this, i] { listLostFocus(i); });
        list->KeyDown.connect(
            [this, i](int16_t& keyCode, int16_t& shift) { listKeyDown(i, keyCode, shift); });
        list->KeyPress.connect([this, i](int16_t& keyAscii) { listKeyPress(i, keyAscii); });
        // The drop-down view is a widget of its own, so its events reach this row only through the
        // event filter.
        list->view()->installEventFilter(this);
    }
    date_->Change.connect([this] { propertyChanged(u"日付"_qs); });
    date_->Out.connect([this](int16_t& keyCode, int16_t&) { dateOut(keyCode); });
    description_->Change.connect([this] { propertyChanged(u"摘要"_qs); });
    description_->Out.connect([this](int16_t& keyCode, int16_t& shift) { descriptionOut(keyCode, shift); });
    description_->Click.connect([this] { boxes_[10]->lower(); });
    description_->KeyDown.connect([this](int16_t& keyCode, int16_t&) {
        if (keyCode == keys::Delete) lowerSetFlags();
    });
    description_->GotFocus.connect([this] {
        description_->IMEMode(kIMEHiragana);
        boxes_[10]->lower();
        description_->raise();
    });
    description_->LostFocus.connect([this] {
        description_->IMEMode(kIMEOff);
        bool off = false;
        description_->SetBackColor(off);
    });
}

// ---- Keys inside a field ------------------------------------------------------------------------

void DR帳面入力::boxKeyDown(int index, int16_t& keyCode) {
    // Both marks are raised before the change arrives: amountChanged taxes an amount only while
    // typingIndex_ names its box, and lineTax writes a tax only while taxIndex_ marks an edit as
    // pending. boxChanged resets typingIndex_ after each change, so every key has to raise it
    // anew. A value written by code thus leaves the other side alone.
    typingIndex_ = int16_t(index);
    taxIndex_ = int16_t(index);
    if (boxes_[size_t(index)]->Locked()) return;
    if (keyCode == keys::Delete) lowerSetFlags();
    if (keyCode != keys::Space) return;
    // The Space is used up here, so it does not end up in the field as text. Codes (0 to 2) open
    // their list, 10 the host's description picker, and the amounts and taxes (3, 4, 8, 9) the
    // calculator.
    keyCode = 0;
    if (index <= 2) {
        openBoxList(index);
    } else if (index == 10) {
        // The line has a single account, so its main and sub-account IDs are handed over twice,
        // filling both pairs of arguments.
        const QString main = holders_[2]->text(), sub = holders_[3]->text();
        relay_->Event摘要選択実行(main, sub, main, sub);
    } else {
        openCalculator(index);
    }
}

// The name cells have no lock test of their own here: they follow the lock of the main-account
// box. Also called by sfSetFocus with a made-up Space to open the list.
void DR帳面入力::cellKeyDown(int index, int16_t& keyCode) {
    if (boxes_[1]->Locked() || keyCode != keys::Space) return;
    keyCode = 0;
    openCellList(index);
}

// "+" copies the field from the nearest earlier line the host finds; the amounts keep their "+".
void DR帳面入力::boxPlus(int index, int16_t& keyAscii) {
    // The question and the answer travel through fields of relay_: the field index goes in, the
    // handler of the event leaves its answer, and it is read back straight after the call. The
    // answer is cleared first, so that an event nobody answers reads as empty and not as the
    // previous copy.
    lumeno::SuperTB* box = boxes_[size_t(index)];
    if (box->Locked() || index == 3 || index == 8) return;
    keyAscii = 0;
    relay_->上からコピーのフィールド = int16_t(index);
    relay_->上からコピーの戻り値.clear();
    // A sub-account code means something only within its main account, so the host also needs the
    // line's main-account code.
    if (index == 2) relay_->今の主科目の順番 = boxes_[1]->Text();
    relay_->Event上からコピー実行();
    const QString answer = relay_->上からコピーの戻り値;
    if (answer.isEmpty()) return;
    // For the description number the answer is text, not a number: it is added to the end of the
    // description and the number box stays as it is.
    if (index == 10)
        description_->Text(description_->Text() + answer);
    else
        box->Text(answer);
    // A copied value leaves its field as if Right had been pressed, so the checks and moves of
    // boxOut apply to it as to a typed one.
    int16_t right = keys::Right, noShift = 0;
    boxOut(index, right, noShift);
}

// ---- Leaving keys -----------------------------------------------------------------------------

int DR帳面入力::moveFor(int index, int16_t key) const {
    // The result is a box index when it is 0 or more, else one of the negative move constants.
    // Keys without a case of their own fall through to kTagNavigation, which leaves the choice to
    // cursor(). Example: Enter in the debit amount (3) gives 8, while Enter in 8 has no case and
    // gives kTagNavigation.
    const bool enter = key == keys::Return || key == keys::Right, left = key == keys::Left,
               up = key == keys::Up, down = key == keys::Down;
    // "1" is 税別入力, the first entry sfInitCombo puts into the 税処理 list, whose data count from 1.
    // Only then does Down in an amount lead to its tax box.
    const bool byHand = holders_[5]->text() == u"1";
    switch (index) {
        case 0:
            if (down) return kNextLine;
            break;
        case 1:
            if (left) return gDR部門設定 ? 0 : kDate;
            if (down) return boxes_[2]->Text().isEmpty() ? kNextLine : 2;
            break;
        case 2:
        case 10:
            if (down) return kNextLine;
            break;
        case 3:
        case 8:
            if (enter && index == 3) return 8;
            if (down) return byHand ? kUnlockTax : kNextLine;
            break;
        case 4:
            if (enter) return 8;
            if (left) return 1;
            break;
        case 9:
            if (up) return 8;
            if (enter) return 10;
            if (left) return 1;
            break;
        default:
            break;
    }
    return kTagNavigation;
}

// Leaving a field checks it and moves on, through the focus handlers of both fields, each of which
// would repaint the row; the row is repainted once, with the field it moved to.
void DR帳面入力::boxOut(int index, int16_t& keyCode, int16_t shift) {
    // A count and not a flag, since leaving a field can nest: a list losing focus calls boxOut
    // itself through chooseFromList. The inner block must end before repaintRow, or the count
    // would still be above zero and the repaint dropped; the guard lowers it on an exception too.
    ++paintsHeld_;
    {
        const auto release = qScopeGuard([this] { --paintsHeld_; });
        leaveBox(index, keyCode, shift);
    }
    repaintRow();
}

void DR帳面入力::repaintRow() {
    if (paintsHeld_ == 0) repaint();
}

void DR帳面入力::leaveBox(int index, int16_t& keyCode, int16_t shift) {
    // These keys go backward or on to the next code, so the line may still be incomplete and is
    // not checked. This is worked out from the real field, before index is changed below.
    const bool skip = (keyCode == keys::Right && index == 0) || (keyCode == keys::Left && index == 1) ||
                      (keyCode == keys::Up && index == 2);
    // Enter, Right and Left leave the sub-account as if from the main account. Left in box 2
    // therefore ends in moveFor(1, Left): the department, or the date when departments are not in
    // use. Down and Up keep index 2.
    if (index == 2 && (keyCode == keys::Return || keyCode == keys::Right || keyCode == keys::Left)) index = 1;
    vb::Variant retVal = skip;
    sfInspect_SuperTB1借方(retVal);
    // A Boolean coming back means the check was skipped; otherwise the number is the faulty box
    // plus one, so 3 puts the cursor into boxes_[2]. The key is dropped and the cursor stays
    // within the line.
    const int fault = retVal.type() == vb::VarType::Boolean ? 0 : vb::CInt(retVal);
    if (fault >= 1 && fault <= 3) {
        keyCode = 0;
        sfFocus(boxes_[size_t(fault - 1)]);
        return;
    }
    if (shift == forms::kShiftMask && (keyCode == keys::Up || keyCode == keys::Down)) {
        const bool up = keyCode == keys::Up;
        keyCode = 0;
        gate(up ? u"上に行移動"_qs : u"下に行移動"_qs);
        return;
    }
    // The key is copied before keyCode is cleared: the field must not act on it again, but
    // cursor() still needs it.
    const int move = moveFor(index, keyCode);
    const int16_t key = keyCode;
    keyCode = 0;
    if (move >= 0) {
        sfFocus(boxes_[size_t(move)]);
    } else if (move == kDate) {
        sfFocus(date_);
    } else if (move == kUnlockTax) {
        lumeno::SuperTB* tax = boxes_[index == 3 ? 4 : 9];
        tax->Locked(false);
        sfFocus(tax);
    } else if (move == kNextLine) {
        nextLine(index);
    } else {
        // cursor() answers 上 or 下 when the move leads off the line. Going up needs no test of a
        // refusal, because sfInspect_スクロール refuses only MoveNext.
        const QString answer = cursor(boxes_[size_t(index)], key);
        if (answer == u"上")
            gate(u"MovePrevious"_qs);
        else if (answer == u"下")
            nextLine(index);
    }
}

// To the next line from a field: a new line starts at its date, a move from the sub-account lands
// on the main account, a refused move keeps the field.
void DR帳面入力::nextLine(int index) {
    // Only Down and a 下 answer arrive here with index 2, as leaveBox turns the other leaving keys
    // of the sub-account into index 1.
    bool passed = true;
    const QString answer = gate(u"MoveNext"_qs, &passed);
    if (!passed) {
        sfFocus(boxes_[size_t(index)]);
        boxes_[size_t(index)]->Refresh();
    } else if (answer == u"NewLine") {
        sfFocus(date_);
    } else if (index == 2) {
        sfFocus(boxes_[1]);
    }
}

void DR帳面入力::descriptionOut(int16_t& keyCode, int16_t shift) {
    const int16_t key = keyCode;
    keyCode = 0;
    if (shift == forms::kShiftMask && (key == keys::Up || key == keys::Down)) {
        gate(key == keys::Up ? u"上に行移動"_qs : u"下に行移動"_qs);
        return;
    }
    if (key == keys::Down) return descriptionNextLine(true);
    if (key == keys::Return || key == keys::Right) {
        sfFocus(date_);
        return descriptionNextLine(false);
    }
    const QString answer = cursor(description_, key);
    if (answer == u"上") {
        bool passed = true;
        gate(u"MovePrevious"_qs, &passed);
        if (passed) {
            // Focusing box 10 makes boxGotFocus raise it over the description, so the description
            // has to be raised again before it takes the cursor.
            sfFocus(boxes_[10]);
            description_->raise();
            sfFocus(description_);
        }
    } else if (answer == u"下") {
        descriptionNextLine(true);
    }
}

// A plain move keeps the cursor in the description column of the next line; a new line, a forward
// move (Enter, Right) and a refused move put it into the date. Either way the cursor passes through
// the description number, whose leaving rules run.
void DR帳面入力::descriptionNextLine(bool plain) {
    bool passed = true;
    const QString answer = gate(u"MoveNext"_qs, &passed);
    sfFocus(boxes_[10]);
    description_->raise();
    if (plain && passed && answer != u"NewLine")
        sfFocus(description_);
    else
        sfFocus(date_);
}

// The answers of gate are not used: after a plain move, a new line or a refusal alike the cursor
// belongs in the date, where it already is.
void DR帳面入力::dateOut(int16_t& keyCode) {
    const int16_t key = keyCode;
    keyCode = 0;
    if (key == keys::Down) {
        gate(u"MoveNext"_qs);
    } else if (key == keys::Up) {
        gate(u"MovePrevious"_qs);
    } else {
        const QString answer = cursor(date_, key);
        if (answer == u"上")
            gate(u"MovePrevious"_qs);
        else if (answer == u"下")
            gate(u"MoveNext"_qs);
    }
}

// ---- Focus entering and leaving ---------------------------------------------------------------

void DR帳面入力::boxGotFocus(int index) {
    repaintRow();
    // Noted even when the row is not being edited, so that sfGotFocusByNo can run the entry rules
    // again later for the same field.
    gotFocusNo_ = int16_t(index);
    if (index != 10) description_->raise();
    if (!isEditing()) return;
    lumeno::SuperTB* box = boxes_[size_t(index)];
    if (index != 9) box->IMEMode(kIMEOff);
    // The two account lists depend on the codes typed before them, so they are filled on entry,
    // when the department and main account of the line are known.
    if (index == 1) fillMainList();
    if (index == 2) fillSubList();
    if (index == 3) {
        bool off = false;
        boxes_[4]->SetBackColor(off);
    }
    // The tax is typed only under 税別入力; otherwise the cursor goes back to the amount.
    if (index == 4 && holders_[5]->text() != u"1") {
        sfFocus(boxes_[3]);
        return;
    }
    if (index == 10) box->raise();
    lowerSetFlags();
    box->Refresh();
    // The yield can run other handlers of this row, so it comes last and nothing after it relies
    // on the row's state.
    forms::doEvents();
}

void DR帳面入力::boxLostFocus(int index) {
    if (index == 3 || index == 4) reportAmounts(true);
    if (index == 8 || index == 9) reportAmounts(false);
    lumeno::SuperTB* box = boxes_[size_t(index)];
    // The typed number is turned into description text by the host, then emptied and put behind
    // the description again. The number must be handed over before it is emptied.
    if (index == 10 && !box->Text().isEmpty()) {
        relay_->Event摘要直接選択実行(box->Text());
        box->Text(QString());
        box->lower();
    }
    box->IMEMode(kIMEOff);
    bool off = false;
    box->SetBackColor(off);
    repaintRow();
}

// The side's totals, then the running balance, asked twice with a yield after each.
void DR帳面入力::reportAmounts(bool debit) {
    relay_->Event合計計算実行(debit ? u"借方"_qs : u"貸方"_qs, boxes_[debit ? 3 : 8]->Text(),
                              boxes_[debit ? 4 : 9]->Text(), cells_[8]->text());
    const int16_t line =
        vb::trapValue(int16_t(0), [this] { return vb::CInt(vb::Variant(vb::Val(cells_[0]->text()))); });
    for (int i = 0; i < 2; ++i) {
        relay_->Event残高計算実行(line);
        forms::doEvents();
    }
}

// ---- Checks and the move gate -------------------------------------------------------------------

QString DR帳面入力::sfInspect_SuperTB1借方(vb::Variant& RetVal) {
    return vb::trap(u"sfInspect_SuperTB1借方 "_qs, [&]() -> QString {
        // "22" makes the sub-account box findable by its tag; "-22", set at the end, takes it out,
        // since sfSetFocus compares the tag's number. It is reset before the early returns, so a
        // skipped check also leaves the box reachable.
        boxes_[2]->setTag(u"22"_qs);
        // RetVal works both ways: a Boolean true coming in skips the check and stays as it is;
        // otherwise it goes out as 0 for no fault, or 1, 2, 3 for department, main account and
        // sub-account. The tests run in that order, so the first faulty field is the one reported.
        if (RetVal.type() == vb::VarType::Boolean && vb::CBool(RetVal)) return {};
        RetVal = 0;
        if (loadedLine()) return {};
        const QString department = boxes_[0]->Text(), main = boxes_[1]->Text();
        const bool hasDepartment = !holders_[1]->text().isEmpty();
        const bool hasMain = !holders_[2]->text().isEmpty();
        const bool hasSub = !holders_[3]->text().isEmpty();
        if (gDR部門設定 && (hasSub || hasMain || !main.isEmpty()) && !hasDepartment) {
            RetVal = 1;
            return {};
        }
        if (hasSub && !hasMain) {
            RetVal = 2;
            return {};
        }
        vb::Variant entry;
        // The ID was written when the code was entered; it is looked up again so that the line
        // names a department the collection still holds.
        if (gDR部門設定 && hasDepartment &&
            !dfSearchCollectionByVal(gDRCol部門, 1, vb::Val(holders_[1]->text()), entry)) {
            RetVal = 1;
            return {};
        }
        if (!hasMain) return {};
        // Going through a number drops leading zeros, which matches mainKey: department 3 and
        // account 12 give "30012", and without a department "0012" becomes "12".
        const QString mainKey = QString::number(qint64(vb::Val(department + format0000(main))));
        if (!dfGetCollectionItem(gDRCol主科目, mainKey, entry)) {
            RetVal = 2;
            return {};
        }
        // Element 4 equal to 1 marks an account that must have a sub-account; any other account
        // must have none.
        if (vb::Val(entry(4)) == 1) {
            vb::Variant sub;
            // Unlike the main key this one stays text and keeps its zeros: department 3, account
            // 12, sub-account 5 give "300120005", and without a department "00120005".
            const QString subKey = department + format0000(main) + format0000(boxes_[2]->Text());
            if (!dfGetCollectionItem(gDRCol副科目, subKey, sub) || !hasSub) RetVal = 3;
        } else if (hasSub) {
            RetVal = 3;
        } else {
            boxes_[2]->setTag(u"-22"_qs);
        }
        return {};
    });
}

// The line's only account is checked by sfInspect_SuperTB1借方, so this one reports no fault.
QString DR帳面入力::sfInspect_SuperTB1貸方(vb::Variant& RetVal) {
    RetVal = 0;
    return {};
}

QString DR帳面入力::sfInspect_スクロール(const QString& Move, vb::Variant& RetVal) {
    // Set before anything else, so every move counts as allowed unless the counter-account rule
    // below refuses it. That rule and the date test apply to MoveNext alone; the other moves go
    // straight to the event.
    RetVal = true;
    return vb::trap(u"sfInspect_スクロール "_qs, [&]() -> QString {
        const bool next = Move == u"MoveNext";
        QString shown;
        if (next) {
            // A line loaded from the books may be a compound entry without counter account: only the
            // lines entered here must name one.
            if (slipType_ == 2 && boxes_[1]->Text().isEmpty() && !loadedLine()) {
                RetVal = false;
                return {};
            }
            // This global carries the answer of the move event: it is lowered before the event and
            // read after it, and if it has been raised meanwhile a new line was begun. The date is
            // read beforehand too, because the event may change what the row shows; the new line
            // then starts with the date of the line just left.
            gDR帳面入力AddNew = false;
            shown = date_->MyDate();
            if (shown.isEmpty()) return u"日付エラー"_qs;
        }
        relay_->FireControlCange(Move);
        if (!next || !gDR帳面入力AddNew) return {};
        date_->MyDate(shown);
        propertyChanged(u"日付"_qs);
        setExisting(u"2"_qs);
        return u"NewLine"_qs;
    });
}

// Callers that leave out `passed` do not learn of a refusal; those that place the cursor
// afterwards ask for it.
QString DR帳面入力::gate(const QString& Move, bool* passed) {
    vb::Variant retVal;
    const QString answer = sfInspect_スクロール(Move, retVal);
    if (passed) *passed = vb::CBool(retVal);
    return answer;
}

// ---- Public focus, locking and blanking ----------------------------------------------------------

QString DR帳面入力::sfSetFocus(const vb::Variant& TagNo) {
    return vb::trap(u"sfSetFocus "_qs, [&]() -> QString {
        const double number = vb::CDbl(TagNo);
        // The first control of a focusable type with this tag number wins; one of another type
        // with the same number is passed over and the search goes on. Without a match the focus
        // stays where it is.
        for (forms::Control* control : controls()) {
            const QString type = control->typeName();
            if (vb::Val(control->tag()) != number) continue;
            if (type == u"SuperTB" || type == u"MultiLineTB") {
                sfFocus(control);
                return {};
            }
            if (type == u"ControlHizuke" || type == u"ComboBox") {
                // Lists are hidden when they lose the focus, so the control is shown before it is
                // given the cursor.
                control->widget()->show();
                sfFocus(control);
                return {};
            }
            if (type == u"TextBox") {
                // A hidden name cell ends the search without taking the focus. A visible one gets
                // a Space as well, which opens its list under the lock rule of cellKeyDown.
                if (!control->widget()->isHidden()) {
                    sfFocus(control);
                    int16_t space = keys::Space;
                    cellKeyDown(control->index(), space);
                }
                return {};
            }
        }
        return {};
    });
}

void DR帳面入力::dfSetFocusHizuke() { sfFocus(date_); }

QString DR帳面入力::sfGotFocusByNo() {
    return vb::trap(u"sfGotFocusByNo "_qs, [this]() -> QString {
        boxGotFocus(gotFocusNo_);
        return {};
    });
}

QString DR帳面入力::sfLostFocusALL() {
    return vb::trap(u"sfLostFocusALL "_qs, [this]() -> QString {
        bool off = false;
        for (lumeno::SuperTB* box : boxes_)
            if (box) box->SetBackColor(off);
        description_->SetBackColor(off);
        return {};
    });
}

// Works by taking the focus to the line-number cell, so the field being left runs its leaving
// handlers; an amount then reports its totals and balance.
void DR帳面入力::sfRefresh() { sfFocus(cells_[0]); }

QString DR帳面入力::sfLocked(bool LK) {
    EditableRow::sfLocked(LK);
    rowLocked_ = LK;
    return {};
}

// Narrower than sfLocked: it locks the code and amount fields and the description, and touches
// neither the date, the lists nor rowLocked_.
QString DR帳面入力::sfSuperTBLocked() {
    bool off = false;
    for (lumeno::SuperTB* box : boxes_) {
        if (!box) continue;
        box->Locked(true);
        box->SetBackColor(off);
    }
    description_->Locked(true);
    description_->SetBackColor(off);
    return {};
}

QString DR帳面入力::sfSet白紙() {
    return vb::trap(u"sfSet白紙 "_qs, [this]() -> QString {
        for (forms::ComboBox* list : lists_)
            if (list) list->setListIndex(-1);
        // The department comes first because its change rule empties the account fields behind it.
        // With a preset department of 5 the blank line starts with "5" in box 0 and the other
        // boxes empty.
        for (int i : {0, 1, 2, 3, 4, 8, 9, 10})
            boxes_[size_t(i)]->Text(i == 0 && presetDepartment_ > 0 ? QString::number(presetDepartment_)
                                                                    : QString());
        description_->Text(QString());
        date_->Set白紙();
        return {};
    });
}

QString DR帳面入力::sfUndo() { return sfUserControlRefresh(); }

// ---- Values written by the host's pickers --------------------------------------------------------

QString DR帳面入力::sfSet部門の順番(int32_t 順番, const QString& 貸借) {
    return vb::trap(u"sfSet部門の順番 "_qs, [&]() -> QString {
        // The line has one account, kept on the 借方 side, so another side raises error 9. The code
        // is written without the flag setCode raises, so its change rule runs as for a typed code
        // and fills in the ID and name.
        if (!isSide(貸借)) throw vb::Error(9);
        boxes_[0]->Text(QString::number(順番));
        sfFocus(boxes_[0]);
        return {};
    });
}

// Writing the main account empties the sub-account, and with departments in use writing the
// department empties both. A caller setting several codes must go department, main account,
// sub-account.
QString DR帳面入力::sfSet主科目の順番(int32_t 順番, const QString& 貸借) {
    return vb::trap(u"sfSet主科目の順番 "_qs, [&]() -> QString {
        if (!isSide(貸借)) throw vb::Error(9);
        boxes_[1]->Text(QString::number(順番));
        sfFocus(boxes_[1]);
        return {};
    });
}

// The sub-account is looked up by a key built from the department, main-account and sub-account
// boxes, so the first two must already be right when this is called.
QString DR帳面入力::sfSet副科目のコード(int32_t 順番, const QString& 貸借) {
    return vb::trap(u"sfSet副科目のコード "_qs, [&]() -> QString {
        if (!isSide(貸借)) throw vb::Error(9);
        boxes_[2]->Text(QString::number(順番));
        sfFocus(boxes_[2]);
        return {};
    });
}

// The text is added behind what the description already holds, so several picks build up one
// description.
QString DR帳面入力::sfSet摘要文(const QString& 摘要文) {
    return vb::trap(u"sfSet摘要文 "_qs, [&]() -> QString {
        description_->Text(description_->Text() + 摘要文);
        sfFocus(description_);
        return {};
    });
}
