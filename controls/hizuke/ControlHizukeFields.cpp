#include <QApplication>
#include <QLineEdit>

#include "controls/hizuke/ControlHizuke.h"
#include "controls/hizuke/ErrorBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/vb/Convert.h"

namespace sorvik {

namespace {

constexpr int16_t kKeypad0 = 96;
constexpr int16_t kKeypad9 = 105;

}  // namespace

void ControlHizuke::connectBoxes() {
    for (lumeno::SuperTB* box : {年_, 月_, 日_}) {
        box->Out.connect([this, box](int16_t& keyCode, int16_t& shift) { boxOut(box, keyCode, shift); });
        box->Change.connect([this] { boxChanged(); });
        box->KeyDown.connect(
            [this, box](int16_t& keyCode, int16_t& shift) { typeOverLeadingZero(box, keyCode, shift); });
    }
    年_->LostFocus.connect([this] { yearLostFocus(); });
    年_->MouseDown.connect([this](int16_t&, int16_t&, float&, float&) { boxPressed(年_); });
    月_->MouseDown.connect([this](int16_t&, int16_t&, float&, float&) { boxPressed(月_); });
    command今日_->Click.connect([this] { todayClicked(); });
}

// ---- Leaving and moving between the boxes ----

void ControlHizuke::GoOut(int16_t& KeyCode, int16_t& Shift) {
    errorbox::guard([&] {
        if (CheckMydate()) {
            Out.raise(KeyCode, Shift);
        } else {
            エラー.raise(errNo_);
        }
    });
}

// Enter and Right go on to the next box and leave from the day; Left goes back and leaves from the
// year; Up and Down leave from any box. Moving between the boxes never tests the date.
void ControlHizuke::boxOut(lumeno::SuperTB* box, int16_t& keyCode, int16_t& shift) {
    errorbox::guard([&] {
        switch (keyCode) {
            case forms::keys::Up:
            case forms::keys::Down:
                GoOut(keyCode, shift);
                break;
            case forms::keys::Right:
            case forms::keys::Return:
                if (box == 年_) {
                    focusBox(月_);
                } else if (box == 月_) {
                    focusBox(日_);
                } else {
                    GoOut(keyCode, shift);
                }
                break;
            case forms::keys::Left:
                if (box == 年_) {
                    GoOut(keyCode, shift);
                } else {
                    focusBox(box == 月_ ? 年_ : 月_);
                }
                break;
            default:
                break;
        }
    });
}

void ControlHizuke::focusBox(lumeno::SuperTB* box) { box->callMember(QStringLiteral("SetFocus")); }

void ControlHizuke::boxChanged() {
    errorbox::guard([&] {
        SetYoubi();
        Change.raise();
    });
}

// The boxes' number rule takes no digit behind a lone zero; selecting the zero lets the digit replace it.
void ControlHizuke::typeOverLeadingZero(lumeno::SuperTB* box, int16_t keyCode, int16_t shift) {
    const bool digitKey =
        (keyCode >= '0' && keyCode <= '9' && shift == 0) || (keyCode >= kKeypad0 && keyCode <= kKeypad9);
    QLineEdit* text = box->Text1();
    if (digitKey && text->text() == QLatin1String("0") && !text->hasSelectedText() &&
        text->cursorPosition() == 1)
        text->setSelection(0, 1);
}

void ControlHizuke::Set白紙() {
    errorbox::guard([&] {
        年_->Text(QString());
        月_->Text(QString());
        日_->Text(QString());
    });
}

// A press that brought the focus into the control was already answered by the entry; any other
// press in the year or month box is remembered until the next entry.
void ControlHizuke::boxPressed(lumeno::SuperTB* box) {
    errorbox::guard([&] {
        if (enteringPress_ == box) {
            enteringPress_ = nullptr;
            return;
        }
        if (box == 年_) mouseNen_ = true;
        if (box == 月_) mouseTuki_ = true;
    });
}

// ---- Focus of the control as a whole ----

// The control is entered when the focus lands in it while it is not entered, and left when the focus
// lands elsewhere in its window. The focus going to another window (a message box, a pop-up, another
// program) neither leaves the control nor, when it comes back, enters it again; the first focus a
// window gives on its activation does enter it.
void ControlHizuke::focusChanged(QWidget*, QWidget* now) {
    enteringPress_ = nullptr;
    if (!now || now->window() != window()) return;
    const bool isIn = isAncestorOf(now);
    if (entered_ && !isIn) {
        entered_ = false;
        exitFocus();
    } else if (!entered_ && isIn) {
        entered_ = true;
        enterFocus(now);
    }
}

// A press in the year or month box keeps the focus where it went; otherwise an empty year takes it
// (when it is shown).
void ControlHizuke::enterFocus(QWidget* now) {
    errorbox::guard([&] {
        const bool pressedIn年 = now == 年_->Text1();
        if (focusInReason_ == Qt::MouseFocusReason && (pressedIn年 || now == 月_->Text1())) {
            mouseNen_ = false;
            mouseTuki_ = false;
            enteringPress_ = pressedIn年 ? 年_ : 月_;
            return;
        }
        if (mouseTuki_ || mouseNen_) {
            mouseTuki_ = false;
            mouseNen_ = false;
            return;
        }
        // A window being maximised or restored hands the focus on while its controls are hidden:
        // the year box cannot take it then.
        if (年_->Text().isEmpty() && 年_->isVisible()) focusBox(年_);
    });
}

// A date left malformed or outside its limits is cleared without a report.
void ControlHizuke::exitFocus() {
    errorbox::guard([&] {
        if (!CheckMydate()) Set白紙();
    });
}

// In western mode a year from 0 to 99 means 2000 to 2099.
void ControlHizuke::yearLostFocus() {
    errorbox::guard([&] {
        if (reki_ != 西暦) return;
        const QString text = 年_->Text();
        if (text.isEmpty()) return;
        const double value = vb::Val(text);
        if (value >= 0 && value < 100) 年_->Text(vb::CStr(vb::Variant(value + 2000)));
    });
}

}  // namespace sorvik
