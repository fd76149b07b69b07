/*
 * Converts between vb::Variant and SQLite values in both directions. Reading picks a Variant by
 * the column's Jet type when one is given and otherwise by storage class; a value whose storage
 * doesn't suit its Jet type falls back to the storage class. Writing hands the value to storageOf
 * with a small local setter, which binds it, returns it from a function or compares it with a held
 * value, so the three share one set of conventions. A last check compares two Variants without
 * touching SQLite, to tell whether a bind can be skipped.
 */
#include "runtime/jet/SqliteValue.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/jet/IsoDate.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace jet {

using Base = JetType::Base;

namespace {

// The explicit size keeps text with embedded zero characters whole. A number is rendered as text
// by SQLite.
QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Integers are 64-bit in SQLite: 2147483647 still gives an int, 2147483648 gives a double, and
// beyond 2^53 that double may be rounded.
vb::Variant wholeNumber(sqlite3_int64 n) {
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) return int(n);
    return double(n);
}

vb::Variant blobOf(sqlite3_value* v) {
    const int n = sqlite3_value_bytes(v);
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_value_blob(v));
    // An empty blob gives the bounds 0 to -1, and the loop then never reads the pointer, which
    // SQLite returns as null for zero length.
    vb::Array a({{0, n - 1}}, vb::VarType::Byte);
    for (int i = 0; i < n; ++i) a(i) = bytes[i];
    return a;
}

// By storage class only.
vb::Variant plain(sqlite3_value* v, bool isoTextIsDate) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return vb::Variant::null();
        case SQLITE_INTEGER:
            return wholeNumber(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_BLOB:
            return blobOf(v);
        default:
            break;
    }
    QString text = textOf(v);
    if (isoTextIsDate) {
        if (const auto dt = fromIsoText(text)) return vb::Variant::date(vb::toDateSerial(*dt));
    }
    return text;
}

// A number is taken as the date serial itself. Text is tried as ISO first, then as a written date,
// and text that is neither comes back unchanged instead of raising an error.
vb::Variant asDate(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return vb::Variant::date(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            const QString text = textOf(v);
            if (const auto dt = fromIsoText(text)) return vb::Variant::date(vb::toDateSerial(*dt));
            if (const auto serial = vb::parseDateText(text)) return vb::Variant::date(*serial);
            return text;
        }
        default:
            return plain(v, false);
    }
}

vb::Variant asCurrency(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return vb::Currency::fromWhole(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return vb::Currency::fromDouble(sqlite3_value_double(v));
        default:
            return plain(v, false);
    }
}

bool isNumeric(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Each case converts only the storage it can take; a break leads to the plain reading at the end,
// so the text "abc" in an Integer column is returned as a String.
vb::Variant typed(sqlite3_value* v, const JetType& type) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return vb::Variant::null();
    switch (type.base()) {
        case Base::DateTime:
            return asDate(v);
        case Base::Currency:
            return asCurrency(v);
        case Base::YesNo:
            // Any nonzero number is True, so 1 reads the same as the -1 that storageOf writes.
            if (isNumeric(v)) return sqlite3_value_double(v) != 0;
            break;
        case Base::Integer:
            // Goes through vb::CInt, not a C++ cast, so that function's own handling of fractions
            // and range applies.
            if (isNumeric(v)) return vb::CInt(plain(v, false));
            break;
        case Base::Byte:
            if (isNumeric(v)) return vb::CByte(plain(v, false));
            break;
        case Base::Single:
            if (isNumeric(v)) return float(sqlite3_value_double(v));
            break;
        case Base::Double:
        case Base::Decimal:
            if (isNumeric(v)) return sqlite3_value_double(v);
            break;
        case Base::Text:
        case Base::Memo:
        case Base::Guid:
            // Numbers are accepted too: an integer 42 held in a Text column reads as "42". A blob
            // keeps its bytes.
            if (sqlite3_value_type(v) != SQLITE_BLOB) return textOf(v);
            break;
        default:
            break;
    }
    return plain(v, false);
}

}  // namespace

vb::Variant columnVariant(sqlite3_stmt* stmt, int column, const JetType* type) {
    sqlite3_value* v = sqlite3_column_value(stmt, column);
    return type ? typed(v, *type) : plain(v, true);
}

vb::Variant argumentVariant(sqlite3_value* value) { return plain(value, false); }

void bindVariant(sqlite3_stmt* stmt, int index, const vb::Variant& value) {
    struct {
        sqlite3_stmt* s;
        int i;
        void null() { sqlite3_bind_null(s, i); }
        void integer(sqlite3_int64 n) { sqlite3_bind_int64(s, i, n); }
        void real(double d) { sqlite3_bind_double(s, i, d); }
        void text(const QString& t) {
            const QByteArray u = t.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as the local buffer is gone when this
            // member returns. An empty string has a non-null pointer, so it binds as empty text
            // and not as NULL.
            sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        void blob(const QByteArray& b) {
            sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        [[noreturn]] void none() { throw vb::Error(vb::err::kTypeMismatch); }
    } setter{stmt, index};
    storageOf(value, setter);
}

// Runs the value through storageOf as a bind would, but each member compares with the held value
// instead of writing it.
bool holdsBound(sqlite3_value* held, const vb::Variant& value) {
    struct {
        sqlite3_value* v;
        bool same = false;
        void null() { same = sqlite3_value_type(v) == SQLITE_NULL; }
        void integer(sqlite3_int64 n) {
            same = sqlite3_value_type(v) == SQLITE_INTEGER && sqlite3_value_int64(v) == n;
        }
        void real(double d) {
            // Storage class counts as well as value: a held integer 1 doesn't match a Double 1.0,
            // and the early return leaves same false.
            if (sqlite3_value_type(v) != SQLITE_FLOAT) return;
            const double h = sqlite3_value_double(v);
            same = std::memcmp(&h, &d, sizeof d) == 0;
        }
        void text(const QString& t) {
            same = sqlite3_value_type(v) == SQLITE_TEXT && bytesAre(t.toUtf8(), sqlite3_value_text(v));
        }
        void blob(const QByteArray& b) {
            same = sqlite3_value_type(v) == SQLITE_BLOB && bytesAre(b, sqlite3_value_blob(v));
        }
        void none() { same = false; }
        bool bytesAre(const QByteArray& bytes, const void* heldBytes) const {
            // Sizes are compared first, and empty contents never reach memcmp because SQLite may
            // give a null pointer for an empty blob.
            return sqlite3_value_bytes(v) == bytes.size() &&
                   (bytes.isEmpty() || std::memcmp(heldBytes, bytes.constData(), size_t(bytes.size())) == 0);
        }
    } compare{held};
    storageOf(value, compare);
    return compare.same;
}

void resultVariant(sqlite3_context* context, const vb::Variant& value) {
    struct {
        sqlite3_context* c;
        void null() { sqlite3_result_null(c); }
        void integer(sqlite3_int64 n) { sqlite3_result_int64(c, n); }
        void real(double d) { sqlite3_result_double(c, d); }
        void text(const QString& t) {
            const QByteArray u = t.toUtf8();
            sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        void blob(const QByteArray& b) {
            sqlite3_result_blob(c, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        // Thrown before any result is set on the context.
        [[noreturn]] void none() { throw vb::Error(vb::err::kTypeMismatch); }
    } setter{context};
    storageOf(value, setter);
}

namespace {

// The same number, also to the bit: 0 and -0 are equal numbers, yet different ones to bind.
template <class Number>
bool sameBits(Number a, Number b) {
    // A NaN fails the == even against itself, so it counts as different.
    return a == b && std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// A false answer only means the value must be bound again: Integer 5 and Long 5 bind the same
// integer, yet their types differ and the answer is false.
bool bindsAsBound(const vb::Variant& value, const vb::Variant& bound) {
    // One look at the subtype for the values a save's columns mostly hold: a run of parameters is
    // compared with those bound for every line saved.
    if (value.type() != bound.type()) return false;
    switch (value.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
        case vb::VarType::Error:
            // storageOf binds NULL for these three types, so equal types are enough and an Error's
            // content doesn't matter.
            return true;
        case vb::VarType::Integer:
            return value.asInteger() == bound.asInteger();
        case vb::VarType::Long:
            return value.asLong() == bound.asLong();
        case vb::VarType::Currency:
            return value.asCurrency() == bound.asCurrency();
        case vb::VarType::Double:
            return sameBits(value.asDouble(), bound.asDouble());
        case vb::VarType::Single:
            return sameBits(value.asSingle(), bound.asSingle());
        default:
            return value.identical(bound);
    }
}

}  // namespace jet
