#include "runtime/forms/Twips.h"

#include <cmath>

namespace forms {

int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QRect twipsToPixels(const QRectF& twips) {
    const QPoint topLeft(twipsToPixels(twips.left()), twipsToPixels(twips.top()));
    const QPoint end(twipsToPixels(twips.right()), twipsToPixels(twips.bottom()));
    return QRect(topLeft, end - QPoint(1, 1));
}

}  // namespace forms
