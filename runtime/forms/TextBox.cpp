#include "runtime/forms/TextBox.h"

#include <QKeyEvent>

#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

namespace {
constexpr int kUnlimited = 32767;

Qt::Alignment alignmentOf(int16_t value) {
    switch (value) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int16_t alignmentValue(Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight) return 1;
    if (alignment & Qt::AlignHCenter) return 2;
    return 0;
}
}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), Control(this) {
    setMaxLength(kUnlimited);
    addColorProperties(syscolor::WindowBackground, syscolor::WindowText, true);
    addMembers();
    connect(this, &QLineEdit::textChanged, this, [this] { Change.raise(); });
}

int TextBox::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setSelStart(int start) {
    if (start < 0) throw vb::Error(380, QStringLiteral("Invalid property value"));
    deselect();
    setCursorPosition(std::min(start, static_cast<int>(text().size())));
}

int TextBox::selLength() const { return static_cast<int>(selectedText().size()); }

void TextBox::setSelLength(int length) {
    if (length < 0) throw vb::Error(380, QStringLiteral("Invalid property value"));
    const int start = selStart();
    const int available = static_cast<int>(text().size()) - start;
    setSelection(start, std::min(length, available));
}

void TextBox::addMembers() {
    addProperty(
        "Text", [this](const Args&) { return vb::Variant(text()); },
        [this](const vb::Variant& v, const Args&) { setText(vb::CStr(v)); });
    addProperty(
        "SelStart", [this](const Args&) { return vb::Variant(static_cast<int32_t>(selStart())); },
        [this](const vb::Variant& v, const Args&) { setSelStart(vb::CLng(v)); });
    addProperty(
        "SelLength", [this](const Args&) { return vb::Variant(static_cast<int32_t>(selLength())); },
        [this](const vb::Variant& v, const Args&) { setSelLength(vb::CLng(v)); });
    addProperty(
        "SelText", [this](const Args&) { return vb::Variant(selectedText()); },
        [this](const vb::Variant& v, const Args&) { insert(vb::CStr(v)); });
    addProperty(
        "Locked", [this](const Args&) { return vb::Variant(isReadOnly()); },
        [this](const vb::Variant& v, const Args&) { setReadOnly(vb::CBool(v)); });
    addProperty(
        "MaxLength",
        [this](const Args&) {
            return vb::Variant(static_cast<int32_t>(maxLength() >= kUnlimited ? 0 : maxLength()));
        },
        [this](const vb::Variant& v, const Args&) {
            const int32_t length = vb::CLng(v);
            setMaxLength(length <= 0 ? kUnlimited : length);
        });
    addProperty(
        "Alignment", [this](const Args&) { return vb::Variant(alignmentValue(alignment())); },
        [this](const vb::Variant& v, const Args&) { setAlignment(alignmentOf(vb::CInt(v))); });
    addProperty(
        "PasswordChar",
        [this](const Args&) {
            return vb::Variant(echoMode() == QLineEdit::Password ? QStringLiteral("*") : QString());
        },
        [this](const vb::Variant& v, const Args&) {
            setEchoMode(vb::CStr(v).isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        });
    addProperty(
        "IMEMode", [this](const Args&) { return vb::Variant(imeMode_); },
        [this](const vb::Variant& v, const Args&) { imeMode_ = vb::CInt(v); });
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const KeyOutcome outcome =
        translateKeyPress(*event, {[this](int16_t& code, int16_t& shift) { KeyDown.raise(code, shift); },
                                   [this](int16_t& ascii) { KeyPress.raise(ascii); }});
    if (outcome.swallowed) {
        event->accept();
    } else if (!outcome.replacement.isEmpty()) {
        if (!isReadOnly()) insert(outcome.replacement);
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void TextBox::keyReleaseEvent(QKeyEvent* event) {
    if (translateKeyRelease(*event, [this](int16_t& code, int16_t& shift) { KeyUp.raise(code, shift); })) {
        event->accept();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    GotFocus.raise();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    LostFocus.raise();
}

}  // namespace forms
