/*
 * Checks rounding, truncation, absolute value and sign, including the subtype of the result, and
 * then the error numbers for unusable arguments.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Math.h"

using vb::Variant;

namespace {

TEST(Math, RoundIntFixAbs) {
    struct Case {
        const char* label;
        Variant result;
        Variant expected;
    };
    // Round takes halves to the even digit: 2.5 gives 2, 3.5 gives 4, and Currency 12.2500 to one
    // decimal gives 12.2. Int goes down and Fix goes towards zero, so -2.5 gives -3 and -2. The
    // absolute value of -32768 does not fit an Integer and widens to Long.
    const Case cases[] = {
        {"Round 2.5", vb::Round(2.5), Variant(2.0)},
        {"Round 3.5", vb::Round(3.5), Variant(4.0)},
        {"Round -2.5", vb::Round(-2.5), Variant(-2.0)},
        {"Round 0.125, 2", vb::Round(0.125, 2), Variant(0.12)},
        {"Round 2.675, 2", vb::Round(2.675, 2), Variant(2.68)},
        {"Round Currency", vb::Round(vb::Currency::fromRaw(122500), 1),
         Variant(vb::Currency::fromRaw(122000))},
        {"Round text", vb::Round(u"1.5"), Variant(2.0)},
        {"Round Null", vb::Round(Variant::null()), Variant::null()},
        {"Int -2.5", vb::Int(-2.5), Variant(-3.0)},
        {"Fix -2.5", vb::Fix(-2.5), Variant(-2.0)},
        {"Int Currency", vb::Int(vb::Currency::fromRaw(-25000)), Variant(vb::Currency(-3))},
        {"Fix Currency", vb::Fix(vb::Currency::fromRaw(-25000)), Variant(vb::Currency(-2))},
        {"Int Long", vb::Int(7), Variant(7)},
        {"Abs Integer", vb::Abs(int16_t{-3}), Variant(int16_t{3})},
        {"Abs -32768", vb::Abs(int16_t{-32768}), Variant(32768)},
        {"Abs Currency", vb::Abs(vb::Currency(-5)), Variant(vb::Currency(5))},
        {"Abs Null", vb::Abs(Variant::null()), Variant::null()},
    };
    for (const Case& c : cases) {
        // The == operator is false for two Nulls, so the Null rows need identical.
        EXPECT_TRUE(c.result.identical(c.expected)) << c.label << ": " << testing::PrintToString(c.result);
    }
}

TEST(Math, SgnAndErrors) {
    EXPECT_EQ(vb::Sgn(-0.5), -1);
    EXPECT_EQ(vb::Sgn(Variant()), 0);
    EXPECT_EQ(vb::Sgn(vb::Currency(3)), 1);
    // Null has no sign, and since Sgn answers a plain number it raises 94 instead of passing Null
    // on.
    EXPECT_EQ(VB_ERROR_OF(vb::Sgn(Variant::null())), 94);
    EXPECT_EQ(VB_ERROR_OF(vb::Round(u"abc")), 13);
    EXPECT_EQ(VB_ERROR_OF(vb::Round(1.5, -1)), 5);
}

}  // namespace
