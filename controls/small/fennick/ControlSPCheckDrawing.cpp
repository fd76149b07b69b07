/*
 * Lays out and paints the check box. Places are kept in twips and turned into pixels for drawing
 * and for the caption hit test. layOut derives the tick and the caption rectangle from the stored
 * value and width; painting reads that state without changing it, and goes from the surface to the
 * box, the tick and last the caption, each drawn over what came before.
 */
#include <QPainter>

#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/fennick/Trap.h"
#include "runtime/forms/FittedText.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"

namespace fennick {

namespace {

constexpr double kCaptionLeft = 360;
constexpr double kCaptionHeight = 255;
constexpr int kStrokeWidth = 2;
constexpr uint32_t kGrayText = 0x80000011u;

QRect pixelsOf(const QRectF& twips) { return forms::twipsToPixels(twips); }

// Keeps fractions of a pixel, so the ends of the tick's strokes are not rounded to whole pixels.
QPointF pixelsOf(const QPointF& twips) {
    return {twips.x() / forms::kTwipsPerPixel, twips.y() / forms::kTwipsPerPixel};
}

QLineF pixelsOf(const QLineF& twips) { return {pixelsOf(twips.p1()), pixelsOf(twips.p2())}; }

}  // namespace

// The box and the strokes keep their design places whatever the size; what lies outside is cut off.
void ControlSPCheck::layOut() {
    // Brings the tick into line with value_, which loading sets on its own.
    tickShown_ = value_ == 1;
    captionRect_ = QRectF(kCaptionLeft, 0, captionWidth_, kCaptionHeight);
    update();
}

void ControlSPCheck::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    trap([&] { layOut(); });
}

bool ControlSPCheck::onCaption(const QPointF& pixel) const {
    // Uses the same pixel rectangle as paintCaption, so the area that counts as caption is the one
    // painted.
    return pixelsOf(captionRect_).contains(pixel.toPoint());
}

void ControlSPCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), forms::oleToQColor(surfaceColor_));

    // A check box that is not enabled shows it: its box on the button face, box, tick and caption
    // in the grey of disabled text.
    const QColor fore = forms::oleToQColor(enabled_ ? foreColor_ : kGrayText);
    const QRect box = pixelsOf(boxRect());
    painter.fillRect(
        box, forms::oleToQColor(enabled_ ? forms::syscolor::WindowBackground : forms::syscolor::ButtonFace));
    painter.setPen(QPen(fore, 1));
    // A one-pixel outline of a QRect falls one pixel beyond its right and bottom edges; shrinking
    // it first keeps the border inside the filled box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (tickShown_) {
        painter.setPen(QPen(fore, kStrokeWidth, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(pixelsOf(shortStroke()));
        painter.drawLine(pixelsOf(longStroke()));
    }
    paintCaption(painter);
}

void ControlSPCheck::paintCaption(QPainter& painter) const {
    const QRect label = pixelsOf(captionRect_);
    // A caption width of 0 leaves nothing to paint, neither ground nor frame.
    if (label.isEmpty()) return;
    painter.save();
    // Keeps long text inside the label; the restore at the end takes the clip, pen and font off
    // the painter again.
    painter.setClipRect(label);
    painter.fillRect(label, forms::oleToQColor(captionGround_));
    if (captionFramed_) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(label.adjusted(0, 0, -1, -1));
    }
    painter.setPen(forms::oleToQColor(enabled_ ? foreColor_ : kGrayText));
    painter.setFont(captionFont_);
    forms::drawFittedText(painter, label.adjusted(1, 1, -1, -1),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption_);
    painter.restore();
}

}  // namespace fennick
