#pragma once

#include <QString>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "runtime/vb/Array.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Object.h"
#include "runtime/vb/VarType.h"

class QDate;
class QDateTime;

namespace vb {

// Variant: one value of one of the subtypes below, with value semantics (copying a Variant
// that holds an array copies the array; one that holds an object shares the object).
//
// Construction is implicit from the C++ types that map to a subtype: int16_t → Integer, int → Long,
// float → Single, double → Double, Currency, QString / u"..." / "..." (UTF-8) → String, bool → Boolean,
// uint8_t → Byte, shared_ptr to an Object → Object, Array → Array. The other subtypes come from the
// factories null(), missing(), nothing() and date().
//
// The as...() accessors read the value of exactly that subtype and raise error 13 for any other;
// the conversions (CStr, CLng, CDbl ...) are in Convert.h. Arithmetic and comparison of two Variants
// follow the rules given with the operators below.
class Variant {
public:
    Variant() = default;
    Variant(int16_t v) : value_(v) {}
    Variant(int v) : value_(int32_t{v}) {}
    // Long when it fits, error 6 otherwise: no subtype holds 64 bits.
    Variant(int64_t v);
    Variant(long long v) : Variant(static_cast<int64_t>(v)) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(Currency v) : value_(v) {}
    Variant(const QString& v) : value_(v) {}
    Variant(QString&& v) : value_(std::move(v)) {}
    Variant(const char16_t* v) : value_(QString::fromUtf16(v)) {}
    Variant(const char* utf8) : value_(QString::fromUtf8(utf8)) {}
    Variant(bool v) : value_(v) {}
    Variant(uint8_t v) : value_(v) {}
    Variant(ObjectPtr v) : value_(std::move(v)) {}
    template <class T>
    requires std::derived_from<T, Object> Variant(std::shared_ptr<T> v) : value_(ObjectPtr(std::move(v))) {}
    Variant(Array v) : value_(std::move(v)) {}

    static Variant null();
    static Variant missing();
    // An object reference set to Nothing.
    static Variant nothing();
    // A Date from its day serial: 0 = 1899-12-30, the fraction is the time of day.
    static Variant date(double serial);
    static Variant date(const QDate& date);
    static Variant date(const QDateTime& dateTime);

    // The subtype; VarType::Array for any array, VarType::Error for Missing.
    VarType type() const;
    // The number VarType gives (an array of Strings is 8200).
    int varType() const;

    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }
    bool isMissing() const { return type() == VarType::Error; }
    bool isArray() const { return type() == VarType::Array; }
    bool isObject() const { return type() == VarType::Object; }
    bool isNothing() const;
    bool isString() const { return type() == VarType::String; }
    // Integer, Long, Single, Double, Currency, Byte or Boolean (the subtypes compared as numbers;
    // a Date is a number too for arithmetic, see isDate()).
    bool isNumber() const;
    bool isDate() const { return type() == VarType::Date; }

    int16_t asInteger() const;
    int32_t asLong() const;
    float asSingle() const;
    double asDouble() const;
    Currency asCurrency() const;
    double asDateSerial() const;
    const QString& asString() const;
    bool asBoolean() const;
    uint8_t asByte() const;
    const ObjectPtr& asObject() const;
    const Array& asArray() const;
    Array& asArray();

    // The object as the given class, nullptr when it is none (or no object at all).
    template <class T>
    std::shared_ptr<T> objectAs() const {
        const ObjectPtr* p = std::get_if<ObjectPtr>(&value_);
        return p ? std::dynamic_pointer_cast<T>(*p) : nullptr;
    }

    // Elements of the held array (error 13 when it holds none, error 9 outside the bounds).
    Variant& operator()(int32_t i) { return asArray()(i); }
    Variant& operator()(int32_t i, int32_t j) { return asArray()(i, j); }
    const Variant& operator()(int32_t i) const { return asArray()(i); }
    const Variant& operator()(int32_t i, int32_t j) const { return asArray()(i, j); }

    // The same subtype and the same value (Null equals Null; objects by identity). Not the
    // comparison '=' of business code, which is operator== below; for tests and containers.
    bool identical(const Variant& other) const;

private:
    struct NullTag {};
    struct MissingTag {};
    struct DateTag {
        double serial;
    };
    using Storage = std::variant<std::monostate, NullTag, MissingTag, int16_t, int32_t, float, double,
                                 Currency, DateTag, QString, bool, uint8_t, ObjectPtr, Array>;
    explicit Variant(Storage s) : value_(std::move(s)) {}

    Storage value_;
};

// Inline: every test of a subtype (isNull, isString ...) asks for it, in loops over many values.
inline VarType Variant::type() const {
    static constexpr VarType kTypes[] = {
        VarType::Empty,   VarType::Null,   VarType::Error,    VarType::Integer, VarType::Long,
        VarType::Single,  VarType::Double, VarType::Currency, VarType::Date,    VarType::String,
        VarType::Boolean, VarType::Byte,   VarType::Object,   VarType::Array};
    return kTypes[value_.index()];
}

// ---- Operators for two Variants ------------------------------------------------------------------
// Null in any operand gives Null (except '&'). Empty counts as 0 or "". A numeric text meets a number
// as that number (error 13 when it is none). Integer results that outgrow their subtype widen
// (Byte → Integer → Long → Double) rather than overflow; Currency results raise error 6.

Variant operator+(const Variant& a, const Variant& b);  // two texts concatenate; a Date stays a Date
Variant operator-(const Variant& a, const Variant& b);  // Date - Date is a Double
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);  // Double (error 11 for x / 0, 6 for 0 / 0)
Variant operator-(const Variant& a);
Variant intDivide(const Variant& a, const Variant& b);  // the '\' operator
Variant mod(const Variant& a, const Variant& b);        // Mod
Variant power(const Variant& a, const Variant& b);      // ^
// The '&' operator: both sides as text, Null as ""; Null only when both are Null.
Variant concat(const Variant& a, const Variant& b);

// ---- Comparison ----------------------------------------------------------------------------------
enum class CompareMethod { Binary, Text };

// Comparison of two Variants: numbers (and Dates, Booleans) as numbers,
// texts as texts (Binary: by UTF-16 code; Text: without regard to case and width), a number is less than
// a text, Empty is 0 against a number and "" against a text. Null on either side gives nullopt.
std::optional<int> compare(const Variant& a, const Variant& b, CompareMethod method = CompareMethod::Binary);

// The comparisons of business code (If a = b, If a <> b ...): true only when the comparison holds; a Null
// comparison is false for every operator (so a != b is not !(a == b) when a side is Null).
bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator<(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);

// A Variant against a typed number or text (a literal or a typed variable in business code):
// a text Variant meets a number as a number (error 13 when it is not numeric), a
// numeric Variant meets a text as its text.
bool operator==(const Variant& a, int b);
bool operator==(const Variant& a, double b);
bool operator==(const Variant& a, bool b);  // True is -1
bool operator==(const Variant& a, const QString& b);
bool operator==(const Variant& a, const char16_t* b);
bool operator!=(const Variant& a, int b);
bool operator!=(const Variant& a, double b);
bool operator!=(const Variant& a, bool b);
bool operator!=(const Variant& a, const QString& b);
bool operator!=(const Variant& a, const char16_t* b);

}  // namespace vb
