#include "runtime/forms/FittedText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace forms {

namespace {

// The em box of the Japanese faces, as shares of the em above and below the baseline.
constexpr qreal kEmAscent = 0.88;
// The smallest size wrapped lines are set at to fit their area, and the step toward it (points).
constexpr qreal kFloorPoints = 6;
constexpr qreal kStepPoints = 0.5;

qreal emOf(const QFont& font) { return QFontInfo(font).pixelSize(); }

// The lines of a text broken at a width, as a label breaks them (at word boundaries, within a word
// where it is longer than the width).
class WrappedLines {
public:
    WrappedLines(const QString& text, const QFont& font, int width) : layout_(text, font) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_.setTextOption(option);
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(width);
            lines.push_back(line);
        }
        layout_.endLayout();
    }
    bool tallerThan(const QFont& font, int height) const {
        return qreal(lines.size()) * QFontMetricsF(font).height() > height;
    }
    // The height of the lines drawn `pitch` apart: the last one from its em box's top down to the
    // font's descent (an underscore lies below the em box).
    qreal heightAt(const QFont& font, qreal pitch) const {
        return (qreal(lines.size()) - 1) * pitch + kEmAscent * emOf(font) + QFontMetricsF(font).descent();
    }
    // Whether the lines drawn one em apart are taller than the area.
    bool tallerAtEmThan(const QFont& font, int height) const { return heightAt(font, emOf(font)) > height; }
    std::vector<QTextLine> lines;

private:
    QTextLayout layout_;
};

// The font at which the text's lines, one em apart, fit the area: the given one, else the largest
// smaller size that does, down to the floor.
QFont fittingFont(const QFont& given, const QRect& area, const QString& text) {
    QFont font = given;
    font.setPointSizeF(QFontInfo(given).pointSizeF());  // also a font given in pixels
    while (font.pointSizeF() - kStepPoints >= kFloorPoints &&
           WrappedLines(text, font, area.width()).tallerAtEmThan(font, area.height()))
        font.setPointSizeF(font.pointSizeF() - kStepPoints);
    return font;
}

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

bool linesNeedFitting(const QFont& font, const QRect& area, const QString& text) {
    return WrappedLines(text, font, area.width()).tallerThan(font, area.height());
}

void drawFittedLines(QPainter& painter, const QRect& area, int flags, const QString& text) {
    if (!WrappedLines(text, painter.font(), area.width()).tallerThan(painter.font(), area.height())) {
        painter.drawText(area, flags | Qt::TextWordWrap, text);
        return;
    }
    const QFont font = fittingFont(painter.font(), area, text);
    const WrappedLines wrapped(text, font, area.width());
    const std::vector<QTextLine>& lines = wrapped.lines;
    const qreal em = emOf(font);
    // As far apart as the area allows, from one em to the font's own line.
    const qreal spare = area.height() - wrapped.heightAt(font, em);
    const qreal pitch = lines.size() > 1 ? std::clamp(em + spare / qreal(lines.size() - 1), em,
                                                      std::max(em, QFontMetricsF(font).height()))
                                         : em;
    const qreal block = wrapped.heightAt(font, pitch);
    // A block taller than the area even at the floor keeps its start in sight.
    const qreal top = block > area.height() || flags & Qt::AlignTop ? area.top()
                      : flags & Qt::AlignBottom                     ? area.bottom() + 1 - block
                                                : area.top() + (area.height() - block) / 2;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    for (size_t i = 0; i < lines.size(); ++i) {
        const qreal free = area.width() - lines[i].naturalTextWidth();
        const qreal left = flags & Qt::AlignRight     ? area.left() + free
                           : flags & Qt::AlignHCenter ? area.left() + free / 2
                                                      : area.left();
        const qreal baseline = top + qreal(i) * pitch + kEmAscent * em;
        lines[i].draw(&painter, QPointF(left - lines[i].x(), baseline - lines[i].ascent() - lines[i].y()));
    }
    painter.restore();
}

}  // namespace forms
