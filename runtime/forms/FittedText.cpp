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

namespace {

// The line box an em box centred in the area puts the text's line in.
QRectF emCentredLine(const QFont& font, const QRect& area) {
    const QFontMetricsF metrics(font);
    const qreal em = QFontInfo(font).pixelSize();
    const qreal baseline = area.top() + (area.height() - em) / 2 + kEmAscent * em;
    return QRectF(area.left(), baseline - metrics.ascent(), area.width(), metrics.height());
}

int emCentredFlags(int flags) { return (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop; }

// A text QPainter::drawText lays out as one line of its own, left to right, its characters as they
// stand: no line break, tab, mnemonic or length variant to replace, no space at either end whose
// width depends on the line's options.
bool plainLine(const QString& text, int flags) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace() || text.isRightToLeft())
        return false;
    if (flags & ~int(Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVertical_Mask))
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == u'\t' || c == u'&' || c == u'\x9c' ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

}  // namespace

void drawFittedText(QPainter& painter, const QRect& area, int flags, const QString& text) {
    if (!needsFitting(painter.font(), area.height())) {
        painter.drawText(area, flags, text);
        return;
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawText(emCentredLine(painter.font(), area), emCentredFlags(flags), text);
    painter.restore();
}

// Laid out as QPainter::drawText lays out one line in a box: the line at the box's top, moved down by
// the vertical alignment and across by the horizontal one, clipped to the box where it leaves it.
FittedLine::FittedLine(const QFont& font, const QRect& area, int flags, const QString& text)
    : font_(font), area_(area), flags_(flags), text_(text) {
    if (!plainLine(text, flags)) return;
    const bool fitting = needsFitting(font, area.height());
    box_ = fitting ? emCentredLine(font, area) : QRectF(area);
    const int alignment = fitting ? emCentredFlags(flags) : flags;
    layout_ = std::make_unique<QTextLayout>(text, font);
    QTextOption option = layout_->textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout_->endLayout();
    const qreal height = line.ascent() + line.descent();
    const qreal width = line.naturalTextWidth();
    const qreal down = alignment & Qt::AlignBottom    ? box_.height() - height
                       : alignment & Qt::AlignVCenter ? (box_.height() - height) / 2
                                                      : 0;
    const qreal across = alignment & Qt::AlignRight     ? box_.width() - width
                         : alignment & Qt::AlignHCenter ? (box_.width() - width) / 2
                                                        : 0;
    clipToBox_ = !box_.contains(QRectF(box_.x() + across, box_.y() + down, width, height));
    const qreal advance = line.horizontalAdvance();
    const qreal lineAcross = alignment & Qt::AlignRight     ? box_.width() - advance
                             : alignment & Qt::AlignHCenter ? (box_.width() - advance) / 2
                                                            : 0;
    origin_ = QPointF(box_.x() + lineAcross, box_.y() + down);
    fitting_ = fitting;
}

FittedLine::~FittedLine() = default;

bool FittedLine::isFor(const QFont& font, const QRect& area, int flags, const QString& text) const {
    return text == text_ && area == area_ && flags == flags_ && font == font_;
}

void FittedLine::draw(QPainter& painter) const {
    if (!layout_ || painter.font() != font_ || painter.layoutDirection() == Qt::RightToLeft) {
        drawFittedText(painter, area_, flags_, text_);
        return;
    }
    if (painter.pen().style() == Qt::NoPen) return;
    painter.save();
    if (fitting_) painter.setClipRect(area_, Qt::IntersectClip);
    if (clipToBox_) painter.setClipRect(box_, Qt::IntersectClip);
    layout_->lineAt(0).draw(&painter, origin_);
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
