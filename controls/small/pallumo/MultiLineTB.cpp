#include "controls/small/pallumo/MultiLineTB.h"

#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/Trap.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace pallumo {

namespace {

constexpr int kDesignWidth = 2340;
constexpr int kDesignHeight = 615;

int16_t narrow(int32_t value) {
    if (value < INT16_MIN || value > INT16_MAX) throw vb::Error(vb::err::kOverflow);
    return static_cast<int16_t>(value);
}

}  // namespace

MultiLineTB::MultiLineTB(QWidget* parent) : QWidget(parent), Control(this), m_text1(new InnerTextBox(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_text1);
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));
    m_text1->setGeometry(rect());
    connectInnerBox();
    addMembers();
}

void MultiLineTB::connectInnerBox() {
    m_text1->KeyDown.connect([this](int16_t& code, int16_t& shift) { text1KeyDown(code, shift); });
    m_text1->KeyPress.connect([this](int16_t& ascii) { text1KeyPress(ascii); });
    m_text1->KeyUp.connect(
        [this](int16_t& code, int16_t& shift) { trap([&] { KeyUp.raise(code, shift); }); });
    m_text1->Change.connect([this] { relay(Change); });
    m_text1->Click.connect([this] { relay(Click); });
    m_text1->DblClick.connect([this] { relay(DblClick); });
    m_text1->GotFocus.connect([this] { text1GotFocus(); });
    m_text1->LostFocus.connect([this] { text1LostFocus(); });
}

void MultiLineTB::relay(const vb::Event<>& event) {
    trap([&] { event.raise(); });
}

void MultiLineTB::notify(const QString& property) { PropertyChanged.raise(property); }

// ---- Members ----

void MultiLineTB::ChangeColorOk(bool on) {
    trap([&] {
        m_ChangeColorOk = on;
        notify(QStringLiteral("ChangeColorOk"));
    });
}

void MultiLineTB::ChangeColor(uint32_t color) {
    trap([&] {
        m_ChangeColor = color;
        notify(QStringLiteral("ChangeColor"));
    });
}

int16_t MultiLineTB::IMEMode() { return m_text1->imeMode(); }

void MultiLineTB::IMEMode(int32_t mode) {
    trap([&] {
        m_text1->setImeMode(narrow(mode));
        notify(QStringLiteral("IMEMode"));
    });
}

int16_t MultiLineTB::Appearance() { return m_text1->appearance(); }

void MultiLineTB::Appearance(int16_t appearance) {
    trap([&] {
        m_text1->setAppearance(appearance);
        notify(QStringLiteral("Appearance"));
    });
}

int16_t MultiLineTB::BorderStyle() { return m_text1->borderStyle(); }

void MultiLineTB::BorderStyle(int16_t style) {
    trap([&] {
        m_text1->setBorderStyle(style);
        notify(QStringLiteral("BorderStyle"));
    });
}

QString MultiLineTB::Text() { return m_text1->text(); }

void MultiLineTB::Text(const QString& text) {
    trap([&] {
        m_text1->setText(text);
        notify(QStringLiteral("Text"));
    });
}

void MultiLineTB::DispOnly(bool on) {
    trap([&] {
        m_DispOnly = on;
        notify(QStringLiteral("DispOnly"));
    });
}

uint32_t MultiLineTB::BackColor() { return m_text1->backColor(); }

void MultiLineTB::BackColor(uint32_t color) {
    trap([&] {
        m_text1->setBackColor(color);
        notify(QStringLiteral("BackColor"));
    });
}

bool MultiLineTB::Locked() { return m_text1->locked(); }

void MultiLineTB::Locked(bool locked) {
    trap([&] {
        m_text1->setLocked(locked);
        notify(QStringLiteral("Locked"));
    });
}

vb::Variant MultiLineTB::SetBackColor(bool& OnOff) {
    trap([&] {
        if (m_text1->locked()) {
            m_text1->setBackColor(kRestingColor);
        } else {
            m_text1->setBackColor(OnOff ? m_ChangeColor : kRestingColor);
        }
    });
    return {};
}

// ---- Keys and focus ----

bool MultiLineTB::leaves(int16_t keyCode) const {
    switch (keyCode) {
        case forms::keys::Return:
        case forms::keys::Up:
        case forms::keys::Down:
            return true;
        case forms::keys::Left:
            return m_DispOnly || m_text1->selStart() == 0;
        case forms::keys::Right:
            return m_DispOnly || m_text1->selStart() == m_text1->textLength();
        default:
            return false;
    }
}

void MultiLineTB::text1KeyDown(int16_t& keyCode, int16_t& shift) {
    trap([&] {
        KeyDown.raise(keyCode, shift);
        if (leaves(keyCode)) {
            Out.raise(keyCode, shift);
            keyCode = 0;
        } else if (m_DispOnly) {
            keyCode = 0;
        }
    });
}

void MultiLineTB::text1KeyPress(int16_t& keyAscii) {
    trap([&] {
        KeyPress.raise(keyAscii);
        if (m_DispOnly || keyAscii == forms::keys::Return) keyAscii = 0;
    });
}

void MultiLineTB::text1GotFocus() {
    trap([&] {
        if (!m_DispOnly && !m_text1->locked() && m_ChangeColorOk) m_text1->setBackColor(m_ChangeColor);
        GotFocus.raise();
    });
}

void MultiLineTB::text1LostFocus() {
    trap([&] {
        m_text1->setBackColor(kRestingColor);
        LostFocus.raise();
    });
}

void MultiLineTB::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_text1->setGeometry(rect());
}

}  // namespace pallumo
