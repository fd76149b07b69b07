/*
 * Puts a one-line edit field behind the member table and events of a text box. Property writes are
 * converted, then applied to the QLineEdit, which holds nearly all the state; only IMEMode is kept
 * apart. Key presses and releases go through the key translation first, and reach the base class
 * only if the handlers leave them alone.
 */
#include "runtime/forms/TextBox.h"

#include <QKeyEvent>

#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/TextInput.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

namespace {
// Stands for "no limit" inside the widget; the MaxLength property shows it as 0.
constexpr int kUnlimited = 32767;

Qt::Alignment alignmentOf(int16_t value) {
    switch (value) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        // Any other value falls back to left, so writing 7 reads back as 0.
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
    initColors(syscolor::WindowBackground, syscolor::WindowText, true);
    // The validator is a child of the box and is deleted with it.
    setValidator(new EnterableTextValidator(this));
    // Unlike textEdited, textChanged is also emitted for changes made by code.
    connect(this, &QLineEdit::textChanged, this, [this] { Change.raise(); });
}

// The cursor may stand at either end of a selection, so the selection's own start is used: with 3
// characters selected from 2, the result is 2 even when the cursor is at 5.
int TextBox::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setSelStart(int start) {
    if (start < 0) throw vb::Error(380, QStringLiteral("Invalid property value"));
    // Moving the start drops the selection, so SelLength becomes 0 and has to be set after
    // SelStart.
    deselect();
    // A start past the end is clamped rather than refused: 9 in a text of 5 characters gives 5.
    setCursorPosition(std::min(start, static_cast<int>(text().size())));
}

int TextBox::selLength() const { return static_cast<int>(selectedText().size()); }

void TextBox::setSelLength(int length) {
    if (length < 0) throw vb::Error(380, QStringLiteral("Invalid property value"));
    // The selection grows from the current start and is cut at the end of the text: in "abcdef"
    // with SelStart 2, a length of 10 selects the 4 characters left.
    const int start = selStart();
    const int available = static_cast<int>(text().size()) - start;
    setSelection(start, std::min(length, available));
}

const MemberTable& TextBox::memberTable() const {
    using Self = TextBox;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(colorMembers())
            .property(
                "Text", [](Self& self, const Args&) { return V(self.text()); },
                [](Self& self, const V& v, const Args&) { self.setText(vb::CStr(v)); })
            .property(
                "SelStart", [](Self& self, const Args&) { return V(static_cast<int32_t>(self.selStart())); },
                [](Self& self, const V& v, const Args&) { self.setSelStart(vb::CLng(v)); })
            .property(
                "SelLength",
                [](Self& self, const Args&) { return V(static_cast<int32_t>(self.selLength())); },
                [](Self& self, const V& v, const Args&) { self.setSelLength(vb::CLng(v)); })
            .property(
                "SelText", [](Self& self, const Args&) { return V(self.selectedText()); },
                [](Self& self, const V& v, const Args&) { self.insert(vb::CStr(v)); })
            .property(
                "Locked", [](Self& self, const Args&) { return V(self.isReadOnly()); },
                [](Self& self, const V& v, const Args&) { self.setReadOnly(vb::CBool(v)); })
            .property(
                "MaxLength",
                [](Self& self, const Args&) {
                    return V(static_cast<int32_t>(self.maxLength() >= kUnlimited ? 0 : self.maxLength()));
                },
                [](Self& self, const V& v, const Args&) {
                    const int32_t length = vb::CLng(v);
                    // Zero and negative lengths both lift the limit: writing 0 stores 32767, which
                    // reads back as 0, while 10 reads back as 10.
                    self.setMaxLength(length <= 0 ? kUnlimited : length);
                })
            .property(
                "Alignment", [](Self& self, const Args&) { return V(alignmentValue(self.alignment())); },
                [](Self& self, const V& v, const Args&) { self.setAlignment(alignmentOf(vb::CInt(v))); })
            .property(
                "PasswordChar",
                [](Self& self, const Args&) {
                    return V(self.echoMode() == QLineEdit::Password ? QStringLiteral("*") : QString());
                },
                [](Self& self, const V& v, const Args&) {
                    // Only whether the text is empty counts. The character itself is not kept, so
                    // writing "#" masks the text and reads back as "*".
                    self.setEchoMode(vb::CStr(v).isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
                })
            .property(
                "IMEMode", [](Self& self, const Args&) { return V(self.imeMode_); },
                [](Self& self, const V& v, const Args&) { self.imeMode_ = vb::CInt(v); });
    return table;
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    // The handlers get the codes by reference and run before the box sees the key, so their
    // changes decide which branch follows.
    const KeyOutcome outcome =
        translateKeyPress(*event, {[this](int16_t& code, int16_t& shift) { KeyDown.raise(code, shift); },
                                   [this](int16_t& ascii) { KeyPress.raise(ascii); }});
    if (outcome.swallowed) {
        event->accept();
    } else if (!outcome.replacement.isEmpty()) {
        // QLineEdit's insert works on a read-only box too, so the lock is tested here. The key is
        // accepted either way and does not go on to the parent.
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
    // The base class runs first because it may select the whole text when focus comes by Tab; a
    // handler that sets SelStart or SelLength then has the last word.
    QLineEdit::focusInEvent(event);
    GotFocus.raise();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    LostFocus.raise();
}

}  // namespace forms
