/*
 * Joins the inner text box to the host: property writes go down to the box or into the control's
 * own fields, and the box's events come up through handlers that may filter them. A key reaches
 * the host's KeyDown first, then the navigation test, and a code set to 0 travels back by
 * reference and makes the inner box swallow the key. Host handlers run inside trap, so their
 * errors are reported here instead of passing into Qt's event handling. The background colour has
 * a single copy, in the inner box, which property writes, focus changes and SetBackColor all
 * overwrite.
 */
#include "controls/small/pallumo/MultiLineTB.h"

#include "controls/small/pallumo/InnerTextBox.h"
#include "controls/small/pallumo/Trap.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace pallumo {

namespace {

// In twips; at 15 twips to the pixel the design size is 156 by 41 pixels.
constexpr int kDesignWidth = 2340;
constexpr int kDesignHeight = 615;

// Throws instead of wrapping: 40000 is outside -32768 to 32767. Called within trap, the error ends
// the property write before anything is stored or notified.
int16_t narrow(int32_t value) {
    if (value < INT16_MIN || value > INT16_MAX) throw vb::Error(vb::err::kOverflow);
    return static_cast<int16_t>(value);
}

}  // namespace

MultiLineTB::MultiLineTB(QWidget* parent) : QWidget(parent), Control(this), text1_(new InnerTextBox(this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the control goes on to the inner box, which is where the keys are handled.
    setFocusProxy(text1_);
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));
    // Qt holds back the resize event of a hidden widget until it is shown, so the box is placed by
    // hand here.
    text1_->setGeometry(rect());
    connectInnerBox();
}

// Key arguments are passed on by reference all the way, so that a host's change to a code reaches
// the inner box. KeyUp has no filter of the control's own.
void MultiLineTB::connectInnerBox() {
    text1_->KeyDown.connect([this](int16_t& code, int16_t& shift) { text1KeyDown(code, shift); });
    text1_->KeyPress.connect([this](int16_t& ascii) { text1KeyPress(ascii); });
    text1_->KeyUp.connect([this](int16_t& code, int16_t& shift) { trap([&] { KeyUp.raise(code, shift); }); });
    text1_->Change.connect([this] { relay(Change); });
    text1_->Click.connect([this] { relay(Click); });
    text1_->DblClick.connect([this] { relay(DblClick); });
    text1_->GotFocus.connect([this] { text1GotFocus(); });
    text1_->LostFocus.connect([this] { text1LostFocus(); });
}

void MultiLineTB::relay(const vb::Event<>& event) {
    trap([&] { event.raise(); });
}

// The setters call this last inside their trap, so a write that failed announces nothing.
void MultiLineTB::notify(const QString& property) { PropertyChanged.raise(property); }

// ---- Members ----

void MultiLineTB::ChangeColorOk(bool on) {
    trap([&] {
        changeColorOk_ = on;
        notify(QStringLiteral("ChangeColorOk"));
    });
}

void MultiLineTB::ChangeColor(uint32_t color) {
    trap([&] {
        // Only stored: a box already painted in the focus colour keeps the old one until it is
        // painted again.
        changeColor_ = color;
        notify(QStringLiteral("ChangeColor"));
    });
}

int16_t MultiLineTB::IMEMode() { return text1_->imeMode(); }

void MultiLineTB::IMEMode(int32_t mode) {
    trap([&] {
        text1_->setImeMode(narrow(mode));
        notify(QStringLiteral("IMEMode"));
    });
}

int16_t MultiLineTB::Appearance() { return text1_->appearance(); }

void MultiLineTB::Appearance(int16_t appearance) {
    trap([&] {
        text1_->setAppearance(appearance);
        notify(QStringLiteral("Appearance"));
    });
}

int16_t MultiLineTB::BorderStyle() { return text1_->borderStyle(); }

void MultiLineTB::BorderStyle(int16_t style) {
    trap([&] {
        text1_->setBorderStyle(style);
        notify(QStringLiteral("BorderStyle"));
    });
}

QString MultiLineTB::Text() { return text1_->text(); }

void MultiLineTB::Text(const QString& text) {
    trap([&] {
        // A different text raises Change here, before PropertyChanged. Writing the same text
        // raises PropertyChanged alone.
        text1_->setText(text);
        notify(QStringLiteral("Text"));
    });
}

void MultiLineTB::DispOnly(bool on) {
    trap([&] {
        dispOnly_ = on;
        notify(QStringLiteral("DispOnly"));
    });
}

uint32_t MultiLineTB::BackColor() { return text1_->backColor(); }

void MultiLineTB::BackColor(uint32_t color) {
    trap([&] {
        text1_->setBackColor(color);
        notify(QStringLiteral("BackColor"));
    });
}

void MultiLineTB::setMaxLength(int length) { text1_->setMaxLength(length); }

bool MultiLineTB::Locked() { return text1_->locked(); }

void MultiLineTB::Locked(bool locked) {
    trap([&] {
        text1_->setLocked(locked);
        notify(QStringLiteral("Locked"));
    });
}

vb::Variant MultiLineTB::SetBackColor(bool& OnOff) {
    trap([&] {
        if (text1_->locked()) {
            text1_->setBackColor(kRestingColor);
        } else {
            text1_->setBackColor(OnOff ? changeColor_ : kRestingColor);
        }
    });
    return {};
}

// ---- Keys and focus ----

bool MultiLineTB::leaves(int16_t keyCode) const {
    // Shift is not consulted, and the start of the selection decides. With all of "abc" selected
    // the start is 0, so Left leaves, while Right (0 against 3) stays and is handled by the box.
    // In an empty text both leave.
    switch (keyCode) {
        case forms::keys::Return:
        case forms::keys::Up:
        case forms::keys::Down:
            return true;
        case forms::keys::Left:
            return dispOnly_ || text1_->selStart() == 0;
        case forms::keys::Right:
            return dispOnly_ || text1_->selStart() == text1_->textLength();
        default:
            return false;
    }
}

void MultiLineTB::text1KeyDown(int16_t& keyCode, int16_t& shift) {
    trap([&] {
        // The host comes first and may replace the code; the navigation test then works on the
        // code it left.
        KeyDown.raise(keyCode, shift);
        if (leaves(keyCode)) {
            Out.raise(keyCode, shift);
            keyCode = 0;
        } else if (dispOnly_) {
            // Display-only mode also stops the keys that do not leave, such as Home or Delete.
            keyCode = 0;
        }
    });
}

void MultiLineTB::text1KeyPress(int16_t& keyAscii) {
    trap([&] {
        KeyPress.raise(keyAscii);
        // Return is dropped even when the box can be edited, so its character types no line break.
        // Pasted text does not pass through here.
        if (dispOnly_ || keyAscii == forms::keys::Return) keyAscii = 0;
    });
}

void MultiLineTB::text1GotFocus() {
    trap([&] {
        // Painted before the event is raised, so a host handler that sets BackColor has the last
        // word.
        if (!dispOnly_ && !text1_->locked() && changeColorOk_) text1_->setBackColor(changeColor_);
        GotFocus.raise();
    });
}

void MultiLineTB::text1LostFocus() {
    trap([&] {
        // Done without looking at changeColorOk_, because SetBackColor may have painted the focus
        // colour while that was off.
        text1_->setBackColor(kRestingColor);
        LostFocus.raise();
    });
}

void MultiLineTB::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    text1_->setGeometry(rect());
}

}  // namespace pallumo
