#include "runtime/forms/FittedText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

namespace forms {

namespace {

// The em box of the Japanese faces, as shares of the em above and below the baseline.
constexpr qreal kEmAscent = 0.88;

}  // namespace

bool needsFitting(const QFont& font, int areaHeight) { return QFontMetricsF(font).height() > areaHeight; }

void drawFittedText(QPainter& painter, const QRect& area, int flags, const QString& text) {
    if (!needsFitting(painter.font(), area.height())) {
        painter.drawText(area, flags, text);
        return;
    }
    const QFontMetricsF metrics(painter.font());
    const qreal em = QFontInfo(painter.font()).pixelSize();
    const qreal baseline = area.top() + (area.height() - em) / 2 + kEmAscent * em;
    const QRectF line(area.left(), baseline - metrics.ascent(), area.width(), metrics.height());
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawText(line, (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop, text);
    painter.restore();
}

}  // namespace forms
