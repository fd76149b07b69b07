#pragma once

#include <QString>
#include <cstdint>

#include "runtime/jet/JetType.h"
#include "runtime/vb/Variant.h"

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace jet {

// Storage conventions between vb::Variant and SQLite values: Null ↔ NULL; whole numbers as
// integers; Boolean as -1/0; Currency as an integer when whole, else a real; Date as ISO text
// ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"); texts as text; an array of Bytes as a blob.

// A column of the current row, read by the column's Jet type (nullptr: by its SQLite storage class,
// an ISO date text giving a Date).
vb::Variant columnVariant(sqlite3_stmt* stmt, int column, const JetType* type);
// A function argument, by its storage class (ISO text stays text).
vb::Variant argumentVariant(sqlite3_value* value);

// Binds a parameter (1-based); error 13 for an object or an array other than Bytes.
void bindVariant(sqlite3_stmt* stmt, int index, const vb::Variant& value);
// Sets a function's result.
void resultVariant(sqlite3_context* context, const vb::Variant& value);
// True when binding the value gives exactly the held one: the same storage class and the same
// integer, real (bit for bit), text or blob bytes. A value no statement can bind holds nothing.
bool holdsBound(sqlite3_value* held, const vb::Variant& value);
// The storage bindVariant gives a value: its SQLite storage class (SQLITE_NULL ... SQLITE_BLOB; 0
// for a value no statement can bind) and its integer, real or text (a blob's bytes are not kept).
struct BoundForm {
    int kind = 0;
    int64_t integer = 0;
    double real = 0;
    QString text;
};
BoundForm boundForm(const vb::Variant& value);
// True when binding `value` where `bound` is bound would bind the very same: the same subtype and
// value, a floating-point number to the bit (0 and -0 are identical Variants, yet different numbers to
// bind). A statement reset keeps its bindings, so such a value need not be bound again.
bool bindsAsBound(const vb::Variant& value, const vb::Variant& bound);

}  // namespace jet
