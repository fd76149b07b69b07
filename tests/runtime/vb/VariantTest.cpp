/*
 * Checks the Variant: its subtypes, typed access, copying, arithmetic and comparison. The tests
 * build values by constructor or factory and check both the value and the subtype that comes out.
 * Operators choose the result type from their operands and widen when it would overflow, or raise
 * an error number when no wider type is used. Null is neither equal nor unequal to anything, so
 * results that may be Null are checked with identical.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "Printers.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Variant.h"

using vb::Variant;
using vb::VarType;

namespace {

// A minimal object with a numeric default value, so conversions through an object have a known
// result.
struct Sample : vb::Object {
    QString typeName() const override { return QStringLiteral("Sample"); }
    Variant defaultValue() const override { return 42; }
};

TEST(Variant, SubtypesFromConstructionAndFactories) {
    struct Case {
        Variant value;
        int varType;
        const char* typeName;
    };
    // An array's number is 8192 plus the number of its element type: 8192 + 12 = 8204 for Variant
    // elements and 8192 + 8 = 8200 for String.
    const Case cases[] = {
        {Variant(), 0, "Empty"},
        {Variant::null(), 1, "Null"},
        {Variant(int16_t{1}), 2, "Integer"},
        {Variant(1), 3, "Long"},
        {Variant(1.5f), 4, "Single"},
        {Variant(1.5), 5, "Double"},
        {Variant(vb::Currency(3)), 6, "Currency"},
        {Variant::date(45000.0), 7, "Date"},
        {Variant(u"a"), 8, "String"},
        {Variant("日本"), 8, "String"},
        {Variant::nothing(), 9, "Nothing"},
        {Variant(std::make_shared<Sample>()), 9, "Sample"},
        {Variant::missing(), 10, "Error"},
        {Variant(true), 11, "Boolean"},
        {Variant(uint8_t{7}), 17, "Byte"},
        {Variant(vb::Array({{0, 2}})), 8204, "Variant()"},
        {Variant(vb::Array({{0, 2}}, VarType::String)), 8200, "String()"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.varType(), c.varType) << c.typeName;
        EXPECT_EQ(vb::TypeName(c.value), QString::fromUtf8(c.typeName));
    }
}

// Typed accessors do not convert: a Long asked for as text raises 13, although CStr would convert
// it.
TEST(Variant, AccessorOfAnotherSubtypeIsTypeMismatch) {
    EXPECT_EQ(VB_ERROR_OF(Variant(1).asString()), 13);
    EXPECT_EQ(VB_ERROR_OF(Variant(u"x").asLong()), 13);
    EXPECT_EQ(VB_ERROR_OF(Variant()(0)), 13);
    EXPECT_EQ(Variant(int64_t{2147483647}).asLong(), 2147483647);
    // A 64-bit integer is stored as a Long, so one past 2147483647 raises overflow during
    // construction, before any accessor runs.
    EXPECT_EQ(VB_ERROR_OF(Variant(int64_t{2147483648})), 6);
    EXPECT_EQ(Variant(-5LL).asLong(), -5);
}

TEST(Variant, CopyOfAnArrayIsIndependent) {
    Variant a = vb::Array({{0, 1}});
    a(0) = 1;
    // Copies the elements too; if the storage were shared, the write to b would change a.
    Variant b = a;
    b(0) = 2;
    EXPECT_EQ(a(0).asLong(), 1);
    EXPECT_EQ(b(0).asLong(), 2);
}

TEST(Variant, ObjectIsSharedAndConvertsThroughItsDefaultValue) {
    auto sample = std::make_shared<Sample>();
    const Variant v = sample;
    const Variant copy = v;
    // Both Variants lead to the same instance, unlike arrays, which are copied.
    EXPECT_EQ(copy.objectAs<Sample>(), sample);
    EXPECT_EQ(vb::CStr(v), u"42");
    EXPECT_EQ(vb::CLng(v), 42);
    // Nothing has no object to ask for a default value, so the conversion raises 91.
    EXPECT_EQ(VB_ERROR_OF(vb::CStr(Variant::nothing())), 91);
}

struct ArithmeticCase {
    const char* label;
    Variant result;
    Variant expected;
};

TEST(Variant, ArithmeticResultTypesFollowTheOperands) {
    // Overflow moves to the next wider type: 32767 + 1 becomes a Long and 2147483647 + 1 a Double.
    // A Byte result below zero becomes an Integer. Numeric text plus a number adds as Double,
    // while two texts are joined. Currency stays Currency with a Long but becomes Double with a
    // Double. Integer division rounds its operands first: 7.5 becomes 8, and 8 by 2 is 4. Joining
    // treats one Null as no text, and two Nulls stay Null.
    const ArithmeticCase cases[] = {
        {"Integer+Integer", Variant(int16_t{2}) + Variant(int16_t{3}), Variant(int16_t{5})},
        {"Integer overflow widens", Variant(int16_t{32767}) + Variant(int16_t{1}), Variant(32768)},
        {"Long overflow widens", Variant(2147483647) + Variant(1), Variant(2147483648.0)},
        {"Byte - Byte below 0", Variant(uint8_t{1}) - Variant(uint8_t{2}), Variant(int16_t{-1})},
        {"numeric text + number", Variant(u"12") + Variant(1), Variant(13.0)},
        {"text + text", Variant(u"12") + Variant(u"1"), Variant(u"121")},
        {"Empty + Empty", Variant() + Variant(), Variant(int16_t{0})},
        {"Currency * Double", Variant(vb::Currency(1000)) * Variant(0.08), Variant(80.0)},
        {"Currency * Long", Variant(vb::Currency(1000)) * Variant(3), Variant(vb::Currency(3000))},
        {"Currency + Currency", Variant(vb::Currency::fromRaw(1)) + Variant(vb::Currency::fromRaw(2)),
         Variant(vb::Currency::fromRaw(3))},
        {"Date + days", Variant::date(45000.0) + Variant(1), Variant::date(45001.0)},
        {"Date - Date", Variant::date(45003.0) - Variant::date(45000.0), Variant(3.0)},
        {"Long / Long", Variant(1) / Variant(4), Variant(0.25)},
        {"\\ rounds half to even", vb::intDivide(Variant(7.5), Variant(2)), Variant(4)},
        {"Mod keeps the dividend's sign", vb::mod(Variant(int16_t{-7}), Variant(int16_t{3})),
         Variant(int16_t{-1})},
        {"& with Null", vb::concat(Variant(u"a"), Variant::null()), Variant(u"a")},
        {"& of numbers", vb::concat(Variant(1), Variant(2.5)), Variant(u"12.5")},
        {"& of two Nulls", vb::concat(Variant::null(), Variant::null()), Variant::null()},
        {"Null propagates", Variant(1) + Variant::null(), Variant::null()},
        {"negating -32768", -Variant(int16_t{-32768}), Variant(32768)},
    };
    for (const ArithmeticCase& c : cases) {
        // The label and the printed result identify the failing row, as the assertion itself shows
        // just a boolean.
        EXPECT_TRUE(c.result.identical(c.expected)) << c.label << ": " << testing::PrintToString(c.result);
    }
}

TEST(Variant, ArithmeticErrors) {
    EXPECT_EQ(VB_ERROR_OF(Variant(u"abc") + Variant(1)), 13);
    EXPECT_EQ(VB_ERROR_OF(Variant(1) / Variant(0)), 11);
    // Zero divided by zero raises overflow, 6, not the division error 11 that 1 / 0 gives.
    EXPECT_EQ(VB_ERROR_OF(Variant(0) / Variant(0)), 6);
    EXPECT_EQ(VB_ERROR_OF(vb::mod(Variant(1), Variant(0))), 11);
    // Currency has no wider type to move to, so passing the 64-bit range raises an error instead
    // of changing the subtype.
    EXPECT_EQ(VB_ERROR_OF(Variant(vb::Currency::fromRaw(INT64_MAX)) + Variant(vb::Currency(1))), 6);
}

TEST(Variant, ComparisonOfTwoVariants) {
    struct Case {
        Variant a;
        Variant b;
        // Holds -1, 0 or 1 for the order, and no value when an operand is Null.
        std::optional<int> order;
    };
    // Between two Variants a number is not converted to match a text, so 12 sorts before the text
    // 12. Empty takes the form of the other side and equals 0. True is stored as -1, which makes
    // it equal to the number -1. Lower-case a follows A because its code is higher.
    const Case cases[] = {
        {Variant(1), Variant(1.0), 0},
        {Variant(int16_t{2}), Variant(vb::Currency(2)), 0},
        {Variant(12), Variant(u"12"), -1},  // a number is less than any text
        {Variant(u"abc"), Variant(u"abd"), -1},
        {Variant(u"a"), Variant(u"A"), 1},  // binary order
        {Variant(), Variant(0), 0},
        {Variant(), Variant(u""), 0},
        {Variant(), Variant(), 0},
        {Variant(true), Variant(-1), 0},
        {Variant::date(1.0), Variant(1), 0},
        {Variant::null(), Variant(1), std::nullopt},
        {Variant::null(), Variant::null(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::compare(c.a, c.b), c.order)
            << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
    }
    EXPECT_EQ(vb::compare(Variant(u"a"), Variant(u"A"), vb::CompareMethod::Text), 0);
}

TEST(Variant, NullMakesEveryComparisonFalse) {
    const Variant n = Variant::null();
    EXPECT_FALSE(n == n);
    // Not-equal is false as well, so it cannot be used as the negation of equal when a Null may
    // occur.
    EXPECT_FALSE(n != n);
    EXPECT_FALSE(n == 0);
    EXPECT_FALSE(n != u"");
}

TEST(Variant, ComparisonWithATypedValueConvertsTheVariant) {
    EXPECT_TRUE(Variant(u"12") == 12);
    EXPECT_TRUE(Variant(u" 12.0 ") == 12.0);
    // Two Variants compare by subtype, number against text, and differ; the lines above pass a
    // plain number, so the text is converted to it first.
    EXPECT_FALSE(Variant(u"12") == Variant(12));
    EXPECT_TRUE(Variant(12) == u"12");
    EXPECT_TRUE(Variant(true) == true);
    EXPECT_TRUE(Variant(-1) == true);
    EXPECT_TRUE(Variant() == 0);
    EXPECT_TRUE(Variant() == u"");
    // Text that cannot be converted raises a type mismatch instead of counting as unequal.
    EXPECT_EQ(VB_ERROR_OF(Variant(u"abc") == 1), 13);
}

}  // namespace
