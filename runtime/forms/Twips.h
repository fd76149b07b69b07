#pragma once

// Screen geometry is kept in twips, as the screens' layouts give it: 15 twips to a pixel.
namespace forms {

inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest pixel (halves away from zero).
int twipsToPixels(double twips);

// Pixels to twips.
int pixelsToTwips(int pixels);

}  // namespace forms
