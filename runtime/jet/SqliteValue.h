#pragma once

#include <QString>
#include <cstdint>

#include "runtime/jet/IsoDate.h"
#include "runtime/jet/JetType.h"
#include "runtime/vb/Variant.h"

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace jet {

// Storage conventions between vb::Variant and SQLite values: Null ↔ NULL; whole numbers as
// integers; Boolean as -1/0; Currency as an integer when whole, else a real; Date as ISO text
// ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"); texts as text; an array of Bytes as a blob.

// The value in the SQLite storage the conventions give, handed to one of the setter's members:
// null(), integer(int64_t), real(double), text(const QString&), blob(const QByteArray&), or none()
// for a value without one (an object, an array other than Bytes). Every binding of a value goes
// through it, so each binds the same.
template <class Setter>
void storageOf(const vb::Variant& value, Setter&& set) {
    switch (value.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
        case vb::VarType::Error:
            return set.null();
        case vb::VarType::Integer:
            return set.integer(value.asInteger());
        case vb::VarType::Long:
            return set.integer(value.asLong());
        case vb::VarType::Byte:
            return set.integer(value.asByte());
        case vb::VarType::Boolean:
            return set.integer(value.asBoolean() ? -1 : 0);
        case vb::VarType::Single:
            return set.real(value.asSingle());
        case vb::VarType::Double:
            return set.real(value.asDouble());
        case vb::VarType::Currency: {
            const vb::Currency c = value.asCurrency();
            if (c.raw() % vb::Currency::kScale == 0) return set.integer(c.raw() / vb::Currency::kScale);
            return set.real(c.toDouble());
        }
        case vb::VarType::Date:
            return set.text(isoTextOfSerial(value.asDateSerial()));
        case vb::VarType::String:
            return set.text(value.asString());
        case vb::VarType::Array:
            if (value.asArray().elementType() == vb::VarType::Byte) {
                QByteArray bytes;
                for (const vb::Variant& b : value.asArray().elements()) bytes.append(char(b.asByte()));
                return set.blob(bytes);
            }
            break;
        default:
            break;
    }
    set.none();
}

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
// True when binding `value` where `bound` is bound would bind the very same: the same subtype and
// value, a floating-point number to the bit (0 and -0 are identical Variants, yet different numbers to
// bind). A statement reset keeps its bindings, so such a value need not be bound again.
bool bindsAsBound(const vb::Variant& value, const vb::Variant& bound);

}  // namespace jet
