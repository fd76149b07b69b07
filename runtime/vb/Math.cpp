/*
 * Computes whole parts, absolute values, signs and rounding for Variants, choosing the arithmetic
 * by subtype. Int and Fix share wholePart and differ just in the direction they pass to it, while
 * Round sends floating values through roundDecimal. Currency is worked on as Currency or as its
 * raw integer, which avoids the detour through a double. Types without a case of their own are
 * converted with CDbl.
 */
#include "runtime/vb/Math.h"

#include <cmath>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace vb {

namespace {

enum class Toward { Below, Zero };

double whole(double value, Toward toward) {
    return toward == Toward::Below ? std::floor(value) : std::trunc(value);
}

Variant wholePart(const Variant& v, Toward toward) {
    switch (v.type()) {
        case VarType::Null:
            return Variant::null();
        case VarType::Empty:
            return int16_t{0};
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
            return v;
        case VarType::Boolean:
            return int16_t(v.asBoolean() ? -1 : 0);
        case VarType::Single:
            return float(whole(v.asSingle(), toward));
        case VarType::Currency: {
            const Currency c = v.asCurrency();
            const int64_t units = c.raw() / Currency::kScale;
            // Integer division cuts toward zero, so Int must go one lower for a negative amount
            // with a fraction: -2.5 gives -2 with a negative remainder, hence -3. An exact -2 has
            // remainder 0 and stays.
            const bool down = toward == Toward::Below && c.raw() % Currency::kScale < 0;
            return Currency::fromWhole(down ? units - 1 : units);
        }
        case VarType::Date:
            return Variant::date(whole(v.asDateSerial(), toward));
        default:
            return whole(CDbl(v), toward);
    }
}

// Rounds half to even on the value's shortest decimal text, so that 0.125 (stored a little above or
// below) rounds as the decimal it was written as.
double roundDecimal(double value, int decimals) {
    if (!std::isfinite(value) || decimals > 15) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // From about 2^52 a double has no room for a fraction, so nothing is left to round. A product
    // that overflowed to infinity also ends here.
    if (std::fabs(scaled) >= 4.5e15) return value;
    // Fifteen digits hide the error of the multiplication: 1.015 * 100 gives 101.49999999999999,
    // which reads as 101.5 and rounds to the even 102, so the result is 1.02 and not 1.01.
    const QString text = QString::number(scaled, 'g', 15);
    bool ok = false;
    const double exact = text.toDouble(&ok);
    // nearbyint follows the current rounding mode; half to even is the default one.
    return std::nearbyint(ok ? exact : scaled) / scale;
}

}  // namespace

Variant Int(const Variant& v) { return wholePart(v, Toward::Below); }

Variant Fix(const Variant& v) { return wholePart(v, Toward::Zero); }

Variant Abs(const Variant& v) {
    switch (v.type()) {
        case VarType::Null:
            return Variant::null();
        case VarType::Currency:
            return v.asCurrency() < Currency() ? -v.asCurrency() : v.asCurrency();
        case VarType::Single:
            return std::fabs(v.asSingle());
        case VarType::Double:
        case VarType::String:
        case VarType::Date:
            return std::fabs(CDbl(v));
        default:
            // The Double serves just to test the sign. The result comes from v itself, and Empty
            // becomes an Integer 0.
            return CDbl(v) < 0 ? -v : (v.isEmpty() ? Variant(int16_t{0}) : v);
    }
}

int16_t Sgn(const Variant& v) {
    if (v.type() == VarType::Currency) {
        // The scaled integer has the sign of the amount, so no conversion is needed.
        const int64_t raw = v.asCurrency().raw();
        return int16_t(raw < 0 ? -1 : raw > 0 ? 1 : 0);
    }
    const double value = CDbl(v);
    return int16_t(value < 0 ? -1 : value > 0 ? 1 : 0);
}

Variant Round(const Variant& v, int decimals) {
    // Checked before the type, so negative decimals raise the error even for Null.
    if (decimals < 0) throw Error(err::kInvalidCall);
    switch (v.type()) {
        case VarType::Null:
            return Variant::null();
        case VarType::Empty:
            return int16_t{0};
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
            return v;
        case VarType::Boolean:
            return int16_t(v.asBoolean() ? -1 : 0);
        case VarType::Currency:
            // Currency holds four decimals, so asking for more changes nothing.
            return v.asCurrency().rounded(std::min(decimals, 4));
        case VarType::Single:
            return float(roundDecimal(v.asSingle(), decimals));
        case VarType::Date:
            return Variant::date(roundDecimal(v.asDateSerial(), decimals));
        default:
            return roundDecimal(CDbl(v), decimals);
    }
}

}  // namespace vb
