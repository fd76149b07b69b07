#pragma once

#include <QString>

#include "runtime/vb/Error.h"

// The input box reports its own errors in a message box and goes on; nothing reaches its host.
namespace lumeno::errorbox {

// Run-time refusals of design-time members, with the standard numbers (vb::err) and texts.
vb::Error writeNotAtRunTime();  // 382
vb::Error writeNotPermitted();  // 387
vb::Error readNotAtRunTime();   // 393
// Narrowing a value to 16 bits: overflow (6) outside -32768 … 32767.
int16_t narrow(int32_t value);

// Shows the text in a message box with an OK button, no icon and the default title.
void show(const QString& text);

// A property procedure: the description followed by "In SuperTB".
template <class Body>
void property(Body&& body) {
    try {
        body();
    } catch (...) {
        show(vb::currentError().description() + QStringLiteral("In SuperTB"));
    }
}

template <class T, class Body>
T propertyValue(T neutral, Body&& body) {
    try {
        return body();
    } catch (...) {
        show(vb::currentError().description() + QStringLiteral("In SuperTB"));
        return neutral;
    }
}

// A handler, method or private procedure: the description alone. Returns false after an error.
template <class Body>
bool handler(Body&& body) {
    try {
        body();
        return true;
    } catch (...) {
        show(vb::currentError().description());
        return false;
    }
}

}  // namespace lumeno::errorbox
