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
        // 0 and unlisted numbers land here as well, so the box keeps the I-beam a text field
        // normally shows.
        default:
            return Qt::IBeamCursor;
    }
}

// Input-method modes that turn the input method off: オフ, 利用禁止 and 半角英数.
bool inputMethodOff(int16_t mode) { return mode == オフ || mode == 利用禁止 || mode == 半角英数; }

}  // namespace

uint32_t SuperTB::BackColor() { return textBack_; }

void SuperTB::BackColor(uint32_t color) {
    errorbox::property([&] {
        // The notice follows the change, here and in the setters below, so that a throw while
        // setting skips it.
        setTextBackground(color);
        notify(QStringLiteral("BackColor"));
    });
}

uint32_t SuperTB::ForeColor() { return textFore_; }

// Colours the caption along with the text. The load calls setTextForeground and
// setCaptionForeground separately instead, since a stored design may hold two different colours.
void SuperTB::ForeColor(uint32_t color) {
    errorbox::property([&] {
        setTextForeground(color);
        setCaptionForeground(color);
        notify(QStringLiteral("ForeColor"));
    });
}

bool SuperTB::Enabled() { return text1_->isEnabled(); }

void SuperTB::Enabled(bool enabled) {
    errorbox::property([&] {
        text1_->setEnabled(enabled);
        notify(QStringLiteral("Enabled"));
    });
}

QFont SuperTB::Font() { return text1_->designFont(); }

void SuperTB::Font(const QFont& font) {
    errorbox::property([&] {
        text1_->setDesignFont(font);
        notify(QStringLiteral("Font"));
    });
}

QString SuperTB::SelText() { return text1_->selectedText(); }

void SuperTB::SelText(const QString& text) {
    errorbox::property([&] {
        text1_->setSelText(text);
        notify(QStringLiteral("SelText"));
    });
}

int32_t SuperTB::SelStart() { return text1_->selStart(); }

void SuperTB::SelStart(int32_t start) {
    errorbox::property([&] {
        text1_->setSelStart(start);
        notify(QStringLiteral("SelStart"));
        // Runs after the caret has moved, so the check sees the new selection; SelLength does the
        // same.
        CheckSelChange();
    });
}

int32_t SuperTB::SelLength() { return text1_->selLength(); }

void SuperTB::SelLength(int32_t length) {
    errorbox::property([&] {
        text1_->setSelLength(length);
        notify(QStringLiteral("SelLength"));
        CheckSelChange();
    });
}

QString SuperTB::PasswordChar() { return passwordChar_; }

void SuperTB::PasswordChar(const QString& mask) {
    errorbox::property([&] {
        // Keeps one character at most, "*#" becoming "*". The box is only told whether to mask, so
        // the character decides on or off, and an empty mask shows the text again.
        passwordChar_ = mask.left(1);
        text1_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        notify(QStringLiteral("PasswordChar"));
    });
}

int16_t SuperTB::MousePointer() { return mousePointer_; }

void SuperTB::MousePointer(int16_t pointer) {
    errorbox::property([&] {
        mousePointer_ = pointer;
        text1_->setCursor(cursorShape(pointer));
        notify(QStringLiteral("MousePointer"));
    });
}

vb::Variant SuperTB::MouseIcon() { return mouseIcon_; }

void SuperTB::MouseIcon(const vb::Variant& picture) {
    errorbox::property([&] {
        mouseIcon_ = picture;
        notify(QStringLiteral("MouseIcon"));
    });
}

int32_t SuperTB::MaxLength() { return text1_->limit(); }

void SuperTB::MaxLength(int32_t length) {
    errorbox::property([&] {
        text1_->setLimit(length);
        notify(QStringLiteral("MaxLength"));
    });
}

bool SuperTB::Locked() { return text1_->isReadOnly(); }

void SuperTB::Locked(bool locked) {
    errorbox::property([&] {
        text1_->setReadOnly(locked);
        notify(QStringLiteral("Locked"));
    });
}

// internalWinId gives 0 while the box has no native window, where winId would force one to be
// created. The cast keeps the low 32 bits of the handle.
int32_t SuperTB::hWnd() { return static_cast<int32_t>(text1_->internalWinId()); }

int16_t SuperTB::Alignment() {
    const auto a = text1_->alignment();
    // The flags also carry the vertical centring that setTextAlignment adds, so single bits are
    // tested: right gives 1, centre 2, and anything else 0 for left.
    return static_cast<int16_t>(a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0);
}

void SuperTB::Alignment(int32_t alignment) {
    errorbox::property([&] {
        setTextAlignment(errorbox::narrow(alignment));
        notify(QStringLiteral("Alignment"));
    });
}

// Shared by the property and the load of a stored design, which sets the value without a notice.
// Numbers other than 1 and 2 mean left.
void SuperTB::setTextAlignment(int16_t alignment) {
    const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignRight
                                     : alignment == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    // setAlignment replaces all flags, so leaving out AlignVCenter would lose the vertical
    // centring.
    text1_->setAlignment(horizontal | Qt::AlignVCenter);
}

int16_t SuperTB::IMEMode() { return imeMode_; }

void SuperTB::IMEMode(int32_t mode) {
    errorbox::property([&] {
        setInputMethodMode(errorbox::narrow(mode));
        notify(QStringLiteral("IMEMode"));
    });
}

void SuperTB::setInputMethodMode(int16_t mode) {
    imeMode_ = mode;
    // imeMode_ keeps the exact number, while the box only learns on or off; several modes
    // therefore look alike to it, and IMEMode() must read the field.
    text1_->setAttribute(Qt::WA_InputMethodEnabled, !inputMethodOff(mode));
}

int16_t SuperTB::OLEDropMode() { return oleDropMode_; }

void SuperTB::OLEDropMode(int16_t mode) {
    errorbox::property([&] {
        oleDropMode_ = mode;
        // Any mode but 0 allows drops; the exact number remains in oleDropMode_ alone.
        text1_->setAcceptDrops(mode != 0);
        notify(QStringLiteral("OLEDropMode"));
    });
}

int16_t SuperTB::OLEDragMode() { return oleDragMode_; }

void SuperTB::OLEDragMode(int16_t mode) {
    errorbox::property([&] {
        oleDragMode_ = mode;
        text1_->setDragEnabled(mode != 0);
        notify(QStringLiteral("OLEDragMode"));
    });
}

// ---- Keyboard and focus members ----

bool SuperTB::DispOnly() {
    return errorbox::propertyValue(false, [&] {
        // Reading is refused in user mode, so code of the class that needs the flag then has to
        // use dispOnly_, as the save does. Writing has no such test.
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return dispOnly_;
    });
}

void SuperTB::DispOnly(bool on) {
    errorbox::property([&] {
        dispOnly_ = on;
        notify(QStringLiteral("DispOnly"));
    });
}

bool SuperTB::SelectOnEntry() { return selectOnEntry_; }

void SuperTB::SelectOnEntry(bool on) {
    errorbox::property([&] {
        selectOnEntry_ = on;
        notify(QStringLiteral("SelectOnEntry"));
    });
}

bool SuperTB::Cursor() {
    return errorbox::propertyValue(false, [&] {
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return cursor_;
    });
}

void SuperTB::Cursor(bool on) {
    errorbox::property([&] {
        // Tested before the assignment, so a refused write leaves cursor_ as it was.
        if (isUserMode()) throw errorbox::writeNotAtRunTime();
        cursor_ = on;
        notify(QStringLiteral("Cursor"));
    });
}

uint32_t SuperTB::ChangeColor() { return changeColor_; }

void SuperTB::ChangeColor(uint32_t color) {
    errorbox::property([&] {
        changeColor_ = color;
        notify(QStringLiteral("ChangeColor"));
    });
}

bool SuperTB::ChangeColorOk() { return changeColorOk_; }

void SuperTB::ChangeColorOk(bool on) {
    errorbox::property([&] {
        changeColorOk_ = on;
        notify(QStringLiteral("ChangeColorOk"));
    });
}

vb::Variant SuperTB::BackColorChange(bool& BCCFlg) {
    errorbox::handler([&] {
        if (BCCFlg) {
            // Saved before it is replaced. True and false calls need to alternate: a second true
            // would save changeColor_ itself, and false could then no longer bring back the
            // earlier colour.
            SavedBackColor = vb::Variant(static_cast<int32_t>(textBack_));
            setTextBackground(changeColor_);
        } else {
            // The colour was stored as a signed Long, so 0x8000000F went in as a negative number;
            // the cast back restores the same bits.
            setTextBackground(SavedBackColor.isEmpty() ? 0u : static_cast<uint32_t>(SavedBackColor.asLong()));
        }
    });
    return {};
}

vb::Variant SuperTB::SetBackColor(bool& OnOff) {
    errorbox::handler([&] {
        // A read-only box turns white whatever the flag says. SavedBackColor is not touched, so a
        // colour saved by BackColorChange survives this call.
        if (text1_->isReadOnly()) {
            setTextBackground(kWhite);
        } else {
            setTextBackground(OnOff ? changeColor_ : kWhite);
        }
    });
    return {};
}

// ---- Clipboard ----

void SuperTB::Copy() {
    errorbox::handler([&] {
        forms::clipboard().clear();
        forms::clipboard().setText(text1_->selLength() > 0 ? SelText() : Text());
    });
}

void SuperTB::cut() {
    errorbox::handler([&] {
        forms::clipboard().clear();
        if (text1_->selLength() > 0) {
            // The clipboard must be filled before the deletion, because SelText() is empty once
            // the selection is gone. The deletion goes through the SelText property, so it also
            // sends that property's notice.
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
        // Deletes just what cut would delete, but leaves the clipboard alone.
        if (text1_->selLength() > 0) {
            SelText(QString());
        } else {
            Text(QString());
        }
    });
}

void SuperTB::Paste() {}

}  // namespace lumeno
