#pragma once

#include "runtime/vb/Variant.h"

namespace vb {

// The numeric functions on Variants. Null gives Null (Sgn: error 94), a numeric text counts as a
// Double, a value that is no number raises error 13; Int, Fix and Abs keep a number's subtype (Int of
// a Currency is a Currency, Abs of an Integer an Integer).

// Largest whole number not above the value: Int(-2.5) = -3.
Variant Int(const Variant& v);
// The whole part: Fix(-2.5) = -2.
Variant Fix(const Variant& v);
Variant Abs(const Variant& v);
// -1, 0 or 1 as an Integer.
int16_t Sgn(const Variant& v);
// Rounds to the given number of decimals, half to even: Round(2.5) = 2, Round(0.125, 2) = 0.12.
// Negative decimals raise error 5.
Variant Round(const Variant& v, int decimals = 0);

}  // namespace vb
