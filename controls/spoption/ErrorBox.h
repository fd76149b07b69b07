#pragma once

#include <QString>
#include <utility>

#include "runtime/forms/ControlErrors.h"

// The option group reports its own errors in a message box and goes on; nothing reaches its host.
namespace ravisco::errorbox {

inline QString className() { return QStringLiteral("ControlSPOption"); }

// Runs a member, handler or procedure; an error ends it and is shown. False after an error.
template <class Body>
bool guard(Body&& body) {
    return forms::trapControl(className(), std::forward<Body>(body));
}

// A getter: the neutral value of its type after an error.
template <class T, class Body>
T guardValue(T neutral, Body&& body) {
    return forms::trapControlValue(className(), std::move(neutral), std::forward<Body>(body));
}

}  // namespace ravisco::errorbox
