/*
 * Shows the current error in a message box and adds numbers with a 16-bit overflow check.
 */
#include "controls/spoption/ErrorBox.h"

#include "runtime/forms/MessageBox.h"

namespace ravisco::errorbox {

void showCurrent() {
    forms::msgBox(vb::currentError().description() + QStringLiteral("In ControlSPOption"), forms::mb::OKOnly);
}

int16_t add16(int32_t a, int32_t b) {
    // Summed in 32 bits, 32767 + 1 reaches the range check intact.
    const int32_t sum = a + b;
    if (sum < INT16_MIN || sum > INT16_MAX) throw vb::Error(vb::err::kOverflow);
    return static_cast<int16_t>(sum);
}

}  // namespace ravisco::errorbox
