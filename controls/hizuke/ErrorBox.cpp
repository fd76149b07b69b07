#include "controls/hizuke/ErrorBox.h"

#include "runtime/forms/MessageBox.h"

namespace sorvik::errorbox {

void showCurrent(const QString& where) {
    forms::msgBox(vb::currentError().description() + where + QStringLiteral("In ControlHizuke"),
                  forms::mb::OKOnly);
}

int16_t add16(int32_t a, int32_t b) {
    const int32_t sum = a + b;
    if (sum < INT16_MIN || sum > INT16_MAX) throw vb::Error(vb::err::kOverflow);
    return static_cast<int16_t>(sum);
}

}  // namespace sorvik::errorbox
