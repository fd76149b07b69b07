/*
 * Does exact arithmetic on amounts held as a 64-bit count of ten-thousandths, using 128-bit
 * intermediates. The arithmetic operators that return money compute in Wide, round through
 * divideHalfEven where they divide, and narrow through checked, which turns a result outside the
 * range into error 6. parse and fromDouble bring text and doubles into the same count, and
 * toString turns it back into text.
 */
#include "runtime/vb/Currency.h"

#include <cmath>
#include <limits>

#include "runtime/vb/Error.h"

namespace vb {

namespace {

using Wide = __int128;

// The comparison happens in 128 bits, before the narrowing cast, because afterwards an overflow
// could no longer be seen.
int64_t checked(Wide value) {
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min()) {
        throw Error(err::kOverflow);
    }
    return static_cast<int64_t>(value);
}

// Quotient of numerator by a positive divisor, rounded half to even.
Wide divideHalfEven(Wide numerator, Wide divisor) {
    // Division truncates toward zero and the remainder takes the numerator's sign, so its
    // magnitude decides the rounding. With divisor 10000, 25000 is a tie on the even quotient 2
    // and stays 2, while 35000 goes from 3 to 4.
    Wide quotient = numerator / divisor;
    Wide remainder = numerator % divisor;
    if (remainder < 0) remainder = -remainder;
    const Wide twice = remainder * 2;
    const bool away = twice > divisor || (twice == divisor && quotient % 2 != 0);
    // The direction comes from the numerator because the quotient may be 0 and carry no sign:
    // -6000 / 10000 starts at 0 and must become -1.
    if (away) quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

Wide pow10(int n) {
    Wide p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value)) throw Error(err::kOverflow);
    const double scaled = value * kScale;
    // The bound is 2^63. It is excluded above, since int64_t ends one below it, and included
    // below, where -2^63 still fits.
    if (scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18) throw Error(err::kOverflow);
    // nearbyint follows the default rounding mode, which is half to even.
    return fromRaw(static_cast<int64_t>(std::nearbyint(scaled)));
}

Currency Currency::fromWhole(int64_t whole) { return fromRaw(checked(Wide(whole) * kScale)); }

// Collects the digits as one integer, counts those after the point, then scales to ten-thousandths
// once. "1.23456" gives mantissa 123456 with 5 decimals, so shift is -1 and raw becomes 12346. A
// number too large throws error 6 instead of returning false, and out is written only on success.
bool Currency::parse(const QString& text, Currency& out) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    Wide mantissa = 0;
    int decimals = 0;
    bool digits = false;
    bool point = false;
    constexpr Wide kLimit = Wide(1) << 100;  // far beyond the range, far below the width
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            // Once the mantissa reaches kLimit, further decimals are dropped without being
            // counted, so mantissa and decimals still agree; a further digit before the point is
            // an overflow.
            if (mantissa < kLimit) {
                mantissa = mantissa * 10 + (c.unicode() - u'0');
                if (point) ++decimals;
            } else if (!point) {
                throw Error(err::kOverflow);
            }
        } else if (c == u',' && !point && digits) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) expNegative = text[j++] == u'-';
        if (j >= n || !text[j].isDigit()) return false;
        for (; j < n && text[j] >= u'0' && text[j] <= u'9'; ++j) {
            exponent = exponent * 10 + (text[j].unicode() - u'0');
            // Leaving at once keeps the int from overflowing on a long run of exponent digits.
            if (exponent > 40) return false;
        }
        if (expNegative) exponent = -exponent;
        i = j;
    }
    skipBlanks();
    if (i != n) return false;
    // "1.5e3" has mantissa 15 and one decimal, so shift is 4 - 1 + 3 = 6 and raw is 15000000,
    // which is 1500.0000.
    const int shift = 4 - decimals + exponent;
    Wide raw = mantissa;
    if (shift >= 0) {
        for (int k = 0; k < shift && raw != 0; ++k) {
            raw *= 10;
            if (raw > kLimit) throw Error(err::kOverflow);
        }
    } else {
        // pow10 fits Wide only up to 10^38; beyond that the mantissa is so small in comparison
        // that the result is 0.
        raw = -shift > 38 ? 0 : divideHalfEven(mantissa, pow10(-shift));
    }
    // The sign goes on before the range check because the lowest amount has no positive
    // counterpart in 64 bits.
    if (negative) raw = -raw;
    out = fromRaw(checked(raw));
    return true;
}

QString Currency::toString() const {
    const Wide value = raw_;
    const Wide magnitude = value < 0 ? -value : value;
    const auto whole = static_cast<unsigned long long>(magnitude / kScale);
    int fraction = static_cast<int>(magnitude % kScale);
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (fraction != 0) {
        // The padding keeps the zeros after the point: a fraction of 500 becomes "0500" and then
        // "05".
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0')) digits.chop(1);
        text += u'.' + digits;
    }
    return text;
}

Currency Currency::rounded(int decimals) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) throw Error(err::kInvalidCall);
    const Wide step = pow10(4 - decimals);
    // Rounding up can leave the range near its ends, hence the check. For 2.5 and 0 decimals,
    // 25000 / 10000 rounds to 2 and gives 20000.
    return fromRaw(checked(divideHalfEven(raw_, step) * step));
}

Currency Currency::operator-() const { return fromRaw(checked(-Wide(raw_))); }

Currency& Currency::operator+=(Currency other) {
    // checked throws before the assignment, so a failed addition leaves the amount unchanged.
    raw_ = checked(Wide(raw_) + other.raw_);
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    raw_ = checked(Wide(raw_) - other.raw_);
    return *this;
}

Currency operator*(Currency a, Currency b) {
    // The raw product carries the scale twice, so one factor is divided out: 1.5 × 2.5 is 15000 ×
    // 25000 / 10000 = 37500.
    return Currency::fromRaw(checked(divideHalfEven(Wide(a.raw_) * b.raw_, Currency::kScale)));
}

Currency operator*(Currency a, int64_t factor) { return Currency::fromRaw(checked(Wide(a.raw_) * factor)); }

Currency operator/(Currency a, int64_t divisor) {
    if (divisor == 0) throw Error(err::kDivisionByZero);
    Wide numerator = a.raw_;
    Wide d = divisor;
    // divideHalfEven needs a positive divisor, so the sign moves to the numerator, after widening
    // because the lowest int64_t cannot be negated in 64 bits.
    if (d < 0) {
        numerator = -numerator;
        d = -d;
    }
    return Currency::fromRaw(checked(divideHalfEven(numerator, d)));
}

Currency Currency::scaledBy(int64_t numerator, int64_t denominator) const {
    if (denominator == 0) throw Error(err::kDivisionByZero);
    Wide product = Wide(raw_) * numerator;
    Wide d = denominator;
    if (d < 0) {
        product = -product;
        d = -d;
    }
    return fromRaw(checked(divideHalfEven(product, d)));
}

double operator/(Currency a, Currency b) {
    // Zero divided by zero raises the overflow error; any other amount divided by zero raises the
    // division error. The scales cancel in the quotient below.
    if (b.raw_ == 0) throw Error(a.raw_ == 0 ? err::kOverflow : err::kDivisionByZero);
    return double(a.raw_) / double(b.raw_);
}

}  // namespace vb
