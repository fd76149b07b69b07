#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Array.h"
#include "runtime/vb/Variant.h"

// Null-safe conversions of database values. None of them fails: a value that does not convert (or
// overflows) gives the neutral value named for each.

// The value's text without leading and trailing half-width blanks; "" for Null, Empty or failure.
QString dfNullToTrimStr(const vb::Variant& value);
// The value as a 32-bit integer, halves to the even neighbour; 0 for Null, Empty or failure.
int32_t dfNullToLong(const vb::Variant& value);
// The value itself (a text stays a text); the 16-bit integer 0 for Null, Empty or failure.
vb::Variant dfNullToZero(const vb::Variant& value);
// The value's text as it is, blanks included; "" for Null, Empty or failure.
QString dfNullToStr(const vb::Variant& value);
// The value's text without any half-width (U+0020) or full-width (U+3000) space, also inside it;
// "" for Null, Empty or failure. Texts of any length.
QString dfDelSpace(const vb::Variant& value);

// Splits a text at its line feeds (carriage returns are dropped) into lines, an undimensioned String
// array beforehand. On True the lines stand at 0 .. k - 1 and one more empty element at k, so that
// UBound(lines) is the number of lines k; a line feed at the very end adds no line. False, with lines
// left undimensioned, for Null, Empty, "" or a value without text.
bool dfSplitLines(const vb::Variant& text, vb::Array& lines);
