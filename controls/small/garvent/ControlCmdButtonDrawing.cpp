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
    m_bars[Hidari] = QRectF(0, 0, kBar, h);
    m_bars[Ue] = QRectF(0, 0, w, kBar);
    m_bars[Sita] = QRectF(0, h - kBar, w, kBar);
    m_bars[MIgi] = QRectF(w - kBar, 0, kBar, h);
    const float labelHeight = static_cast<float>(m_captionRect.height());
    m_captionRect = QRectF(kCaptionInset, (h - labelHeight) / 2, w - 2 * kCaptionInset, labelHeight);
    m_focusRect = QRectF(kFocusInset, kFocusInset, w - kFocusShrink, h - kFocusShrink);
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
    painter.fillRect(forms::twipsToPixels(m_bars[Hidari]), kLightBar);
    painter.fillRect(forms::twipsToPixels(m_bars[Ue]), kLightBar);
    painter.fillRect(forms::twipsToPixels(m_bars[Sita]), kDarkBar);
    painter.fillRect(forms::twipsToPixels(m_bars[MIgi]), kDarkBar);
    paintCaption(painter);
    if (m_focusShown) {
        const QRect focus = forms::twipsToPixels(m_focusRect);
        painter.setPen(QPen(forms::oleToQColor(forms::syscolor::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(focus.adjusted(0, 0, -1, -1));
    }
}

void ControlCmdButton::paintCaption(QPainter& painter) const {
    const QRect label = forms::twipsToPixels(m_captionRect);
    if (label.isEmpty()) return;
    painter.save();
    painter.setClipRect(label);
    painter.fillRect(label, forms::oleToQColor(forms::syscolor::ButtonFace));
    painter.setPen(forms::oleToQColor(m_captionColor));
    painter.setFont(m_captionFont);
    forms::drawFittedText(painter, label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_caption);
    painter.restore();
}

}  // namespace garvent
