#include <QPainter>

#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/garvent/Trap.h"
#include "runtime/forms/FittedText.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"

namespace garvent {

namespace {

constexpr float kBar = 50;
constexpr float kCaptionInset = 50;
constexpr float kFocusInset = 100;
constexpr float kFocusShrink = 220;

const QColor kLightBar(255, 255, 255);
const QColor kDarkBar(64, 0, 64);

}  // namespace

// Single-precision twips, as the button always computed them: the caption's top keeps its half twip.
void ControlCmdButton::layOut() {
    Resize.raise();
    const float w = static_cast<float>(forms::pixelsToTwips(width()));
    const float h = static_cast<float>(forms::pixelsToTwips(height()));
    bars_[Hidari] = QRectF(0, 0, kBar, h);
    bars_[Ue] = QRectF(0, 0, w, kBar);
    bars_[Sita] = QRectF(0, h - kBar, w, kBar);
    bars_[MIgi] = QRectF(w - kBar, 0, kBar, h);
    const float labelHeight = static_cast<float>(captionRect_.height());
    captionRect_ = QRectF(kCaptionInset, (h - labelHeight) / 2, w - 2 * kCaptionInset, labelHeight);
    focusRect_ = QRectF(kFocusInset, kFocusInset, w - kFocusShrink, h - kFocusShrink);
    update();
}

void ControlCmdButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    trap([&] { layOut(); });
}

// Back to front: the surface, the left, top, bottom and right bars, the caption, the focus rectangle.
void ControlCmdButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), forms::oleToQColor(forms::syscolor::ButtonFace));
    painter.fillRect(forms::twipsToPixels(bars_[Hidari]), kLightBar);
    painter.fillRect(forms::twipsToPixels(bars_[Ue]), kLightBar);
    painter.fillRect(forms::twipsToPixels(bars_[Sita]), kDarkBar);
    painter.fillRect(forms::twipsToPixels(bars_[MIgi]), kDarkBar);
    paintCaption(painter);
    if (focusShown_) {
        const QRect focus = forms::twipsToPixels(focusRect_);
        painter.setPen(QPen(forms::oleToQColor(forms::syscolor::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(focus.adjusted(0, 0, -1, -1));
    }
}

void ControlCmdButton::paintCaption(QPainter& painter) const {
    const QRect label = forms::twipsToPixels(captionRect_);
    if (label.isEmpty()) return;
    painter.save();
    painter.setClipRect(label);
    painter.fillRect(label, forms::oleToQColor(forms::syscolor::ButtonFace));
    painter.setPen(forms::oleToQColor(captionColor_));
    painter.setFont(captionFont_);
    forms::drawFittedText(painter, label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption_);
    painter.restore();
}

}  // namespace garvent
