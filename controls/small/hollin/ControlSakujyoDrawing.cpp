#include <QImage>
#include <QPainter>

#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/small/hollin/Trap.h"
#include "runtime/forms/Twips.h"

namespace hollin {

namespace {

constexpr float kCaptionHeight = 375;
constexpr float kWhiteOffset = 30;
constexpr int kLineWidth = 5;

const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

QPointF pixelsOf(const QPointF& twips) {
    return {twips.x() / forms::kTwipsPerPixel, twips.y() / forms::kTwipsPerPixel};
}

}  // namespace

// Single-precision twips; the captions keep their designed height.
void ControlSakujyo::layOut() {
    const float w = static_cast<float>(forms::pixelsToTwips(width()));
    const float h = static_cast<float>(forms::pixelsToTwips(height()));
    firstLine_ = QLineF(0, 0, w, h);
    secondLine_ = QLineF(0, h, w, 0);
    const float top = (h - kCaptionHeight) / 2;
    redRect_ = QRectF(0, top, w, kCaptionHeight);
    whiteRect_ = QRectF(-kWhiteOffset, top - kWhiteOffset, w, kCaptionHeight);
    update();
}

void ControlSakujyo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    trap([&] { layOut(); });
}

void ControlSakujyo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if (shown_[*it]) paintElement(painter, *it);
    }
}

void ControlSakujyo::paintElement(QPainter& painter, Element element) const {
    if (element == FirstLine || element == SecondLine) {
        const QLineF line = element == FirstLine ? firstLine_ : secondLine_;
        painter.setPen(QPen(kRed, kLineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QLineF(pixelsOf(line.p1()), pixelsOf(line.p2())));
        return;
    }
    // The caption is cut at the sides of its label only: the substitutes of the designed face have a
    // taller line than the label's 375 twips, and their glyphs sit centred on it.
    const QRect label = forms::twipsToPixels(captionRect(element));
    painter.save();
    painter.setClipRect(QRect(label.left(), 0, label.width(), height()));
    painter.setPen(element == RedCaption ? kRed : kWhite);
    painter.setFont(captionFont_);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, caption_);
    painter.restore();
}

bool ControlSakujyo::onShownCaption(const QPoint& pixel) const {
    for (Element caption : {RedCaption, WhiteCaption}) {
        if (shown_[caption] && forms::twipsToPixels(captionRect(caption)).contains(pixel)) return true;
    }
    return false;
}

// The colour of the surface under the pointer, as the lines paint it.
bool ControlSakujyo::onPaintedLine(const QPoint& pixel) const {
    QImage surface(size(), QImage::Format_ARGB32);
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    for (Element line : {FirstLine, SecondLine}) {
        if (shown_[line]) paintElement(painter, line);
    }
    painter.end();
    return surface.pixelColor(pixel) == kRed;
}

}  // namespace hollin
