#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QTextLayout;

namespace forms {

// Draws text into an area as the painter's font allows. The screens' captions are designed for the
// Japanese system faces, whose line is one em high; the faces that stand in for them have a taller
// line (Noto CJK's is about 1.45 em), which a caption band of the designed height would cut at the
// bottom. When the font's line is taller than the area, the text's em box (0.88 em above the baseline
// and 0.12 em below it, where the Japanese faces put their glyphs) is centred in the area instead of
// the line; otherwise the text is drawn with the flags as they stand. The geometry stays as designed.
void drawFittedText(QPainter& painter, const QRect& area, int flags, const QString& text);

// Whether the font's line is taller than an area of this height, so that drawFittedText centres the
// em box.
bool needsFitting(const QFont& font, int areaHeight);

// One line of text laid out once and drawn again and again, each time as drawFittedText draws it with
// a painter of that font: a text that shows unchanged over many paints is not laid out anew for each.
// A text that drawing lays out in more than one way (line breaks, tabs, "&", spaces at either end,
// right-to-left script) is not kept laid out but handed to drawFittedText at each drawing.
class FittedLine {
public:
    FittedLine(const QFont& font, const QRect& area, int flags, const QString& text);
    ~FittedLine();
    FittedLine(const FittedLine&) = delete;
    FittedLine& operator=(const FittedLine&) = delete;

    // Whether the line was laid out for this font, area, flags and text.
    bool isFor(const QFont& font, const QRect& area, int flags, const QString& text) const;
    // Draws the text with the painter, whose font is the line's and whose layout is not right to left.
    void draw(QPainter& painter) const;

private:
    QFont font_;
    QRect area_;
    int flags_;
    QString text_;
    std::unique_ptr<QTextLayout> layout_;  // null: drawn by drawFittedText
    QRectF box_;                           // where drawText is given the text
    QPointF origin_;                       // where the laid-out line is drawn
    bool fitting_ = false;                 // the em box centred in the area (needsFitting)
    bool clipToBox_ = false;               // the line leaves the box drawText is given
};

// Word-wrapped text, broken into lines at the area's width. When its lines at the font's line are
// taller than the area, they are drawn as far apart as the area allows but at least one em, each
// line's em box below the one before and the last line's descent inside the area, the block placed
// by the vertical alignment of the flags; lines that one em apart are still taller than the area are
// set smaller, half a point at a time down to 6 points, until they fit, and what does not fit even
// there starts at the area's top, so that the text's beginning shows. Otherwise the text is drawn
// wrapped with the flags as they stand.
void drawFittedLines(QPainter& painter, const QRect& area, int flags, const QString& text);

// Whether the wrapped text's lines at the font's line are taller than the area.
bool linesNeedFitting(const QFont& font, const QRect& area, const QString& text);

}  // namespace forms
