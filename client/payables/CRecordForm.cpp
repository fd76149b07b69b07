/*
 * Runs a one-record-at-a-time screen as a state machine: a button click is checked against the
 * screen state, carried out through the business class, and followed by a new button mask, control
 * lock and status text. A click enters at cmdButton_Click, goes through runCommand to the
 * command's own method, and comes back to showFormState. state_ is the shared value: it decides
 * which commands act, whether a save inserts or updates, and whether the form may close.
 * buildPattern has to run before the other methods, because they use the number field, status
 * label and focus box it sets.
 */
#include "client/payables/CRecordForm.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/payables/PayablesData.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kEmpty = QStringLiteral("Recordset is Empty");
// By position: moves, 新規 and 編集 on (0 to 5), 保存 and 中止 off (6, 7), 削除 and 検索 on (8, 9), 行追削 off
// (10), the empty place 11, 終了 on (12).
const QString kBrowseMask = QStringLiteral("1111110011001");

// The values double as button indexes and mask positions, so this order has to match the captions
// in buildPattern and the digits of the masks. None keeps place 11, which has no button.
enum Command { First, Previous, Next, Last, New, Edit, Save, Cancel, Delete, Search, Rows, None, Close };

// The states in which each command acts.
bool actsIn(int command, int32_t state) {
    auto in = [state](std::initializer_list<int32_t> states) {
        return std::find(states.begin(), states.end(), state) != states.end();
    };
    // The masks only grey the buttons; this test is what stops a command called in the wrong
    // state. Search and Rows fall to the default and are left to the screen's hooks.
    switch (command) {
        case First:
        case Previous:
        case Next:
        case Last:
            return in({1, 4, 5});
        case New:
            return in({1, 4, 5, 6});
        case Edit:
            return in({1});
        case Save:
        case Cancel:
            return in({2, 3});
        case Delete:
            return in({1, 4});
        case Close:
            return in({1, 4, 5, 6});
        default:
            return true;
    }
}

// The focus-order number a Tag begins with; 0 for none.
int focusNumber(const QString& tag) { return tag.section(u';', 0, 0).toInt(); }

// Clears the busy flag when a command ends, by whatever path.
struct BusyScope {
    // Held by reference, so the form's own flag is cleared on early returns too.
    explicit BusyScope(bool& flag) : flag(flag) { flag = true; }
    ~BusyScope() { flag = false; }
    bool& flag;
};

}  // namespace

CRecordForm::CRecordForm(Settings settings, QWidget* parent)
    : forms::Form(parent), settings_(std::move(settings)) {}

void CRecordForm::buildPattern(lumeno::SuperTB* numberField) {
    number_ = numberField;
    const char16_t* captions[13] = {u"<<",   u"<",    u">",    u">>",     u"新規", u"編集", u"保存",
                                    u"中止", u"削除", u"検索", u"行追削", nullptr, u"終了"};
    for (int i = 0; i < 13; ++i) {
        // The null caption leaves a gap in the bar and a null entry in buttons_, which
        // navigateButtons has to test for.
        if (!captions[i]) continue;
        auto* button = new forms::CommandButton(this);
        button->setName(QStringLiteral("cmdButton"));
        button->setIndex(int16_t(i));
        button->setText(QString::fromUtf16(captions[i]));
        // Without focus of its own, a clicked button does not pull the focus out of the field
        // being typed in.
        button->setFocusPolicy(Qt::NoFocus);
        placeTwips(button, 120 + 660 * i, 60, 630, 360);
        button->Click.connect([this, i] { cmdButton_Click(i); });
        buttons_[i] = button;
    }
    status_ = new forms::Label(this);
    status_->setName(QStringLiteral("sbStatus"));
    placeTwips(status_, 0, 0, 0, 255);
    alignBottom(status_);
    picture_ = new QWidget(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setFocusPolicy(Qt::StrongFocus);
    placeTwips(picture_, 0, 0, 15, 15);
}

void CRecordForm::lockTheControls(bool locked) {
    for (forms::Control* control : controls()) {
        // Controls whose Tag starts with no number, such as the command buttons, are not inputs
        // and keep their state. A Tag "12;x" gives 12, an empty one 0.
        if (focusNumber(control->tag()) == 0) continue;
        const QString type = control->typeName();
        vb::trapValue(false, [&] {
            if (type == u"TextBox" || type == u"ComboBox") {
                control->setMember(QStringLiteral("Locked"), locked);
            } else if (type == u"SuperTB") {
                control->setMember(QStringLiteral("Enabled"), !locked);
                control->setMember(QStringLiteral("ChangeColorOk"), !locked);
            } else if (type == u"CheckBox" || type == u"DataGrid" || type == u"ControlSPCheck" ||
                       type == u"ControlSPOption") {
                control->setMember(QStringLiteral("Enabled"), !locked);
            }
            return true;
        });
    }
}

void CRecordForm::navigateButtons(const QString& mask) {
    const QString m = mask.trimmed();
    // A mask shorter than 13 leaves the remaining buttons as they were.
    for (int k = 0; k < m.size() && k < 13; ++k) {
        if (buttons_[k]) buttons_[k]->setEnabled(m[k] == u'1');
    }
    // Pending events run here, so another click can arrive in the middle of a command; busy_
    // covers that for 終了.
    forms::doEvents();
}

void CRecordForm::updateButtons(std::optional<bool> lock) {
    switch (state_) {
        case 1:
            navigateButtons(kBrowseMask);
            // Moving from row to row passes no lock and so leaves the controls as they are;
            // leaving an edit passes true to lock them again.
            if (lock) lockTheControls(*lock);
            break;
        case 2:
        case 3:
            lockTheControls(false);
            navigateButtons(settings_.editMask);
            break;
        case 4:
            navigateButtons(QStringLiteral("1111100011001"));
            lockTheControls(true);
            break;
        case 5:
            navigateButtons(QStringLiteral("1111100001001"));
            lockTheControls(true);
            break;
        case 6:
            navigateButtons(QStringLiteral("0000100000001"));
            lockTheControls(true);
            break;
        default:
            break;
    }
}

void CRecordForm::showFormState() {
    static const char16_t* texts[] = {u"データベース接続エラー",
                                      u"編集中ではない",
                                      u"編集中",
                                      u"新規レコードの追加中",
                                      u"この伝票は削除されています",
                                      u"この伝票は変更ロックされています"};
    // State 6 takes its text from the screen's settings; the other states index the table
    // directly, so its order is the order of the state numbers.
    if (state_ == 6) {
        status_->setText(settings_.emptyText);
    } else if (state_ >= 0 && state_ <= 5) {
        status_->setText(QString::fromUtf16(texts[state_]));
    }
    // Takes the focus off the input fields; after a click in state 2 or 3, cmdButton_Click then
    // puts it on the number field.
    picture_->setFocus();
}

void CRecordForm::formActivate() {
    // Later activations must not lock the controls again, since the user may be returning to a
    // record in editing.
    if (activated_) return;
    updateButtons(true);
    showFormState();
    activated_ = true;
}

void CRecordForm::queryUnload(int16_t& cancel, int16_t) {
    if (state_ != 2 && state_ != 3) return;
    forms::msgBox(state_ == 2 ? QStringLiteral("カレントレコードの編集作業を終了してください。")
                              : QStringLiteral("カレントレコードの追加作業を終了してください。"),
                  forms::mb::OKOnly | forms::mb::Information, settings_.closeTitle);
    cancel = 1;
}

bool CRecordForm::showFailure(const QString& failure) {
    if (failure.isEmpty()) return false;
    // The screen gets the failure first; the message box appears when its hook returns false. The
    // caller stops in both cases.
    if (!handleFailure(failure)) forms::msgBox(failure, forms::mb::OKOnly | forms::mb::Exclamation);
    return true;
}

void CRecordForm::move(const QString& word, const QString& emptyMessage) {
    // The move starts from the number now in the field; Val turns text without a leading number
    // into 0.
    const vb::Variant number = vb::Val(number_->Text());
    const QString result = business().show(word, number);
    if (result == kEmpty && !emptyMessage.isEmpty()) forms::msgBox(emptyMessage, forms::mb::OKOnly);
}

// A blank record that cannot be made leaves the screen in the state it had, with its buttons.
bool CRecordForm::newCommand() {
    const int32_t before = state_;
    // Set before blank(), so that code reached while the blank record is shown already sees the
    // adding state.
    state_ = 3;
    vb::Variant next;
    if (const QString failed = business().blank(next); !failed.isEmpty()) {
        state_ = before;
        updateButtons();
        showFailure(failed);
        return false;
    }
    number_->Text(vb::CStr(next));
    setDefaults();
    updateButtons();
    return true;
}

bool CRecordForm::saveCommand() {
    if (state_ == 2) {
        bool stored = false;
        const QString failed = business().exists(currentID(), stored);
        if (showFailure(failed)) return false;
        if (!stored) {
            // On Yes the edited values are saved as a new record: state 3 makes the save below
            // pass "新規" instead of "編集". On No the screen stays in editing.
            if (forms::msgBox(settings_.deletedQuestion, forms::mb::YesNo) != forms::answer::Yes)
                return false;
            state_ = 3;
        }
    }
    if (const QString refused = checkBeforeSave(); !refused.isEmpty()) {
        forms::msgBox(refused, forms::mb::OKOnly | forms::mb::Exclamation);
        return false;
    }
    if (showFailure(business().save(state_ == 3 ? QStringLiteral("新規") : QStringLiteral("編集"))))
        return false;
    const QString refreshed = business().refreshNumbers();
    // An empty number list is a valid outcome and does not stop the save from finishing.
    if (refreshed != kEmpty && showFailure(refreshed)) return false;
    state_ = 1;
    updateButtons(true);
    return true;
}

void CRecordForm::cancelCommand() {
    const bool adding = state_ == 3;
    state_ = 1;
    if (showFailure(business().undo())) return;
    // Abandoning the first record of an empty table leaves nothing to browse, hence state 6 rather
    // than 1.
    if (adding && business().recordCount() == 0) state_ = 6;
    // Called before updateButtons, so a state the hook sets is the one the buttons and locks
    // follow.
    afterCancel(adding);
    updateButtons(true);
}

void CRecordForm::deleteCommand() {
    // DefaultButton2 makes No the preset answer, so pressing Enter deletes nothing.
    if (forms::msgBox(QStringLiteral("このデータを削除してもよろしいですか"),
                      forms::mb::YesNo | forms::mb::DefaultButton2 | forms::mb::Question,
                      QStringLiteral("振替伝票削除")) == forms::answer::Yes)
        deleteRecord();
}

// The command of the button; false when it ended early (a failure shown, a question answered No).
bool CRecordForm::runCommand(int index) {
    // A command that does not act in this state counts as ended normally, so the click still
    // refreshes the status line.
    if (!actsIn(index, state_)) return true;
    switch (index) {
        case First:
        case Last:
            business().show(index == First ? QStringLiteral("先頭") : QStringLiteral("最後"), vb::Variant());
            updateButtons();
            return true;
        case Previous:
            move(QStringLiteral("前"), QStringLiteral("前のデータはありません"));
            updateButtons();
            return true;
        case Next:
            move(QStringLiteral("次"), QStringLiteral("次のデータはありません"));
            updateButtons();
            return true;
        case New:
            return newCommand();
        case Edit:
            if (!beforeEdit()) return false;
            state_ = 2;
            updateButtons();
            return true;
        case Save:
            return saveCommand();
        case Cancel:
            cancelCommand();
            return true;
        case Delete:
            deleteCommand();
            return true;
        case Search:
            search();
            return true;
        case Rows:
            rows();
            return true;
        default:
            return true;
    }
}

void CRecordForm::cmdButton_Click(int index) {
    // The load failed, so there is no record to work on and any button closes the screen.
    if (state_ == 0) {
        unload();
        return;
    }
    // Closing while a command is still running would take the form away under it.
    if (index == Close && busy_) return;
    if (index == Close && actsIn(Close, state_)) {
        unload();
        return;
    }
    BusyScope busy(busy_);
    if (!runCommand(index)) return;
    showFormState();
    // Reached by 終了 in state 2 or 3: unload leads to queryUnload, which shows the message and
    // cancels the closing.
    if (index == Close) {
        unload();
        return;
    }
    if (state_ == 2 || state_ == 3) sfFocus(number_);
}
