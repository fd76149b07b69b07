#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Error.h"

// The option group reports its own errors in a message box and goes on; nothing reaches its host.
namespace ravisco::errorbox {

// Shows the error's description followed by "In ControlSPOption" with an OK button only.
void showCurrent();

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

// A getter: the neutral value of its type after an error.
template <class T, class Body>
T guardValue(T neutral, Body&& body) {
    try {
        return body();
    } catch (...) {
        showCurrent();
        return neutral;
    }
}

// A 16-bit sum, overflow (6) outside -32768 … 32767.
int16_t add16(int32_t a, int32_t b);

}  // namespace ravisco::errorbox
