#pragma once

#include <QColor>
#include <cstdint>

// Colours as the screens and the persisted control properties hold them: a direct colour
// 0x00BBGGRR, or 0x80000000 plus a system colour index.
namespace forms {

inline constexpr uint32_t kSystemColorFlag = 0x80000000u;

// System colours the screens name.
namespace syscolor {
inline constexpr uint32_t WindowBackground = 0x80000005u;
inline constexpr uint32_t WindowText = 0x80000008u;
inline constexpr uint32_t ButtonFace = 0x8000000Fu;
inline constexpr uint32_t ButtonText = 0x80000012u;
}  // namespace syscolor

// The colour a value stands for. System colours take the standard desktop scheme's values, so that
// screens look alike on every machine; an unknown system index gives black.
QColor oleToQColor(uint32_t ole);

// The direct colour value (0x00BBGGRR) of a colour; alpha is dropped.
uint32_t qColorToOle(const QColor& color);

// True for a system colour value.
bool isSystemColor(uint32_t ole);

}  // namespace forms
