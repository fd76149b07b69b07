/*
 * Carries out the commands of the template editor's button bar. A function key only moves the
 * focus to its button; cmdButton_Click then checks the state, runCommand picks the command and
 * commonExit restores the window, also after a command that returned early or threw a vb::Error.
 * The commands work through business_, whose result strings are empty on success, and call
 * rebindLines after changing the records. state_, the caption of button 8, shift_ and saveFailed_
 * carry information from one command to the next.
 */
#include <QPointer>

#include "Proxy/IProxy.h"
#include "client/slips/ui/SlipLineParts.h"
#include "client/templates/frm自動仕訳伝票.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

// The result text that means no record was found. It is compared exactly, to tell an empty result
// from a real failure.
const QString kEmpty = u"Recordset is Empty"_qs;

// Text without a leading number, such as an empty box, gives 0.
int32_t valOf(const QString& text) { return int32_t(vb::Val(text)); }

}  // namespace

// ---- The dispatcher -----------------------------------------------------------------------------------

void frm自動仕訳伝票::formKeyDown(int16_t& keyCode, int16_t& shift) {
    // Kept for lineCommand, which gets no shift argument and reads it from here.
    shift_ = shift;
    if (keyCode < forms::keys::F1 || keyCode > forms::keys::F12) return;
    // F1 gives 1 and F8 gives 8, so button 0 (<<) and the month panel's buttons 13 and 14 have no
    // key.
    const int index = keyCode - forms::keys::F1 + 1;
    // Cleared ahead of the checks below, so an F key that runs nothing is consumed too.
    keyCode = 0;
    if (index == 11 && !caption().contains(u"定時"_qs)) return;
    // The window must not unload in the middle of a command; cmdButton_Click repeats this test for
    // calls that do not come from a key.
    if (index == 12 && running_) return;
    garvent::ControlCmdButton* button = buttons_[size_t(index)];
    // A key whose button cannot take the focus, or already has it, runs nothing.
    if (!button->isEnabled() || !button->isVisible() || button->hasFocus()) return;
    // The command may close the window (終了), which is destroyed before the focus call returns.
    const QPointer<frm自動仕訳伝票> self(this);
    // Raised only for the duration of the focus call, inside which the command runs.
    fKey_ = true;
    sfFocus(button);
    if (self) fKey_ = false;
}

void frm自動仕訳伝票::cmdButton_Click(int index) {
    // state_ starts at 0, so until another state has been set any button just closes the window.
    if (state_ == 0) {
        forms::setMousePointer(forms::pointer::Default);
        unload();
        return;
    }
    if (index == 12 && running_) return;
    running_ = true;
    // While a template is edited or new, buttons 1 to 3 jump to a field of the line and 4 does
    // nothing. Returning here skips commonExit, which would move the focus from that field to the
    // number box.
    if (index >= 1 && index <= 4 && (state_ == 2 || state_ == 3)) {
        if (index <= 3) fieldJump(index);
        running_ = false;
        return;
    }
    try {
        runCommand(index);
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    commonExit(index);
}

void frm自動仕訳伝票::fieldJump(int index) {
    forms::setMousePointer(forms::pointer::Default);
    lines_->focusRow();
    // index must be 1 to 3, which the caller ensures: 1 takes -13, 2 takes -23, 3 takes -24.
    const double fields[3] = {-13, -23, -24};
    business_->sfSetFocusDR明細(vb::Variant(fields[index - 1]));
}

// A command that does not fit the current state is ignored silently. Index 12 has no case because
// its work, the unload, is done in commonExit.
void frm自動仕訳伝票::runCommand(int index) {
    switch (index) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (state_ == 1 || state_ == 4) browse(index);
            break;
        case 4:
            if (state_ == 1 || state_ == 4 || state_ == 6) newTemplate();
            break;
        case 5:
            if (state_ == 1) editTemplate();
            break;
        case 6:
            if (state_ == 2 || state_ == 3) saveTemplate();
            break;
        case 7:
            cancelTemplate();
            break;
        case 8:
            // One button serves two commands and its caption decides which: newTemplate and, for
            // an administrator, editTemplate set 貼付; saving and cancelling set 削除 again.
            if (buttons_[8]->Caption() == u"貼付")
                pasteLines();
            else if (state_ == 1 || state_ == 4)
                deleteTemplate();
            break;
        case 9:
            copyLines();
            break;
        case 10:
            lineCommand();
            break;
        case 11:
            openMonthPanel();
            break;
        case 13:
            post();
            break;
        case 14:
            closeMonthPanel();
            break;
        default:
            break;
    }
}

void frm自動仕訳伝票::commonExit(int index) {
    updateStatus();
    if (index == 12) {
        unload();
        return;
    }
    running_ = false;
    forms::setMousePointer(forms::pointer::Default);
    if (index == 10) {
        lines_->focusRow();
        // Cleared here too, because an error thrown in lineCommand skips its own reset and the
        // next line command would still count as shifted.
        shift_ = 0;
    } else if (monthPanel_->isVisible()) {
        sfFocus(buttons_[13]);
    } else {
        sfFocus(boxes_[0]);
    }
    // The commands change state_ without telling the line rows, so the rows receive it here.
    business_->Send状態ToDR振伝明細(vb::Variant(state_));
}

// ---- Navigation -----------------------------------------------------------------------------------------

void frm自動仕訳伝票::browse(int index) {
    const QString moves[4] = {u"先頭"_qs, u"前"_qs, u"次"_qs, u"最後"_qs};
    // Only the single steps start from the number on screen: with 12 shown, index 2 asks for 次
    // from 12. First and last pass a plain 1.
    const bool byNumber = index == 1 || index == 2;
    const QString r = business_->sfHSMainTable表示(
        moves[index], byNumber ? vb::Variant(valOf(boxes_[0]->Text())) : vb::Variant(1), state_);
    if (r == kEmpty) {
        if (index <= 1) forms::msgBox(u"前のデータはありません"_qs, forms::mb::OKOnly);
        if (index == 2) forms::msgBox(u"次のデータはありません"_qs, forms::mb::OKOnly);
        if (byNumber) state_ = 1;
    } else if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
    }
    rebindLines();
    updateButtons();
}

// ---- New, edit, save, cancel, delete ----------------------------------------------------------------

void frm自動仕訳伝票::newTemplate() {
    state_ = 3;
    // Read before sfSet白紙 and the new number replace the boxes; cancelTemplate puts these values
    // back.
    keptNumber_ = boxes_[0]->Text();
    keptName_ = boxes_[2]->Text();
    vb::Variant number;
    const QString r = business_->sfSet白紙(number);
    rebindLines();
    lines_->forgetLastField();  // a new template is entered from its first field
    if (!r.isEmpty()) {
        dfMsgBox(r, forms::mb::Exclamation, caption());
        return;
    }
    boxes_[0]->Text(vb::CStr(number));
    // A new template is live, not posted in this cycle, and periodic when made in periodic mode.
    const auto head = business_->ProxyHS->rstHeader();
    // The company's first template has no row to blank: its row is made here.
    if (dfIsEmptyRst(vb::Variant(head))) head->addNew();
    // In these flags 2 means no and 1 yes, so a template made in periodic mode gets 定時仕訳 = 1.
    head->setValue(u"削除"_qs, 2);
    head->setValue(u"今月の処理"_qs, 2);
    head->setValue(u"編集中"_qs, 2);
    head->setValue(u"定時仕訳"_qs, periodic_ ? 1 : 2);
    head->update();
    checks_[periodic_ ? 1 : 0]->Value(2);
    buttons_[8]->Caption(u"貼付"_qs);
    saveFailed_ = false;
    updateButtons();
}

void frm自動仕訳伝票::editTemplate() {
    const int32_t id = valOf(id_->text());
    // True means the edit lock was obtained. It is keyed by the id in id_, not by the template
    // number the user sees.
    const bool locked = business_->sf編集前処理(id);
    if (!locked && operator_.管理権限 < 1) {
        forms::msgBox(u"他で編集中です"_qs, forms::mb::OKOnly);
        return;
    }
    // An administrator edits a template locked elsewhere as well.
    state_ = 2;
    if (operator_.管理権限 >= 1) buttons_[8]->Caption(u"貼付"_qs);
    saveFailed_ = false;
    // The number box may be changed during editing, so the number to read again after a failed
    // save is taken now.
    loadedNumber_ = boxes_[0]->Text();
    updateButtons();
}

void frm自動仕訳伝票::saveTemplate() {
    if (boxes_[0]->Text().isEmpty()) {
        forms::msgBox(u"仕訳番号が空です。"_qs, forms::mb::OKOnly);
        return;
    }
    if (boxes_[2]->Text().isEmpty()) {
        forms::msgBox(u"コメントが空です。"_qs, forms::mb::OKOnly);
        return;
    }
    const bool editing = state_ == 2;
    // A new template without a posting day is posted on the 1st (the day box is hidden in
    // registration mode, so the header takes the day as well).
    if (!editing && vb::Val(boxes_[1]->Text()) == 0) {
        boxes_[1]->Text(u"1"_qs);
        const auto head = business_->ProxyHS->rstHeader();
        head->setValue(u"日"_qs, 1);
        head->update();
    }
    QString how = editing ? u"編集"_qs : u"新規"_qs;
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString r = business_->sfDatasetSave(how);
    rebindLines();
    if (r.isEmpty()) {
        state_ = 1;
        updateButtons(true);
        business_->sfSet番号Rst();
    } else {
        warn(r);
        // Makes cancelTemplate read the template from the file again instead of undoing. state_ is
        // left as it was, so the entry can be corrected and saved once more.
        saveFailed_ = true;
        const QString numbers = business_->sfSet番号Rst();
        if (!numbers.isEmpty() && numbers != kEmpty) warn(numbers + u" | Form_Load Business.sfSet番号Rst"_qs);
        if (editing) return;
    }
    buttons_[8]->Caption(u"削除"_qs);
}

// The template read again from the file by its number, without the browsing condition.
bool frm自動仕訳伝票::reread(const vb::Variant& number) {
    const QString r =
        business_->sfHSMainTable表示(u"GoToZero"_qs, vb::Variant(valOf(vb::CStr(number))), state_);
    rebindLines();
    if (r == kEmpty) {
        forms::msgBox(r, forms::mb::OKOnly);
        state_ = 1;
    } else if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
    }
    return true;
}

// After a failed save the edited template is read again by the number it was loaded with (a new one:
// the template shown before 新規); otherwise the loaded values come back.
void frm自動仕訳伝票::cancelTemplate() {
    const int32_t before = state_;
    state_ = 1;
    if (before == 2 || before == 3) {
        if (saveFailed_) {
            reread(before == 2 ? loadedNumber_ : keptNumber_);
        } else {
            const QString r = business_->sfDatasetUndo();
            rebindLines();
            if (!r.isEmpty()) {
                // The return below skips the release further down, so the lock is given up here.
                if (before == 2) business_->sf編集後処理(valOf(id_->text()));
                dfMsgBox(r, forms::mb::Exclamation, caption());
                return;
            }
            if (before == 3) {
                boxes_[0]->Text(keptNumber_);
                boxes_[2]->Text(keptName_);
            }
        }
        if (before == 2) business_->sf編集後処理(valOf(id_->text()));
        // Cancelling the very first template leaves nothing to show; in state 6, runCommand still
        // accepts 新規.
        if (before == 3 && business_->データ件数() == 0) state_ = 6;
        saveFailed_ = false;
        updateButtons(true);
    }
    buttons_[8]->Caption(u"削除"_qs);
}

void frm自動仕訳伝票::deleteTemplate() {
    const int32_t id = valOf(id_->text());
    // Locked before the question is asked. Unlike in editTemplate, a refused lock stops an
    // administrator too, and each exit without a deletion releases it.
    if (!business_->sf編集前処理(id)) {
        forms::msgBox(u"他で編集中です"_qs, forms::mb::OKOnly);
        return;
    }
    if (operator_.管理権限 < 1) {
        business_->sf編集後処理(id);
        forms::msgBox(u"権限がありません"_qs, forms::mb::OKOnly);
        return;
    }
    // The default answer is No, and an empty number box counts as a refusal even after Yes.
    if (forms::msgBox(u"この伝票データを削除してもよろしいですか"_qs,
                      forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2,
                      u"振替伝票削除"_qs) != forms::answer::Yes ||
        boxes_[0]->Text().isEmpty()) {
        business_->sf編集後処理(id);
        return;
    }
    const int32_t number = valOf(boxes_[0]->Text());
    QString r = business_->sfDatasetDelete(id);
    if (!r.isEmpty()) {
        business_->sf編集後処理(id);
        warn(r);
        return;
    }
    // The neighbour is sought from the deleted number: with 3, 5 and 8, deleting 5 shows 8, while
    // deleting 8 finds no next and falls back to the last, 5.
    r = business_->sfHSMainTable表示(u"次"_qs, number, state_);
    if (r == kEmpty) r = business_->sfHSMainTable表示(u"最後"_qs, vb::Variant(1), state_);
    if (r == kEmpty) {
        state_ = 6;
        vb::Variant blank;
        business_->sfSet白紙(blank);
        // An empty file is a normal outcome here, so the text is dropped and the buttons are still
        // updated.
        r.clear();
    }
    business_->sfSet番号Rst();
    rebindLines();
    if (!r.isEmpty()) {
        warn(r + u" | cmdButton Business.sfHSMainTable表示"_qs);
        return;
    }
    updateButtons(true);
}

// ---- Lines ---------------------------------------------------------------------------------------------

void frm自動仕訳伝票::copyLines() {
    const QString r = copyClipboardLines(business_->ProxyHS->rstSub(0));
    if (!r.isEmpty()) warn(r);
}

void frm自動仕訳伝票::pasteLines() {
    sfFocus(boxes_[0]);
    const QString r = pasteClipboardLines(business_->ProxyHS->rstSub(0));
    // Sorting, totals and rebinding follow even when the paste reports a problem, so the screen
    // matches the records before the warning appears.
    business_->ProxyHS->sf明細Sort(0, u"順番 ASC"_qs);
    business_->合計計算実行();
    rebindLines();
    if (!r.isEmpty()) warn(r);
}

void frm自動仕訳伝票::lineCommand() {
    QString r;
    // Only Shift alone (1) deletes; no modifier, or Shift with Ctrl (3), inserts a line.
    if (shift_ != 1)
        r = business_->sf行挿入();
    else if (operator_.管理権限 >= 1)
        r = business_->sf行削除(1);
    else
        r = business_->sf行削除文();
    rebindLines();
    if (!r.isEmpty()) warn(r);
    shift_ = 0;
}
