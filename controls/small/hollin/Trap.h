#pragma once

#include <utility>

#include "runtime/forms/ControlErrors.h"

namespace hollin {

// Runs one procedure of the mark; a failure is shown as "<description>In ControlSakujyo" and skipped.
template <class Body>
bool trap(Body&& body) {
    return forms::trapControl(QStringLiteral("ControlSakujyo"), std::forward<Body>(body));
}

// Runs a getter of the mark; a failure is shown and answers the neutral value.
template <class T, class Body>
T trapValue(T neutral, Body&& body) {
    return forms::trapControlValue(QStringLiteral("ControlSakujyo"), std::move(neutral),
                                   std::forward<Body>(body));
}

}  // namespace hollin
