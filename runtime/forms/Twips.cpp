/*
 * Converts coordinates between twips and pixels and adds coordinates under a 16-bit range check.
 */
#include "runtime/forms/Twips.h"

#include <cmath>

#include "runtime/vb/Error.h"

namespace forms {

int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QRect twipsToPixels(const QRectF& twips) {
    const QPoint topLeft(twipsToPixels(twips.left()), twipsToPixels(twips.top()));
    // QRect includes its bottom-right corner, so one pixel comes off the far edge: 0 to 150 twips
    // gives pixels 0 to 9, a width of 10.
    const QPoint end(twipsToPixels(twips.right()), twipsToPixels(twips.bottom()));
    return QRect(topLeft, end - QPoint(1, 1));
}

int16_t addTwips16(int32_t a, int32_t b) {
    const int32_t sum = a + b;
    if (sum < INT16_MIN || sum > INT16_MAX) throw vb::Error(vb::err::kOverflow);
    return static_cast<int16_t>(sum);
}

}  // namespace forms
