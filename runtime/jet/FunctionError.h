#pragma once

#include <QString>
#include <optional>

#include "runtime/vb/Error.h"

struct sqlite3_context;

namespace jet {

// A registered function reports a vb::Error (division by zero, type mismatch, invalid use of Null)
// through SQLite's error text; the statement's caller gets the same vb::Error back.
void reportFunctionError(sqlite3_context* context, const vb::Error& error);
std::optional<vb::Error> decodeFunctionError(const QString& message);

}  // namespace jet
