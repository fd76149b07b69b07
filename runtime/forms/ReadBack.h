#pragma once

#include <QRect>

class QImage;
class QPainter;

namespace forms {

// The image a painter draws on and the place of `area` (in the painter's coordinates) in it, when
// what is painted there can be read back pixel for pixel: an image (the screen's own buffer, a
// pixmap's pixels), unscaled and moved by whole pixels only, with `area` inside it; null otherwise.
QImage* readableTarget(QPainter& painter, const QRect& area, QRect& place);

// The same pixels, byte for byte. QImage's own comparison masks out the unused byte of each pixel of a
// screen buffer pixel by pixel, several times the cost of comparing the bytes; pixels that differ
// only in that byte count as different here, so a kept painting is then drawn again.
bool sameBytes(const QImage& a, const QImage& b);

}  // namespace forms
