/*
 * Carries out arithmetic, text joining and comparison on Variants. Arithmetic reads each side into
 * an Operand, a double with a widening rank, picks the wider rank and lets a result helper choose
 * the subtype or raise the overflow error. Comparison reduces both sides to -1, 0 or 1, or to
 * nullopt for Null, and the relational operators test that order through holds(). Objects are
 * replaced by their default value before their content is used. Null has to be sorted out before
 * operand() or kindOf() runs, because both reject it with a type mismatch.
 */
#include <cmath>
#include <limits>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Variant.h"

namespace vb {

namespace {

[[noreturn]] void fail(int32_t number) { throw Error(number); }

// Numeric operands by widening rank: an operation on two Variants is done in the wider one's subtype.
enum class Rank { Byte, Integer, Long, Single, Currency, Double };

// money is filled only for rank Currency, to keep the exact amount beside its double form;
// moneyOf() chooses between them. date marks a Date, whose rank is plain Double.
struct Operand {
    Rank rank;
    double number;
    Currency money;
    bool date;
};

// Resolves one level only: a default value that is itself an object is returned as it is and then
// fails as a type mismatch in operand() or kindOf(). An object reference set to Nothing raises its
// own error here.
Variant valueOf(const Variant& v) {
    if (!v.isObject()) return v;
    if (!v.asObject()) fail(err::kObjectNotSet);
    return v.asObject()->defaultValue();
}

Operand operand(const Variant& raw) {
    const Variant v = valueOf(raw);
    switch (v.type()) {
        // Empty joins in as an Integer 0, so Empty + Empty gives Integer 0 and Empty plus a Byte
        // gives an Integer.
        case VarType::Empty:
            return {Rank::Integer, 0, {}, false};
        case VarType::Byte:
            return {Rank::Byte, double(v.asByte()), {}, false};
        case VarType::Integer:
        case VarType::Boolean:
            return {Rank::Integer, CDbl(v), {}, false};
        case VarType::Long:
            return {Rank::Long, double(v.asLong()), {}, false};
        case VarType::Single:
            return {Rank::Single, double(v.asSingle()), {}, false};
        case VarType::Currency:
            return {Rank::Currency, v.asCurrency().toDouble(), v.asCurrency(), false};
        case VarType::Date:
            return {Rank::Double, v.asDateSerial(), {}, true};
        case VarType::Double:
        // A text always takes part as a Double, whatever number it spells: "3" + Integer 4 gives
        // Double 7, not Integer 7.
        case VarType::String:
            return {Rank::Double, CDbl(v), {}, false};
        // Null, Missing, arrays and unresolved objects end here.
        default:
            fail(err::kTypeMismatch);
    }
}

// A Single has 24 significant bits and cannot hold every Long, for instance 16777217, so this pair
// moves up to Double instead of taking the larger rank.
Rank widerOf(Rank a, Rank b) {
    const bool singleAndLong =
        (a == Rank::Single && b == Rank::Long) || (a == Rank::Long && b == Rank::Single);
    if (singleAndLong) return Rank::Double;
    return std::max(a, b);
}

Currency moneyOf(const Operand& o) {
    return o.rank == Rank::Currency ? o.money : Currency::fromDouble(o.number);
}

// An exact integer result in the narrowest subtype from the operands' rank upwards that holds it.
Variant integerResult(double value, Rank rank) {
    // Two Bytes 200 and 100 add up to 300, which leaves this line and comes back as an Integer; 3
    // - 5 gives Integer -2, because a Byte has no negative values. Integer 32767 + 1 falls through
    // to Long 32768.
    if (rank == Rank::Byte && value >= 0 && value <= 255) return uint8_t(value);
    if (rank <= Rank::Integer && value >= -32768 && value <= 32767) return int16_t(value);
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        return int32_t(value);
    }
    // Beyond the Long range the value stays a Double, so integer arithmetic widens here and raises
    // no overflow.
    return value;
}

Variant doubleResult(double value) {
    if (!std::isfinite(value)) fail(err::kOverflow);
    return value;
}

// A result too large for a Single widens to Double. NaN fails the comparison too and reaches
// doubleResult(), which raises the overflow error.
Variant floatResult(double value) {
    if (std::fabs(value) <= std::numeric_limits<float>::max()) return float(value);
    return doubleResult(value);
}

Variant dateResult(double serial) {
    // The test is written as a negated range so that NaN, for which both comparisons are false, is
    // rejected as well.
    if (!(serial >= kMinDateSerial && serial < kMaxDateSerial + 1e-8)) fail(err::kOverflow);
    return Variant::date(serial);
}

enum class Op { Add, Subtract, Multiply };

Variant arithmetic(const Variant& a, const Variant& b, Op op) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const Operand x = operand(a);
    const Operand y = operand(b);
    const Rank rank = widerOf(x.rank, y.rank);
    // Dates are handled before the rank switch, since their rank alone would yield a Double. Date
    // + 1 stays a Date and Date - Date is a count of days; a product with a Date is left to the
    // Double branch.
    if (op != Op::Multiply && (x.date || y.date)) {
        const double serial = op == Op::Add ? x.number + y.number : x.number - y.number;
        if (op == Op::Subtract && x.date && y.date) return doubleResult(serial);
        return dateResult(serial);
    }
    switch (rank) {
        case Rank::Byte:
        case Rank::Integer:
        case Rank::Long: {
            // Computing in double is exact for every result that fits a Long. A product of two
            // Longs may be rounded above 2^53, but such a value leaves as a Double anyway.
            const double r = op == Op::Add        ? x.number + y.number
                             : op == Op::Subtract ? x.number - y.number
                                                  : x.number * y.number;
            return integerResult(r, rank);
        }
        case Rank::Single: {
            const double r = op == Op::Add        ? x.number + y.number
                             : op == Op::Subtract ? x.number - y.number
                                                  : x.number * y.number;
            return floatResult(r);
        }
        case Rank::Currency: {
            // Both sides become Currency before the operation, so a Currency operand enters with
            // its exact amount and not its double form.
            const Currency p = moneyOf(x);
            const Currency q = moneyOf(y);
            return op == Op::Add ? p + q : op == Op::Subtract ? p - q : p * q;
        }
        default: {
            const double r = op == Op::Add        ? x.number + y.number
                             : op == Op::Subtract ? x.number - y.number
                                                  : x.number * y.number;
            return doubleResult(r);
        }
    }
}

bool isTextLike(const Variant& v) { return v.isString() || v.isEmpty(); }

// The integer operands of '\' and Mod: rounded half to even, at most a Long.
struct IntegerPair {
    // 64 bits leave room for -2147483648 divided by -1, which a 32-bit division or remainder could
    // not represent.
    int64_t x;
    int64_t y;
    Rank rank;
};

IntegerPair integerOperands(const Variant& a, const Variant& b) {
    const Operand x = operand(a);
    const Operand y = operand(b);
    const Rank rank = std::min(widerOf(x.rank, y.rank), Rank::Long);
    return {CLng(x.number), CLng(y.number), rank};
}

// Numbers, Dates and Booleans on one side of a comparison; texts on the other.
enum class Kind { Empty, Number, Text };

Kind kindOf(const Variant& v) {
    if (v.isEmpty()) return Kind::Empty;
    if (v.isString()) return Kind::Text;
    if (v.isNumber() || v.isDate()) return Kind::Number;
    fail(err::kTypeMismatch);
}

int sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

int compareNumbers(const Variant& a, const Variant& b) {
    // Two Currency values are ordered directly, without the detour through double that could blur
    // large amounts.
    if (a.type() == VarType::Currency && b.type() == VarType::Currency) {
        const auto order = a.asCurrency() <=> b.asCurrency();
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    return sign(CDbl(a) - CDbl(b));
}

int compareTexts(const QString& a, const QString& b, CompareMethod method) {
    const int r =
        QString::compare(a, b, method == CompareMethod::Text ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Unlike compare(), this turns a text into a number: a Variant "10" equals the typed number 10,
// whereas compare() ranks a Variant "10" above a Variant 10.
std::optional<int> compareWithNumber(const Variant& raw, double number) {
    if (raw.isNull()) return std::nullopt;
    const Variant a = valueOf(raw);
    if (a.isNull()) return std::nullopt;
    return sign(CDbl(a) - number);
}

// Here the Variant is turned into text, so a Variant 10 equals the typed text "10".
std::optional<int> compareWithText(const Variant& raw, const QString& text) {
    if (raw.isNull()) return std::nullopt;
    const Variant a = valueOf(raw);
    if (a.isNull()) return std::nullopt;
    return compareTexts(CStr(a), text, CompareMethod::Binary);
}

// A missing order fails whichever test is passed, which is what makes both = and <> false for
// Null.
bool holds(std::optional<int> order, bool (*test)(int)) { return order.has_value() && test(*order); }

}  // namespace

Variant operator+(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const Variant x = valueOf(a);
    const Variant y = valueOf(b);
    // At least one side must be a real text: "1" + "2" is "12" and Empty + "a" is "a", but two
    // Empty values go on to arithmetic. "1" + 2 also goes on and gives Double 3.
    if (isTextLike(x) && isTextLike(y) && (x.isString() || y.isString())) return CStr(x) + CStr(y);
    return arithmetic(x, y, Op::Add);
}

Variant operator-(const Variant& a, const Variant& b) { return arithmetic(a, b, Op::Subtract); }

Variant operator*(const Variant& a, const Variant& b) { return arithmetic(a, b, Op::Multiply); }

Variant operator/(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const Operand x = operand(a);
    const Operand y = operand(b);
    // Has to precede the division, which in floating point would yield infinity or NaN without
    // raising anything.
    if (y.number == 0) fail(x.number == 0 ? err::kOverflow : err::kDivisionByZero);
    const double quotient = x.number / y.number;
    // Only two Singles give a Single; two Integers 1 and 2 give Double 0.5.
    if (x.rank == Rank::Single && y.rank == Rank::Single) return floatResult(quotient);
    return doubleResult(quotient);
}

Variant operator-(const Variant& a) {
    if (a.isNull()) return Variant::null();
    const Variant v = valueOf(a);
    switch (v.type()) {
        case VarType::Currency:
            return -v.asCurrency();
        case VarType::Date:
            return dateResult(-v.asDateSerial());
        case VarType::Single:
            return -v.asSingle();
        case VarType::Double:
        case VarType::String:
            return doubleResult(-CDbl(v));
        default: {
            const Operand o = operand(v);
            // The rank starts at Integer because a negated Byte needs a sign. Integer -32768
            // becomes Long 32768, and Long -2147483648 becomes a Double.
            return integerResult(-o.number, std::max(o.rank, Rank::Integer));
        }
    }
}

Variant intDivide(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const IntegerPair p = integerOperands(a, b);
    if (p.y == 0) fail(err::kDivisionByZero);
    const double quotient = double(p.x / p.y);
    if (quotient > std::numeric_limits<int32_t>::max()) fail(err::kOverflow);
    return integerResult(quotient, p.rank);
}

Variant mod(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const IntegerPair p = integerOperands(a, b);
    if (p.y == 0) fail(err::kDivisionByZero);
    // The remainder takes the sign of the left operand: -7 Mod 3 is -1.
    return integerResult(double(p.x % p.y), p.rank);
}

Variant power(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const double base = operand(a).number;
    const double exponent = operand(b).number;
    // A negative base with a fractional exponent has no real result; without this test the NaN
    // from std::pow would be reported as an overflow.
    if (base < 0 && exponent != std::trunc(exponent)) fail(err::kInvalidCall);
    return doubleResult(std::pow(base, exponent));
}

Variant concat(const Variant& a, const Variant& b) {
    if (a.isNull() && b.isNull()) return Variant::null();
    const QString left = a.isNull() ? QString() : CStr(a);
    const QString right = b.isNull() ? QString() : CStr(b);
    return left + right;
}

std::optional<int> compare(const Variant& rawA, const Variant& rawB, CompareMethod method) {
    if (rawA.isNull() || rawB.isNull()) return std::nullopt;
    const Variant a = valueOf(rawA);
    const Variant b = valueOf(rawB);
    if (a.isNull() || b.isNull()) return std::nullopt;
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (ka == Kind::Empty && kb == Kind::Empty) return 0;
    if (ka == Kind::Text || kb == Kind::Text) {
        // The two kinds are ordered without looking at the values, so a Variant 10 is less than a
        // Variant "9". Past these lines each side is a text or Empty.
        if (ka == Kind::Number) return -1;
        if (kb == Kind::Number) return 1;
        return compareTexts(CStr(a), CStr(b), method);
    }
    return compareNumbers(a, b);
}

bool operator==(const Variant& a, const Variant& b) {
    return holds(compare(a, b), [](int r) { return r == 0; });
}
bool operator!=(const Variant& a, const Variant& b) {
    return holds(compare(a, b), [](int r) { return r != 0; });
}
bool operator<(const Variant& a, const Variant& b) {
    return holds(compare(a, b), [](int r) { return r < 0; });
}
bool operator<=(const Variant& a, const Variant& b) {
    return holds(compare(a, b), [](int r) { return r <= 0; });
}
bool operator>(const Variant& a, const Variant& b) {
    return holds(compare(a, b), [](int r) { return r > 0; });
}
bool operator>=(const Variant& a, const Variant& b) {
    return holds(compare(a, b), [](int r) { return r >= 0; });
}

bool operator==(const Variant& a, int b) {
    return holds(compareWithNumber(a, b), [](int r) { return r == 0; });
}
bool operator==(const Variant& a, double b) {
    return holds(compareWithNumber(a, b), [](int r) { return r == 0; });
}
bool operator==(const Variant& a, bool b) {
    // A Variant 1 is therefore not equal to true: 1 - (-1) is 2, not 0.
    return holds(compareWithNumber(a, b ? -1 : 0), [](int r) { return r == 0; });
}
bool operator==(const Variant& a, const QString& b) {
    return holds(compareWithText(a, b), [](int r) { return r == 0; });
}
// Without this overload a char16_t pointer would convert to bool, which C++ prefers over building
// a QString, and the text would be compared as True.
bool operator==(const Variant& a, const char16_t* b) { return a == QString::fromUtf16(b); }
bool operator!=(const Variant& a, int b) {
    return holds(compareWithNumber(a, b), [](int r) { return r != 0; });
}
bool operator!=(const Variant& a, double b) {
    return holds(compareWithNumber(a, b), [](int r) { return r != 0; });
}
bool operator!=(const Variant& a, bool b) {
    return holds(compareWithNumber(a, b ? -1 : 0), [](int r) { return r != 0; });
}
bool operator!=(const Variant& a, const QString& b) {
    return holds(compareWithText(a, b), [](int r) { return r != 0; });
}
bool operator!=(const Variant& a, const char16_t* b) { return a != QString::fromUtf16(b); }

}  // namespace vb
