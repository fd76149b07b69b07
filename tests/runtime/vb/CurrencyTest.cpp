/*
 * Checks Currency, a fixed-point amount stored as a whole count of ten-thousandths. The tests
 * build amounts with fromRaw and compare raw(), so the expected values are exact integers and no
 * floating-point tolerance is involved. Results finer than one ten-thousandth round half to even,
 * results outside the 64-bit count raise error 6, and division by zero raises 11.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

using vb::Currency;

namespace {

TEST(Currency, ArithmeticIsExactAndRoundsHalfToEven) {
    EXPECT_EQ(Currency::fromRaw(1) + Currency::fromRaw(2), Currency::fromRaw(3));
    // Currency(1) is raw 10000, and a third of it is 3333.33, which rounds to 3333.
    EXPECT_EQ((Currency(1) / 3).raw(), 3333);
    EXPECT_EQ((Currency(2) / 3).raw(), 6667);
    EXPECT_EQ((Currency::fromRaw(5) / 10).raw(), 0);   // 0.00005 → 0.0000
    EXPECT_EQ((Currency::fromRaw(15) / 10).raw(), 2);  // 0.00015 → 0.0002
    EXPECT_EQ(Currency::fromRaw(12345) * Currency::fromRaw(5000),
              Currency::fromRaw(6172));  // 0.61725 → 0.6172
    // Neither fraction is exact in a double, yet both must be treated as ties: 2.5 raw goes to 2
    // and 3.5 raw to 4.
    EXPECT_EQ(Currency::fromDouble(0.00025).raw(), 2);
    EXPECT_EQ(Currency::fromDouble(0.00035).raw(), 4);
}

TEST(Currency, RoundedToDecimals) {
    struct Case {
        int64_t raw;
        int decimals;
        int64_t expected;
    };
    // The result keeps the raw scale of 10000 whatever the number of decimals: 1.235 at two
    // decimals is 1.24, raw 12400, and 1.225 goes to the even 1.22, raw 12200.
    const Case cases[] = {
        {25000, 0, 20000}, {35000, 0, 40000}, {-25000, 0, -20000}, {12350, 2, 12400}, {12250, 2, 12200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Currency::fromRaw(c.raw).rounded(c.decimals).raw(), c.expected)
            << c.raw << " " << c.decimals;
    }
}

TEST(Currency, OverflowRaisesError6) {
    const Currency max = Currency::fromRaw(INT64_MAX);
    // The smallest possible step beyond the largest amount. Signed overflow is undefined in C++,
    // so it has to be detected and can't be read off a wrapped sum.
    EXPECT_EQ(VB_ERROR_OF(max + Currency::fromRaw(1)), 6);
    EXPECT_EQ(VB_ERROR_OF(max * Currency(2)), 6);
    EXPECT_EQ(VB_ERROR_OF(Currency::fromDouble(1e16)), 6);
    EXPECT_EQ(VB_ERROR_OF(Currency(1) / 0), 11);
}

// A product beyond the range whose quotient is inside it is computed exactly; only a result outside
// the range raises error 6.
TEST(Currency, ScaledByIsExactWhateverTheProduct) {
    struct Case {
        // The first row multiplies raw 1.5e16 by 780, which is 1.17e19 and more than 64 signed
        // bits hold, although the quotient 1.17e15 fits. Ties go to even on both sides of zero:
        // 7.5 gives 8 and -7.5 gives -8.
        int64_t raw, numerator, denominator, expected;
    } cases[] = {
        {1'500'000'000'000'0000, 780, 10000, 117'000'000'000'0000},    // 1.5e12 × 7.8 %
        {2'200'000'000'000'0000, 100, 110, 2'000'000'000'000'0000},    // tax-included to net
        {9'000'000'000'000'0000, 100, 110, 8'181'818'181'818'1818},    // …1818.18 rounds down
        {10'500'0000, 100, 105, 10'000'0000},                          // 10500 at 5 %
        {1'0000, 1, 3, 3333},                                          // 0.33333 → 0.3333
        {5, 1, 2, 2},                                                  // 0.00025 → 0.0002 (even)
        {15, 1, 2, 8},                                                 // 0.00075 → 0.0008 (even)
        {-15, 1, 2, -8},                                               // and its negative
        {-2'200'000'000'000'0000, 100, -110, 2'000'000'000'000'0000},  // a negative divisor
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).scaledBy(c.numerator, c.denominator).raw(), c.expected) << c.raw;
    EXPECT_EQ(VB_ERROR_OF(Currency::fromRaw(INT64_MAX).scaledBy(2, 1)), 6);
    EXPECT_EQ(VB_ERROR_OF(Currency(1).scaledBy(1, 0)), 11);
}

TEST(Currency, ParseAndText) {
    struct Case {
        const char16_t* text;
        bool ok;
        int64_t raw;
    };
    // Text that is no number makes parse return false without raising, and "12abc" is refused as a
    // whole instead of being read up to the letters. Decimals past the fourth round half to even.
    const Case cases[] = {
        {u"1,234", true, 12340000},
        {u" -1,234.5 ", true, -12345000},
        {u"0.00005", true, 0},
        {u"0.00015", true, 2},
        {u"1e3", true, 10000000},
        {u"922337203685477.5807", true, INT64_MAX},
        {u"", false, 0},
        {u"abc", false, 0},
        {u"12abc", false, 0},
    };
    for (const Case& c : cases) {
        Currency out;
        EXPECT_EQ(Currency::parse(QString::fromUtf16(c.text), out), c.ok)
            << QString::fromUtf16(c.text).toStdString();
        if (c.ok) {
            EXPECT_EQ(out.raw(), c.raw);
        }
    }
    Currency out;
    // A readable number outside the range raises 6 instead of returning false, so callers have two
    // kinds of failure to handle.
    EXPECT_EQ(VB_ERROR_OF(Currency::parse(u"922337203685478"_s, out)), 6);
    // The text has no grouping and no trailing zeros: raw -12345000 is -1234.5.
    EXPECT_EQ(Currency::fromRaw(-12345000).toString(), u"-1234.5");
    EXPECT_EQ(Currency::fromRaw(1).toString(), u"0.0001");
    EXPECT_EQ(Currency(12).toString(), u"12");
}

}  // namespace
