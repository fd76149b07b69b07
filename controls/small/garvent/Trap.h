#pragma once

#include <utility>

#include "runtime/forms/ControlErrors.h"

namespace garvent {

// Runs one procedure of the button; a failure is shown as "<description>In ControlCmdButton" and skipped.
template <class Body>
bool trap(Body&& body) {
    return forms::trapControl(QStringLiteral("ControlCmdButton"), std::forward<Body>(body));
}

// Runs a getter of the button; a failure is shown and answers the neutral value.
template <class T, class Body>
T trapValue(T neutral, Body&& body) {
    return forms::trapControlValue(QStringLiteral("ControlCmdButton"), std::move(neutral),
                                   std::forward<Body>(body));
}

}  // namespace garvent
