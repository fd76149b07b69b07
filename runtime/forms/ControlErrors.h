#pragma once

#include <QString>

#include "runtime/vb/Error.h"

// The system's own controls report a run-time error of one of their procedures themselves and go on:
// an OK-only message box whose text is the description immediately followed by "In " and the control's
// class name. Nothing reaches the host.
namespace forms {

void reportControlError(const QString& className, const vb::Error& error);

// Runs one procedure of a control; false when it failed (the failure has been reported).
template <class Body>
bool trapControl(const QString& className, Body&& body) {
    try {
        body();
        return true;
    } catch (...) {
        reportControlError(className, vb::currentError());
        return false;
    }
}

// Runs a getter of a control; a failure is reported and answers the neutral value.
template <class T, class Body>
T trapControlValue(const QString& className, T neutral, Body&& body) {
    try {
        return body();
    } catch (...) {
        reportControlError(className, vb::currentError());
        return neutral;
    }
}

}  // namespace forms
