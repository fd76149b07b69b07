/*
 * Lets GoogleTest print a TwipsRect readably in failures, such as "10,20 300x40".
 */
#pragma once

#include <ostream>

#include "controls/supertb/SuperTBLayout.h"

namespace lumeno {
inline void PrintTo(const TwipsRect& r, std::ostream* os) {
    *os << r.left << "," << r.top << " " << r.width << "x" << r.height;
}
}  // namespace lumeno
