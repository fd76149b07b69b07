#pragma once

#include <QRect>
#include <cstdint>

// Screen geometry is kept in twips, as the screens' layouts give it: 15 twips to a pixel.
namespace forms {

inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest pixel (halves away from zero).
int twipsToPixels(double twips);

// Pixels to twips.
int pixelsToTwips(int pixels);

// The pixels a rectangle in twips covers: each edge rounded to the nearest pixel, so that rectangles
// that meet in twips meet in pixels.
QRect twipsToPixels(const QRectF& twips);

// A sum of two coordinates kept as 16-bit twips, as the controls' layouts compute them: overflow (6)
// outside -32768 … 32767.
int16_t addTwips16(int32_t a, int32_t b);

}  // namespace forms
