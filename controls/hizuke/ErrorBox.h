#pragma once

#include <QString>
#include <utility>

#include "runtime/forms/ControlErrors.h"

// The date control reports its own errors in a message box and goes on; nothing reaches its host.
namespace sorvik::errorbox {

inline QString className() { return QStringLiteral("ControlHizuke"); }

// Shows the current error's description, then `where`, then "In ControlHizuke", OK button only.
void showCurrent(const QString& where);

// Runs a member, handler or procedure; an error ends it and is shown. False after an error.
template <class Body>
bool guard(Body&& body) {
    return forms::trapControl(className(), std::forward<Body>(body));
}

// A getter or a procedure with a result: the neutral value after an error.
template <class T, class Body>
T guardValue(T neutral, Body&& body) {
    return forms::trapControlValue(className(), std::move(neutral), std::forward<Body>(body));
}

// One step of the layout: an error skips the step without a word.
template <class Body>
bool quietly(Body&& body) {
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace sorvik::errorbox
