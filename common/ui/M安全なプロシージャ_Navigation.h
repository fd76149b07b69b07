#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "runtime/vb/Variant.h"

namespace forms {
class Control;
class Form;
}  // namespace forms

// Focus movement by Enter and the arrow keys over the focus-order numbers at the head of the
// controls' Tags. A number v lies in row Int(v / 10) and column CInt(v) Mod 10; a control whose
// number is negative is never a target, though navigation may start from it (as from its absolute
// value). A control that cannot take the focus (hidden or disabled) is passed over.
//
// Enter and Right move to the next number in the row (then from column 1 of the next row on), Left
// to the previous one (then from column 9 of the row above), Up and Down to the nearest control in
// the rows above or below (left-half columns look rightwards first, right-half ones leftwards).
// A text box moves on Enter or Right only with its caret at the end, on Left only at the start.
//
// Results: "" when the key was handled or ignored; "上" or "下" when an upward or downward search
// found no control (rows moving between detail lines use these); else the "CursorIdou" error line.
// `highest` bounds downward searches (200 when missing). The key code is never changed.
QString CursorIdou(forms::Form& form, forms::Control* control, int16_t keyCode,
                   const vb::Variant& highest = vb::Variant::missing());
QString CursorIdou(const std::vector<forms::Control*>& controls, forms::Control* control, int16_t keyCode,
                   const vb::Variant& highest = vb::Variant::missing());
