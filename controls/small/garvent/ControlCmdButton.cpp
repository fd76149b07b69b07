#include "controls/small/garvent/ControlCmdButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/small/garvent/Trap.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/FocusChange.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace garvent {

namespace {

constexpr int kDesignWidth = 1695;
constexpr int kDesignHeight = 495;

bool isArrowKey(int16_t keyCode) { return keyCode >= forms::keys::Left && keyCode <= forms::keys::Down; }

}  // namespace

ControlCmdButton::ControlCmdButton(QWidget* parent)
    : QWidget(parent), Control(this), caption_(QStringLiteral("Label1")), captionFont_(font()) {
    setFocusPolicy(Qt::StrongFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusLanded(now); });
    captionRect_ = QRectF(0, 0, 0, captionHeight_);
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));
    layOut();
}

void ControlCmdButton::notify(const QString& property) { PropertyChanged.raise(property); }

// ---- Members ----

// A command bar sets every button's caption and state after each command: a button is repainted
// only when its look changed.
void ControlCmdButton::Caption(const QString& caption) {
    trap([&] {
        if (caption_ != caption) update();
        caption_ = caption;
        notify(QStringLiteral("Caption"));
    });
}

void ControlCmdButton::Font(const QFont& font) {
    trap([&] {
        captionFont_ = font;
        update();
        notify(QStringLiteral("Font"));
    });
}

int16_t ControlCmdButton::CaptionHeight() {
    return trapValue(int16_t{0}, [&] {
        if (forms::ambientOf(*this).userMode) throw vb::Error(vb::err::kGetNotAtRunTime);
        return captionHeight_;
    });
}

void ControlCmdButton::CaptionHeight(int16_t height) {
    trap([&] {
        if (forms::ambientOf(*this).userMode) throw vb::Error(vb::err::kSetNotAtRunTime);
        captionHeight_ = height;
        notify(QStringLiteral("CaptionHeight"));
        captionRect_.setHeight(height);
        layOut();
    });
}

void ControlCmdButton::Enabled(bool enabled) {
    trap([&] {
        enabled_ = enabled;
        notify(QStringLiteral("Enabled"));
        applyCaptionColor();
    });
}

void ControlCmdButton::applyCaptionColor() {
    const uint32_t color = enabled_ && isEnabled() ? kEnabledCaption : kDisabledCaption;
    if (color != captionColor_) update();
    captionColor_ = color;
}

// ---- Presses ----

void ControlCmdButton::press() {
    trap([&] {
        if (enabled_) Click.raise();
    });
}

void ControlCmdButton::keyDown(int16_t keyCode, int16_t& shift) {
    if (keyCode == forms::keys::Return) {
        press();
    } else if (isArrowKey(keyCode)) {
        trap([&] {
            int16_t code = keyCode;
            KeyDown.raise(code, shift);
        });
    }
}

void ControlCmdButton::keyPressEvent(QKeyEvent* event) {
    const forms::KeyOutcome outcome = forms::translateKeyPress(
        *event, {[this](int16_t& code, int16_t& shift) { keyDown(code, shift); }, {}});
    if (outcome.keyCode == forms::keys::Return || isArrowKey(outcome.keyCode)) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ControlCmdButton::mouseReleaseEvent(QMouseEvent* event) {
    // The release that ends a double click is part of it: a double click is one Click.
    const bool secondOfDouble = afterDoubleClick_;
    afterDoubleClick_ = false;
    if (event->button() != Qt::LeftButton || secondOfDouble) return;
    if (rect().contains(event->position().toPoint())) press();
}

void ControlCmdButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) afterDoubleClick_ = true;
}

// ---- Focus ----

// The button paints the focus it has entered, not its window's activation: the focus leaving and
// coming back with the window changes none of its pixels, and it is not repainted for it.
void ControlCmdButton::focusInEvent(QFocusEvent* event) {
    if (entered_) return;
    QWidget::focusInEvent(event);
    entered_ = true;
    trap([&] {
        showFocus(true);
        GotFocus.raise();
    });
}

void ControlCmdButton::focusOutEvent(QFocusEvent* event) {
    if (!entered_ || forms::isWindowFocusChange(*event)) return;
    QWidget::focusOutEvent(event);
    leave();
}

// The focus that leaves with the window (a message box of the button's own command) may come back
// to another control of it, where the command put it while the box was up. No focus-out tells the
// button so, yet it has been left: still counted as entered, it would take its next focus for no
// entry and raise no GotFocus.
void ControlCmdButton::focusLanded(QWidget* now) {
    if (entered_ && now && now != this && now->window() == window()) leave();
}

void ControlCmdButton::leave() {
    entered_ = false;
    trap([&] {
        showFocus(false);
        LostFocus.raise();
    });
}

void ControlCmdButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) applyCaptionColor();
}

void ControlCmdButton::showFocus(bool shown) {
    focusShown_ = shown;
    update();
}

}  // namespace garvent
