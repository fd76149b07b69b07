#include "runtime/report/PagePainter.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

#include "runtime/report/Page.h"
#include "runtime/report/ReportFont.h"

namespace report {

namespace {

constexpr qreal kEmAscent = 0.88;

Qt::Alignment qtAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Center:
            return Qt::AlignHCenter;
        case Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

void paintBox(QPainter& painter, const PageBox& box) {
    if (box.filled) {
        painter.fillRect(box.rect, box.color);
        return;
    }
    painter.setPen(QPen(box.color, box.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.rect);
}

// Where a text's lines are drawn, and whether their ink may reach beyond the box, so that drawing is
// clipped to it: a clip costs the PDF a clip path and a saved graphics state for the text.
struct TextArea {
    QRectF lines;
    bool clipped = false;
};

// The layouts give one line of text a box one em high, as the Japanese system faces set it; the faces
// that stand in for them have a taller line (about 1.45 em), whose baseline would fall below such a
// box and cut the letters. A single line taller than its box has its em box (0.88 em above the
// baseline, 0.12 em below) centred in the box instead, raised as far as its letters' tails (the g of
// "Page", longer than 0.12 em in these faces) need to stay inside the box.
TextArea textArea(const QFont& face, const PageText& text) {
    const QRectF box(text.rect);
    if (!text.overflows) return {box, false};
    if (text.text.contains(u'\n')) return {box, true};
    const QFontMetricsF metrics(face);
    const qreal em = QFontInfo(face).pixelSize();
    const QRectF ink = metrics.tightBoundingRect(text.text);
    qreal baseline = box.top() + (box.height() - em) / 2 + kEmAscent * em;
    baseline = std::min(baseline, box.bottom() - ink.bottom());
    baseline = std::max(baseline, box.top() - ink.top());
    // Ink between the pen's start and its advance, in a box as wide as the advance, stays inside the box
    // whatever the alignment.
    const qreal advance = metrics.horizontalAdvance(text.text);
    const bool inside = baseline + ink.bottom() <= box.bottom() && ink.left() >= 0 &&
                        ink.right() <= advance && advance <= box.width();
    return {QRectF(box.left(), baseline - metrics.ascent(), box.width(), metrics.height()), !inside};
}

void paintText(QPainter& painter, const PageText& text, const QFont& face) {
    painter.setFont(face);
    painter.setPen(text.color);
    // The layout has broken the text into the lines that fit the box.
    QTextOption option(qtAlignment(text.alignment) | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    const TextArea area = textArea(face, text);
    if (area.clipped) {
        painter.save();
        painter.setClipRect(text.rect);
    }
    painter.drawText(area.lines, text.text, option);
    if (area.clipped) painter.restore();
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, TwipsFonts& fonts) {
    for (const PageBox& box : page.boxes) paintBox(painter, box);
    for (const PageLine& line : page.lines) {
        painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.from, line.to);
    }
    for (const PageText& text : page.texts) paintText(painter, text, fonts[text.font]);
}

}  // namespace report
