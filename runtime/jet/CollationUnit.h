#pragma once

#include <QtGlobal>
#include <array>

namespace jet {

// One character's share of a JETTEXT sort key: the code page 932 code of the character with Latin
// letters folded to capitals, or for a character code page 932 lacks, 0xFF and its code point in
// three bytes. The sort key of a text is its characters' units one after another.
struct CollationUnit {
    std::array<uchar, 4> bytes{};
    int size = 0;
};

// Each character of the Basic Multilingual Plane is encoded once per process and remembered, so that
// comparisons do not go through the converter. A lone surrogate is a character code page 932 lacks.
CollationUnit collationUnit(char32_t codePoint);

}  // namespace jet
