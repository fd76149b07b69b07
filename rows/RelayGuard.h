#pragma once

#include <exception>

#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Error.h"

// A relay raises its event to the host's handler and returns when the handler has run; a failure the
// handler let through ends in an OK-only message box instead of unwinding through the row.
namespace rowrelay {

template <class F>
void raiseGuarded(F&& raise) {
    try {
        raise();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    } catch (const std::exception& e) {
        forms::msgBox(QString::fromUtf8(e.what()), forms::mb::OKOnly);
    }
}

}  // namespace rowrelay
