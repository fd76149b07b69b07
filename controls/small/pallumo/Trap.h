#pragma once

#include <utility>

#include "runtime/forms/ControlErrors.h"

namespace pallumo {

// Runs one procedure of the box; a failure is shown as "<description>In MultiLineTB" and skipped.
template <class Body>
bool trap(Body&& body) {
    return forms::trapControl(QStringLiteral("MultiLineTB"), std::forward<Body>(body));
}

// Runs a getter of the box; a failure is shown and answers the neutral value.
template <class T, class Body>
T trapValue(T neutral, Body&& body) {
    return forms::trapControlValue(QStringLiteral("MultiLineTB"), std::move(neutral),
                                   std::forward<Body>(body));
}

}  // namespace pallumo
