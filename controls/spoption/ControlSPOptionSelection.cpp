#include <QFocusEvent>
#include <QKeyEvent>

#include "controls/spoption/ControlSPOption.h"
#include "controls/spoption/ErrorBox.h"
#include "controls/spoption/Shape.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace ravisco {

int16_t ControlSPOption::Value() {
    return errorbox::guardValue<int16_t>(0, [&] { return forms::addTwips16(m_chosen, 1); });
}

// Numbers outside the options shown are refused without a word. The first two accepted sets
// (the re-applications of loading and the first sizing) draw no focus rectangle; every later one
// does, whether or not the group has the focus.
void ControlSPOption::Value(int16_t number) {
    errorbox::guard([&] {
        if (number > m_last + 1 || number < 1) return;
        m_chosen = static_cast<int16_t>(number - 1);
        notify(QStringLiteral("Value"));
        for (int i = 0; i <= m_last; ++i) {
            if (i == m_chosen) {
                m_dot[i]->setVisible(true);
            } else {
                m_selected[i] = false;
                setFocusRectangle(i, false);
                m_dot[i]->setVisible(false);
            }
        }
        m_selected[m_chosen] = true;
        if (m_setCount < 2) {
            ++m_setCount;
        } else {
            setFocusRectangle(m_chosen, true);
        }
    });
}

void ControlSPOption::optionClicked(int index) {
    errorbox::guard([&] {
        if (!m_enabled || m_selected[index]) return;
        m_selected[index] = true;
        setFocusRectangle(index, true);
        m_dot[index]->setVisible(true);
        m_chosen = static_cast<int16_t>(index);
        for (int j = 0; j <= m_last; ++j) {
            if (j == index) continue;
            m_selected[j] = false;
            setFocusRectangle(j, false);
            m_dot[j]->setVisible(false);
        }
        Change.raise();
    });
}

const QString& ControlSPOption::tagAt(int index) const {
    if (index < 0 || index >= kOptions) throw vb::Error(vb::err::kSubscript);
    return m_tagTable[index];
}

void ControlSPOption::keyDown(int16_t& keyCode, int16_t&) {
    errorbox::guard([&] {
        switch (keyCode) {
            case forms::keys::Up:
                if (tagAt(m_chosen).contains(QStringLiteral("上"))) Out.raise(keyCode);
                break;
            case forms::keys::Down:
                if (tagAt(m_chosen).contains(QStringLiteral("下"))) Out.raise(keyCode);
                break;
            case forms::keys::Right:
            case forms::keys::Return: {
                int16_t next = forms::addTwips16(m_chosen, 1);
                if (next > m_last) next = 0;
                Value(forms::addTwips16(next, 1));
                Change.raise();
                break;
            }
            case forms::keys::Left: {
                int16_t previous = forms::addTwips16(m_chosen, -1);
                if (previous < 0) previous = m_last;
                Value(forms::addTwips16(previous, 1));
                Change.raise();
                break;
            }
            default:
                break;
        }
    });
}

void ControlSPOption::keyPressEvent(QKeyEvent* event) {
    forms::translateKeyPress(*event, {[this](int16_t& code, int16_t& shift) { keyDown(code, shift); }, {}});
    event->accept();
}

void ControlSPOption::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    errorbox::guard([&] {
        if (m_chosen < 0) return;
        if (m_chosen >= kOptions) throw vb::Error(vb::err::kSubscript);
        setFocusRectangle(m_chosen, true);
    });
}

void ControlSPOption::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    errorbox::guard([&] { removeFocusRectangles(); });
}

vb::Variant ControlSPOption::BorderStyleDisappear() {
    errorbox::guard([&] { removeFocusRectangles(); });
    return vb::Variant();
}

void ControlSPOption::removeFocusRectangles() {
    for (int i = 0; i <= m_last; ++i) setFocusRectangle(i, false);
}

void ControlSPOption::setFocusRectangle(int index, bool on) {
    m_caption[index]->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
}

bool ControlSPOption::hasFocusRectangle(int index) const {
    return m_caption[index]->frameShape() == QFrame::Box;
}

}  // namespace ravisco
