#include <QApplication>
#include <QLineEdit>

#include "controls/hizuke/ControlHizuke.h"
#include "controls/hizuke/ErrorBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/vb/Convert.h"

namespace sorvik {

void ControlHizuke::connectBoxes() {
    for (lumeno::SuperTB* box : {m_年, m_月, m_日}) {
        box->Out.connect([this, box](int16_t& keyCode, int16_t& shift) { boxOut(box, keyCode, shift); });
        box->Change.connect([this] { boxChanged(); });
    }
    m_年->LostFocus.connect([this] { yearLostFocus(); });
    m_年->MouseDown.connect([this](int16_t&, int16_t&, float&, float&) { boxPressed(m_年); });
    m_月->MouseDown.connect([this](int16_t&, int16_t&, float&, float&) { boxPressed(m_月); });
    m_Command今日->Click.connect([this] { todayClicked(); });
}

// ---- Leaving and moving between the boxes ----

void ControlHizuke::GoOut(int16_t& KeyCode, int16_t& Shift) {
    errorbox::guard([&] {
        if (CheckMydate()) {
            Out.raise(KeyCode, Shift);
        } else {
            エラー.raise(m_ErrNo);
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
                if (box == m_年) {
                    focusBox(m_月);
                } else if (box == m_月) {
                    focusBox(m_日);
                } else {
                    GoOut(keyCode, shift);
                }
                break;
            case forms::keys::Left:
                if (box == m_年) {
                    GoOut(keyCode, shift);
                } else {
                    focusBox(box == m_月 ? m_年 : m_月);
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

void ControlHizuke::Set白紙() {
    errorbox::guard([&] {
        m_年->Text(QString());
        m_月->Text(QString());
        m_日->Text(QString());
    });
}

// A press that brought the focus into the control was already answered by the entry; any other
// press in the year or month box is remembered until the next entry.
void ControlHizuke::boxPressed(lumeno::SuperTB* box) {
    errorbox::guard([&] {
        if (m_enteringPress == box) {
            m_enteringPress = nullptr;
            return;
        }
        if (box == m_年) m_MouseNen = true;
        if (box == m_月) m_MouseTuki = true;
    });
}

// ---- Focus of the control as a whole ----

// The control is entered when the focus lands in it while it is not entered, and left when the focus
// lands elsewhere in its window. The focus going to another window (a message box, a pop-up, another
// program) neither leaves the control nor, when it comes back, enters it again; the first focus a
// window gives on its activation does enter it.
void ControlHizuke::focusChanged(QWidget*, QWidget* now) {
    m_enteringPress = nullptr;
    if (!now || now->window() != window()) return;
    const bool isIn = isAncestorOf(now);
    if (m_entered && !isIn) {
        m_entered = false;
        exitFocus();
    } else if (!m_entered && isIn) {
        m_entered = true;
        enterFocus(now);
    }
}

// A press in the year or month box keeps the focus where it went; otherwise an empty year takes it.
void ControlHizuke::enterFocus(QWidget* now) {
    errorbox::guard([&] {
        const bool pressedIn年 = now == m_年->Text1();
        if (m_focusInReason == Qt::MouseFocusReason && (pressedIn年 || now == m_月->Text1())) {
            m_MouseNen = false;
            m_MouseTuki = false;
            m_enteringPress = pressedIn年 ? m_年 : m_月;
            return;
        }
        if (m_MouseTuki || m_MouseNen) {
            m_MouseTuki = false;
            m_MouseNen = false;
            return;
        }
        if (m_年->Text().isEmpty()) focusBox(m_年);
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
        if (m_Reki != 西暦) return;
        const QString text = m_年->Text();
        if (text.isEmpty()) return;
        const double value = vb::Val(text);
        if (value >= 0 && value < 100) m_年->Text(vb::CStr(vb::Variant(value + 2000)));
    });
}

}  // namespace sorvik
