#pragma once

#include <cstdint>

// The screen's mouse pointer: one value at a time. Setting the hourglass twice and the default
// once gives the default back; pointers are not stacked.
namespace forms {

namespace pointer {
inline constexpr int16_t Default = 0;
inline constexpr int16_t Arrow = 1;
inline constexpr int16_t Cross = 2;
inline constexpr int16_t IBeam = 3;
inline constexpr int16_t Hourglass = 11;
inline constexpr int16_t NoDrop = 12;
inline constexpr int16_t ArrowHourglass = 13;
inline constexpr int16_t ArrowQuestion = 14;
}  // namespace pointer

void setMousePointer(int16_t pointer);
int16_t mousePointer();

}  // namespace forms
