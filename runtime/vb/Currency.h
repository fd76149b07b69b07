#pragma once

#include <QString>
#include <compare>
#include <cstdint>

namespace vb {

// Money (Currency): a 64-bit count of ten-thousandths, so yen amounts are exact. Sums and differences are
// exact; products round to four decimals half to even; every result outside the range raises error 6.
class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    // Whole amounts convert implicitly: Currency(1500) is 1500.0000.
    constexpr Currency(int whole) : raw_(int64_t{whole} * kScale) {}

    static constexpr Currency fromRaw(int64_t tenThousandths) {
        Currency c;
        c.raw_ = tenThousandths;
        return c;
    }
    // Rounds to four decimals, half to even; error 6 outside the range.
    static Currency fromDouble(double value);
    // Exact, for 64-bit whole amounts read from a database; error 6 outside the range.
    static Currency fromWhole(int64_t whole);
    // Parses "-1,234.5678" exactly: optional blanks, sign, digits with grouping commas, '.' and digits
    // (more than four decimals round half to even), optional exponent. Returns false when it is no number.
    static bool parse(const QString& text, Currency& out);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / kScale; }
    // The text CStr gives: "-1234.5", "0.0001", "12" (no grouping, no trailing zeros).
    QString toString() const;

    // Rounds to the given number of decimals (0..4), half to even.
    Currency rounded(int decimals) const;
    // The amount × numerator / denominator in one exact step, rounded to four decimals half to even:
    // error 6 only when the result is outside the range, whatever the product; error 11 for a zero
    // denominator. 1,000,000,000,000 × 780 / 10000 is 78,000,000,000.
    Currency scaledBy(int64_t numerator, int64_t denominator) const;

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, int64_t factor);
    // Exact quotient rounded to four decimals, half to even; error 11 for a zero divisor.
    friend Currency operator/(Currency a, int64_t divisor);
    // Currency divided by Currency is a ratio, not money, so it is a Double.
    friend double operator/(Currency a, Currency b);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    int64_t raw_ = 0;
};

}  // namespace vb
