#pragma once

#include <QString>
#include <cstdint>

struct sqlite3;

namespace jet {

// The error numbers the Jet provider reported through ADO; the data runtime raises them as vb::Error.
namespace err {
inline constexpr int32_t kFailed = -2147467259;         // unspecified failure; also a duplicate key
inline constexpr int32_t kSyntax = -2147217900;         // the statement cannot be parsed
inline constexpr int32_t kNoSuchTable = -2147217865;    // table or query not found
inline constexpr int32_t kMissingValue = -2147217904;   // an unknown name in the statement
inline constexpr int32_t kTypeMismatch = -2147217913;   // data type mismatch in an expression
inline constexpr int32_t kFieldTooSmall = -2147217887;  // a text longer than its field
inline constexpr int32_t kNoTransaction = 3034;         // commit or rollback without a transaction
inline constexpr int32_t kFileInUse = 3045;             // the file is open and cannot be replaced
inline constexpr int32_t kLocked = 3218;                // another user or transaction holds the file
}  // namespace err

// Throws vb::Error with the number and description.
[[noreturn]] void raise(int32_t number, const QString& description);

// Throws the "in use" error (kLocked): another program, or a transaction of another connection of this
// program, holds the file; the statement changed nothing.
[[noreturn]] void raiseInUse();

// Throws the syntax error of the translator, naming what it could not read.
[[noreturn]] void raiseSyntax(const QString& detail);

// Throws the vb::Error for SQLite's last error on the handle, with the number a Jet user expects
// for it (duplicate key, unknown table, unknown column, syntax, anything else).
[[noreturn]] void raiseSqlite(sqlite3* db, const QString& context = {});

}  // namespace jet
