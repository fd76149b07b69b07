/*
 * Pins down how the null-safe conversions turn a Variant into text, a number or lines. Null,
 * Empty, arrays and unreadable or too large numbers give a fallback value instead of an error.
 * dfSplitLines differs in that it reports success by its return value and puts the lines into the
 * caller's array.
 */
#include <gtest/gtest.h>

#include "common/M安全なプロシージャ.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;
using vb::Variant;

namespace {

// A value with no scalar form, used in the tables below to reach the fallback for arrays.
const Variant kArray = vb::Array({{0, 1}});

TEST(NullSafeConversions, TextsOfValues) {
    struct Case {
        const char* label;
        Variant value;
        QString trimmed;    // dfNullToTrimStr
        QString plain;      // dfNullToStr
        QString spaceless;  // dfDelSpace
    };
    // Trimming takes only ordinary blanks, while dfDelSpace also takes the full-width one and
    // works inside the text. So a full-width blank between two ordinary ones trims to the
    // full-width blank alone, but dfDelSpace leaves nothing.
    const Case cases[] = {
        {"Null", Variant::null(), u""_s, u""_s, u""_s},
        {"Empty", Variant(), u""_s, u""_s, u""_s},
        {"blanks around", u"  ab c ", u"ab c"_s, u"  ab c "_s, u"abc"_s},
        {"full-width blank", u"\u3000ab\u3000c", u"\u3000ab\u3000c"_s, u"\u3000ab\u3000c"_s, u"abc"_s},
        {"only spaces", u" \u3000 ", u"\u3000"_s, u" \u3000 "_s, u""_s},
        {"number", 12.5, u"12.5"_s, u"12.5"_s, u"12.5"_s},
        {"Boolean", true, u"True"_s, u"True"_s, u"True"_s},
        {"array", kArray, u""_s, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dfNullToTrimStr(c.value), c.trimmed) << c.label;
        EXPECT_EQ(dfNullToStr(c.value), c.plain) << c.label;
        EXPECT_EQ(dfDelSpace(c.value), c.spaceless) << c.label;
    }
}

TEST(NullSafeConversions, dfDelSpaceKeepsLongTexts) {
    // 40000 is beyond 32767, the largest 16-bit Integer, so the length must not be counted in that
    // type.
    const QString longText = QString(40000, u'x') + u" y\u3000z"_s;
    EXPECT_EQ(dfDelSpace(longText), QString(40000, u'x') + u"yz"_s);
}

TEST(NullSafeConversions, dfNullToLong) {
    struct Case {
        Variant value;
        int32_t expected;
    };
    // Halves round to the even neighbour, 2.5 to 2 and 3.5 to 4. A value beyond the Long range,
    // such as 3e10, gives 0 and is not clamped, while both ends of the range pass unchanged. True
    // is -1, as in VB.
    const Case cases[] = {
        {Variant::null(), 0},
        {Variant(), 0},
        {u"abc", 0},
        {3e10, 0},
        {u"-12", -12},
        {u"1,234", 1234},
        {2.5, 2},
        {3.5, 4},
        {kArray, 0},
        {true, -1},
        {int16_t{-7}, -7},
        {uint8_t{255}, 255},
        {2147483647, 2147483647},
        {-2147483647 - 1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dfNullToLong(c.value), c.expected)
            << testing::PrintToString(vb::TypeName(c.value).toStdString());
    }
}

TEST(NullSafeConversions, dfNullToZeroKeepsTheValueAndItsType) {
    // The replacement is a 16-bit Integer 0. The comparison uses identical so that a text "12"
    // turned into a number would fail.
    EXPECT_TRUE(dfNullToZero(Variant::null()).identical(int16_t{0}));
    EXPECT_TRUE(dfNullToZero(Variant()).identical(int16_t{0}));
    EXPECT_TRUE(dfNullToZero(u"12").identical(u"12"));
    EXPECT_TRUE(dfNullToZero(7).identical(7));
}

TEST(dfSplitLines, LinesAndBounds) {
    struct Case {
        const char* label;
        Variant text;
        bool result;
        std::vector<QString> lines;  // elements 0 .. UBound, the last one the empty extra element
    };
    // UBound equals the number of lines: "ab\ncd" fills elements 0 and 1 and leaves element 2
    // empty. A line end that closes the text starts no further line, so "ab\r\n" has UBound 1.
    const Case cases[] = {
        {"two lines", u"ab\ncd", true, {u"ab"_s, u"cd"_s, u""_s}},
        {"CR LF at the end", u"ab\r\n", true, {u"ab"_s, u""_s}},
        {"empty line inside", u"ab\n\ncd", true, {u"ab"_s, u""_s, u"cd"_s, u""_s}},
        {"single line feed", u"\n", true, {u""_s, u""_s}},
        {"no line feed", u"ab", true, {u"ab"_s, u""_s}},
        {"number", 12, true, {u"12"_s, u""_s}},
        {"empty string", u"", false, {}},
        {"Null", Variant::null(), false, {}},
        {"Empty", Variant(), false, {}},
        {"array", kArray, false, {}},
    };
    for (const Case& c : cases) {
        // The array starts with six elements, so bounds left over from before the call would show.
        // A false result must leave it without dimensions.
        vb::Array lines({{0, 5}}, vb::VarType::String);
        EXPECT_EQ(dfSplitLines(c.text, lines), c.result) << c.label;
        if (c.lines.empty()) {
            EXPECT_EQ(lines.dims(), 0) << c.label;
            continue;
        }
        ASSERT_EQ(lines.lbound(), 0) << c.label;
        ASSERT_EQ(lines.ubound(), static_cast<int32_t>(c.lines.size()) - 1) << c.label;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_TRUE(lines(static_cast<int32_t>(i)).identical(c.lines[i])) << c.label << " line " << i;
        }
    }
}

}  // namespace
