#pragma once

#include <QString>

#include "runtime/vb/Error.h"

// vb::trap for the server's loading and locking operations, whose error line repeats the operation's
// name at the head of the description ("IServer_sfDatasetLoad", TAB, 13, TAB,
// "IServer_sfDatasetLoad 型が一致しません。"), so that the proxy's chained message names the operation
// even where only descriptions are shown.
template <class Body>
QString trapNamed(const QString& name, Body&& body) {
    return vb::trap(name, [&]() -> QString {
        try {
            return body();
        } catch (...) {
            const vb::Error e = vb::currentError();
            throw vb::Error(e.number(), name + e.description());
        }
    });
}
