#pragma once

#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Error.h"

// Runs an event handler of a screen; a failure is shown in a message box and the screen stays open.
template <class Body>
void shown(Body&& body) {
    try {
        body();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}
