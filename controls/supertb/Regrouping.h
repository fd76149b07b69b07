#pragma once

#include <QString>
#include <cstdint>

#include "controls/supertb/CaretMark.h"

namespace lumeno {

// What the key-down handling noted about a Delete or Backspace next to a separator.
struct SeparatorEdit {
    bool deleteNextToComma = false;
    bool backspaceAfterComma = false;
    QString textBeforeKey;
};

// The decimal cut of the float types: the fraction loses its separators and is cut to `decimals`
// characters, and a fraction without a whole part gets a leading "0". A text without "." is unchanged.
// Raises error 5 for a negative count.
QString decimalCut(const QString& s, int decimals);

struct RegroupPass {
    QString written;  // the regrouped text to write into the text box
    CaretMark mark;   // where the caret must go once it is written
};

// The first pass of the live regrouping for the types 1, 6 and 8: s is the text to regroup (for type 8
// after the decimal cut), inner and caret the text box as it stands. A Delete or Backspace that took only
// a separator is redone from the text before the key, so that the digit beyond the separator goes.
RegroupPass regroupFirstPass(int32_t fieldType, const QString& s, const QString& inner, int caret,
                             const SeparatorEdit& edit);

}  // namespace lumeno
