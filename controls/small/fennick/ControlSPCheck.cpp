/*
 * Holds the check box's state and turns keys, mouse releases and focus changes into toggles and
 * events. Setters store a value, then raise PropertyChanged; those that change the look also ask
 * for a repaint. The Space key and the mouse both end in toggle, which goes through the Value
 * setter. The focus handlers share entered_, which pairs each GotFocus with one LostFocus while
 * the window itself may lose and regain activation.
 */
#include "controls/small/fennick/ControlSPCheck.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/small/fennick/Trap.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/FocusChange.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Twips.h"

namespace fennick {

namespace {

constexpr int kDesignWidth = 1800;
constexpr int kDesignHeight = 375;

bool isLeavingKey(int16_t keyCode) {
    switch (keyCode) {
        case forms::keys::Return:
        case forms::keys::Left:
        case forms::keys::Up:
        case forms::keys::Right:
        case forms::keys::Down:
            return true;
        default:
            return false;
    }
}

}  // namespace

ControlSPCheck::ControlSPCheck(QWidget* parent)
    : QWidget(parent), Control(this), caption_(QStringLiteral("CtlCheck")), captionFont_(font()) {
    setFocusPolicy(Qt::StrongFocus);
    const uint32_t ambientBack = forms::ambientOf(*this).backColor;
    backColor_ = ambientBack;
    surfaceColor_ = ambientBack;
    captionGround_ = ambientBack;
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));
    // A hidden widget gets its resize event only when it is shown, so the caption rectangle is set
    // here for callers that ask for it earlier.
    layOut();
}

void ControlSPCheck::notify(const QString& property) { PropertyChanged.raise(property); }

// ---- Members ----

void ControlSPCheck::BackColor(uint32_t color) {
    trap([&] {
        backColor_ = color;
        notify(QStringLiteral("BackColor"));
    });
}

void ControlSPCheck::ForeColor(uint32_t color) {
    trap([&] {
        foreColor_ = color;
        update();
        notify(QStringLiteral("ForeColor"));
    });
}

void ControlSPCheck::Font(const QFont& font) {
    trap([&] {
        captionFont_ = font;
        update();
        notify(QStringLiteral("Font"));
    });
}

void ControlSPCheck::Caption(const QString& caption) {
    trap([&] {
        caption_ = caption;
        update();
        notify(QStringLiteral("Caption"));
    });
}

void ControlSPCheck::Value(int16_t value) {
    trap([&] {
        const int16_t was = value_;
        // The tick is compared apart from the value because ReadProperties changes value_ and
        // leaves tickShown_ to the next layout. With value_ already 1 and no tick shown yet,
        // setting 1 must still repaint.
        const bool tickWas = tickShown_;
        value_ = value == 1 ? int16_t{1} : int16_t{2};
        tickShown_ = value_ == 1;
        // The same value draws the same box: a row or form showing its values again repaints nothing.
        if (value_ != was || tickShown_ != tickWas) update();
        notify(QStringLiteral("Value"));
    });
}

void ControlSPCheck::Enabled(bool enabled) {
    trap([&] {
        enabled_ = enabled;
        update();
        notify(QStringLiteral("Enabled"));
    });
}

void ControlSPCheck::CaptionWidth(int16_t width) {
    trap([&] {
        captionWidth_ = width;
        // Changes the width in place, in twips; the left edge and height stay as layOut set them.
        captionRect_.setWidth(width);
        update();
        notify(QStringLiteral("CaptionWidth"));
    });
}

void ControlSPCheck::CtlVisible(bool visible) {
    trap([&] {
        ctlVisible_ = visible;
        notify(QStringLiteral("CtlVisible"));
    });
}

// ---- Toggle, keys and mouse ----

void ControlSPCheck::toggle() {
    trap([&] {
        if (!enabled_) return;
        // The value is stored before Change is raised, so a handler that reads Value sees the new
        // state.
        Value(value_ == 1 ? int16_t{2} : int16_t{1});
        Change.raise();
    });
}

void ControlSPCheck::keyDown(int16_t keyCode) {
    trap([&] {
        if (!isLeavingKey(keyCode)) return;
        int16_t code = keyCode;
        Out.raise(code);
    });
}

void ControlSPCheck::keyPress(int16_t keyAscii) {
    if (keyAscii == forms::keys::Space) toggle();
}

void ControlSPCheck::keyPressEvent(QKeyEvent* event) {
    const forms::KeyOutcome outcome = forms::translateKeyPress(
        *event,
        {[this](int16_t& code, int16_t&) { keyDown(code); }, [this](int16_t& ascii) { keyPress(ascii); }});
    // Handled keys are accepted even when the box is not enabled and Space toggled nothing. Other
    // keys go to QWidget, which leaves them unaccepted for the parent.
    if (isLeavingKey(outcome.keyCode) || outcome.keyAscii == forms::keys::Space) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ControlSPCheck::mouseReleaseEvent(QMouseEvent* event) {
    // The release that ends a double click belongs to it: the double click toggles once.
    const bool secondOfDouble = afterDoubleClick_;
    afterDoubleClick_ = false;
    if (event->button() != Qt::LeftButton || secondOfDouble) return;
    // A button pressed on the box but released outside it toggles nothing.
    if (rect().contains(event->position().toPoint())) toggle();
}

void ControlSPCheck::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Set before the caption test, so that a double click on the caption also toggles just once,
    // though it raises no DblClick.
    afterDoubleClick_ = true;
    if (onCaption(event->position())) return;
    trap([&] { DblClick.raise(); });
}

// ---- Focus ----

void ControlSPCheck::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // When the focus left with the window, focusOutEvent kept entered_ set; its return is
    // therefore no new entry and raises no second GotFocus.
    if (entered_) return;
    entered_ = true;
    enterFocus();
}

void ControlSPCheck::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (!entered_ || forms::isWindowFocusChange(*event)) return;
    entered_ = false;
    exitFocus();
}

void ControlSPCheck::enterFocus() {
    trap([&] {
        // A box that is not enabled gets neither frame nor yellow ground, yet GotFocus is still
        // raised.
        if (enabled_) {
            captionFramed_ = true;
            captionGround_ = kFocusGround;
            update();
        }
        GotFocus.raise();
    });
}

void ControlSPCheck::exitFocus() {
    trap([&] {
        // Done without asking enabled_, because the box may have been disabled since it got its
        // frame.
        captionFramed_ = false;
        // Asks for the container's colour anew instead of restoring one saved at entry, as it may
        // have changed meanwhile.
        captionGround_ = forms::ambientOf(*this).backColor;
        update();
        LostFocus.raise();
    });
}

}  // namespace fennick
