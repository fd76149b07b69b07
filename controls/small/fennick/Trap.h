#pragma once

#include <utility>

#include "runtime/forms/ControlErrors.h"

namespace fennick {

// Runs one procedure of the check box; a failure is shown as "<description>In ControlSPCheck" and skipped.
template <class Body>
bool trap(Body&& body) {
    return forms::trapControl(QStringLiteral("ControlSPCheck"), std::forward<Body>(body));
}

// Runs a getter of the check box; a failure is shown and answers the neutral value.
template <class T, class Body>
T trapValue(T neutral, Body&& body) {
    return forms::trapControlValue(QStringLiteral("ControlSPCheck"), std::move(neutral),
                                   std::forward<Body>(body));
}

}  // namespace fennick
