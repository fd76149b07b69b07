#include "runtime/forms/Twips.h"

#include <cmath>

namespace forms {

int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace forms
