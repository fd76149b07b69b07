#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Error.h"

// The date control reports its own errors in a message box and goes on; nothing reaches its host.
namespace sorvik::errorbox {

// Shows the error's description, then `where` (empty for most procedures), then "In ControlHizuke",
// with an OK button only.
void showCurrent(const QString& where = {});

// Runs a member, handler or procedure; an error ends it and is shown. False after an error.
template <class Body>
bool guard(Body&& body) {
    try {
        body();
        return true;
    } catch (...) {
        showCurrent();
        return false;
    }
}

// A getter or a procedure with a result: the neutral value after an error.
template <class T, class Body>
T guardValue(T neutral, Body&& body) {
    try {
        return body();
    } catch (...) {
        showCurrent();
        return neutral;
    }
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

// A 16-bit sum, overflow (6) outside -32768 … 32767.
int16_t add16(int32_t a, int32_t b);

}  // namespace sorvik::errorbox
