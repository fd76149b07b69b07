// The pass-through members of the text box, the focus colours and the clipboard methods.

#include "controls/supertb/ErrorBox.h"
#include "controls/supertb/InnerTextBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Clipboard.h"

namespace lumeno {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFu;

Qt::CursorShape cursorShape(int16_t pointer) {
    switch (pointer) {
        case 1:
            return Qt::ArrowCursor;
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        default:
            return Qt::IBeamCursor;
    }
}

// Input-method modes that turn the input method off: オフ, 利用禁止 and 半角英数.
bool inputMethodOff(int16_t mode) { return mode == オフ || mode == 利用禁止 || mode == 半角英数; }

}  // namespace

uint32_t SuperTB::BackColor() { return m_textBack; }

void SuperTB::BackColor(uint32_t color) {
    errorbox::property([&] {
        setTextBackground(color);
        notify(QStringLiteral("BackColor"));
    });
}

uint32_t SuperTB::ForeColor() { return m_textFore; }

void SuperTB::ForeColor(uint32_t color) {
    errorbox::property([&] {
        setTextForeground(color);
        setCaptionForeground(color);
        notify(QStringLiteral("ForeColor"));
    });
}

bool SuperTB::Enabled() { return m_text1->isEnabled(); }

void SuperTB::Enabled(bool enabled) {
    errorbox::property([&] {
        m_text1->setEnabled(enabled);
        notify(QStringLiteral("Enabled"));
    });
}

QFont SuperTB::Font() { return m_text1->font(); }

void SuperTB::Font(const QFont& font) {
    errorbox::property([&] {
        m_text1->setFont(font);
        notify(QStringLiteral("Font"));
    });
}

QString SuperTB::SelText() { return m_text1->selectedText(); }

void SuperTB::SelText(const QString& text) {
    errorbox::property([&] {
        m_text1->setSelText(text);
        notify(QStringLiteral("SelText"));
    });
}

int32_t SuperTB::SelStart() { return m_text1->selStart(); }

void SuperTB::SelStart(int32_t start) {
    errorbox::property([&] {
        m_text1->setSelStart(start);
        notify(QStringLiteral("SelStart"));
        CheckSelChange();
    });
}

int32_t SuperTB::SelLength() { return m_text1->selLength(); }

void SuperTB::SelLength(int32_t length) {
    errorbox::property([&] {
        m_text1->setSelLength(length);
        notify(QStringLiteral("SelLength"));
        CheckSelChange();
    });
}

QString SuperTB::PasswordChar() { return m_passwordChar; }

void SuperTB::PasswordChar(const QString& mask) {
    errorbox::property([&] {
        m_passwordChar = mask.left(1);
        m_text1->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        notify(QStringLiteral("PasswordChar"));
    });
}

int16_t SuperTB::MousePointer() { return m_mousePointer; }

void SuperTB::MousePointer(int16_t pointer) {
    errorbox::property([&] {
        m_mousePointer = pointer;
        m_text1->setCursor(cursorShape(pointer));
        notify(QStringLiteral("MousePointer"));
    });
}

vb::Variant SuperTB::MouseIcon() { return m_mouseIcon; }

void SuperTB::MouseIcon(const vb::Variant& picture) {
    errorbox::property([&] {
        m_mouseIcon = picture;
        notify(QStringLiteral("MouseIcon"));
    });
}

int32_t SuperTB::MaxLength() { return m_text1->limit(); }

void SuperTB::MaxLength(int32_t length) {
    errorbox::property([&] {
        m_text1->setLimit(length);
        notify(QStringLiteral("MaxLength"));
    });
}

bool SuperTB::Locked() { return m_text1->isReadOnly(); }

void SuperTB::Locked(bool locked) {
    errorbox::property([&] {
        m_text1->setReadOnly(locked);
        notify(QStringLiteral("Locked"));
    });
}

int32_t SuperTB::hWnd() { return static_cast<int32_t>(m_text1->internalWinId()); }

int16_t SuperTB::Alignment() {
    const auto a = m_text1->alignment();
    return static_cast<int16_t>(a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0);
}

void SuperTB::Alignment(int32_t alignment) {
    errorbox::property([&] {
        setTextAlignment(errorbox::narrow(alignment));
        notify(QStringLiteral("Alignment"));
    });
}

void SuperTB::setTextAlignment(int16_t alignment) {
    const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignRight
                                     : alignment == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    m_text1->setAlignment(horizontal | Qt::AlignVCenter);
}

int16_t SuperTB::IMEMode() { return m_imeMode; }

void SuperTB::IMEMode(int32_t mode) {
    errorbox::property([&] {
        setInputMethodMode(errorbox::narrow(mode));
        notify(QStringLiteral("IMEMode"));
    });
}

void SuperTB::setInputMethodMode(int16_t mode) {
    m_imeMode = mode;
    m_text1->setAttribute(Qt::WA_InputMethodEnabled, !inputMethodOff(mode));
}

int16_t SuperTB::OLEDropMode() { return m_oleDropMode; }

void SuperTB::OLEDropMode(int16_t mode) {
    errorbox::property([&] {
        m_oleDropMode = mode;
        m_text1->setAcceptDrops(mode != 0);
        notify(QStringLiteral("OLEDropMode"));
    });
}

int16_t SuperTB::OLEDragMode() { return m_oleDragMode; }

void SuperTB::OLEDragMode(int16_t mode) {
    errorbox::property([&] {
        m_oleDragMode = mode;
        m_text1->setDragEnabled(mode != 0);
        notify(QStringLiteral("OLEDragMode"));
    });
}

// ---- Keyboard and focus members ----

bool SuperTB::DispOnly() {
    return errorbox::propertyValue(false, [&] {
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return m_DispOnly;
    });
}

void SuperTB::DispOnly(bool on) {
    errorbox::property([&] {
        m_DispOnly = on;
        notify(QStringLiteral("DispOnly"));
    });
}

bool SuperTB::SelectOnEntry() { return m_SelectOnEntry; }

void SuperTB::SelectOnEntry(bool on) {
    errorbox::property([&] {
        m_SelectOnEntry = on;
        notify(QStringLiteral("SelectOnEntry"));
    });
}

bool SuperTB::Cursor() {
    return errorbox::propertyValue(false, [&] {
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return m_Cursor;
    });
}

void SuperTB::Cursor(bool on) {
    errorbox::property([&] {
        if (isUserMode()) throw errorbox::writeNotAtRunTime();
        m_Cursor = on;
        notify(QStringLiteral("Cursor"));
    });
}

uint32_t SuperTB::ChangeColor() { return m_ChangeColor; }

void SuperTB::ChangeColor(uint32_t color) {
    errorbox::property([&] {
        m_ChangeColor = color;
        notify(QStringLiteral("ChangeColor"));
    });
}

bool SuperTB::ChangeColorOk() { return m_ChangeColorOk; }

void SuperTB::ChangeColorOk(bool on) {
    errorbox::property([&] {
        m_ChangeColorOk = on;
        notify(QStringLiteral("ChangeColorOk"));
    });
}

vb::Variant SuperTB::BackColorChange(bool& BCCFlg) {
    errorbox::handler([&] {
        if (BCCFlg) {
            SavedBackColor = vb::Variant(static_cast<int32_t>(m_textBack));
            setTextBackground(m_ChangeColor);
        } else {
            setTextBackground(SavedBackColor.isEmpty() ? 0u : static_cast<uint32_t>(SavedBackColor.asLong()));
        }
    });
    return {};
}

vb::Variant SuperTB::SetBackColor(bool& OnOff) {
    errorbox::handler([&] {
        if (m_text1->isReadOnly()) {
            setTextBackground(kWhite);
        } else {
            setTextBackground(OnOff ? m_ChangeColor : kWhite);
        }
    });
    return {};
}

// ---- Clipboard ----

void SuperTB::Copy() {
    errorbox::handler([&] {
        forms::clipboard().clear();
        forms::clipboard().setText(m_text1->selLength() > 0 ? SelText() : Text());
    });
}

void SuperTB::cut() {
    errorbox::handler([&] {
        forms::clipboard().clear();
        if (m_text1->selLength() > 0) {
            forms::clipboard().setText(SelText());
            SelText(QString());
        } else {
            forms::clipboard().setText(Text());
            Text(QString());
        }
    });
}

void SuperTB::Clear() {
    errorbox::handler([&] {
        if (m_text1->selLength() > 0) {
            SelText(QString());
        } else {
            Text(QString());
        }
    });
}

void SuperTB::Paste() {}

}  // namespace lumeno
