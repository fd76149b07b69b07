/*
 * Builds Variants of the special subtypes, reports which subtype one holds, and reads or compares
 * the content. Everything rests on the single std::variant value_: its active alternative is the
 * subtype, and the tag structs keep Null, Missing and Date apart from Empty and Double. The
 * accessors go through exactly(), which converts nothing, while identical() compares the
 * alternative first and the content second.
 */
#include "runtime/vb/Variant.h"

#include <QDateTime>
#include <limits>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace vb {

namespace {

[[noreturn]] void typeMismatch() { throw Error(err::kTypeMismatch); }

}  // namespace

// The range check has to come before the cast, which would lose the high bits: 2147483648 raises
// the overflow error instead of becoming a negative Long.
Variant::Variant(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        throw Error(err::kOverflow);
    }
    value_ = static_cast<int32_t>(v);
}

Variant Variant::null() { return Variant(Storage(NullTag{})); }
Variant Variant::missing() { return Variant(Storage(MissingTag{})); }
// Holds an empty ObjectPtr, so type() is Object and isNothing() is true; this is not the same as
// Empty.
Variant Variant::nothing() { return Variant(ObjectPtr()); }

Variant Variant::date(double serial) { return Variant(Storage(DateTag{serial})); }
Variant Variant::date(const QDate& date) { return Variant::date(toDateSerial(date)); }
Variant Variant::date(const QDateTime& dateTime) { return Variant::date(toDateSerial(dateTime)); }

int Variant::varType() const {
    if (const Array* a = std::get_if<Array>(&value_)) {
        return int(VarType::Array) + int(a->elementType());
    }
    return int(type());
}

bool Variant::isNothing() const {
    const ObjectPtr* p = std::get_if<ObjectPtr>(&value_);
    return p && !*p;
}

bool Variant::isNumber() const {
    switch (type()) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Byte:
        case VarType::Boolean:
            return true;
        default:
            return false;
    }
}

namespace {

// Storage is a template parameter because the alias inside Variant is private and cannot be named
// out here. The result refers into the Variant, so it must not outlive it or a change of its
// value.
template <class T, class Storage>
const T& exactly(const Storage& s) {
    const T* p = std::get_if<T>(&s);
    if (!p) typeMismatch();
    return *p;
}

}  // namespace

int16_t Variant::asInteger() const { return exactly<int16_t>(value_); }
int32_t Variant::asLong() const { return exactly<int32_t>(value_); }
float Variant::asSingle() const { return exactly<float>(value_); }
double Variant::asDouble() const { return exactly<double>(value_); }
Currency Variant::asCurrency() const { return exactly<Currency>(value_); }
double Variant::asDateSerial() const { return exactly<DateTag>(value_).serial; }
const QString& Variant::asString() const { return exactly<QString>(value_); }
bool Variant::asBoolean() const { return exactly<bool>(value_); }
uint8_t Variant::asByte() const { return exactly<uint8_t>(value_); }
const ObjectPtr& Variant::asObject() const { return exactly<ObjectPtr>(value_); }
const Array& Variant::asArray() const { return exactly<Array>(value_); }

// Gives the held array itself, not a copy, so writes through the reference or through operator()
// change this Variant.
Array& Variant::asArray() {
    Array* p = std::get_if<Array>(&value_);
    if (!p) typeMismatch();
    return *p;
}

bool Variant::identical(const Variant& other) const {
    // An Integer 1 and a Long 1 differ here already. Later steps rely on equal indexes:
    // std::get<T> on the other side cannot throw.
    if (value_.index() != other.value_.index()) return false;
    switch (type()) {
        case VarType::Empty:
        case VarType::Null:
        case VarType::Error:
            return true;
        case VarType::Date:
            return asDateSerial() == other.asDateSerial();
        case VarType::Array: {
            const Array& a = asArray();
            const Array& b = other.asArray();
            if (a.elementType() != b.elementType() || a.dims() != b.dims()) return false;
            // Dimensions count from 1. Bounds must agree before the elements are walked, since one
            // index then serves both lists.
            for (int d = 1; d <= a.dims(); ++d) {
                if (a.lbound(d) != b.lbound(d) || a.ubound(d) != b.ubound(d)) return false;
            }
            const auto& ea = a.elements();
            const auto& eb = b.elements();
            for (size_t i = 0; i < ea.size(); ++i) {
                if (!ea[i].identical(eb[i])) return false;
            }
            return true;
        }
        default:
            return std::visit(
                [&](const auto& mine) {
                    using T = std::decay_t<decltype(mine)>;
                    // These types are settled by the cases above, but std::visit compiles this
                    // lambda for every alternative, and the tags have no operator== to compile
                    // against.
                    if constexpr (std::is_same_v<T, NullTag> || std::is_same_v<T, MissingTag> ||
                                  std::is_same_v<T, DateTag> || std::is_same_v<T, Array>) {
                        return true;
                    } else {
                        return mine == std::get<T>(other.value_);
                    }
                },
                value_);
    }
}

}  // namespace vb
