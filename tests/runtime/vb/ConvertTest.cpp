/*
 * Checks the conversions from a Variant or a text to numbers, strings and dates, together with the
 * error numbers they raise. Most tests pair an input with its expected result in a table, and a
 * loop runs the conversion, compares the error number where one is recorded, and then the value
 * where no error is due. The tests of Val on a Double and a Currency hold no expected results:
 * they compare the direct call with Val of the CStr text, so a change to either path must keep
 * both in step.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "Printers.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using vb::Variant;

namespace {

// 0 in the error column: no error; the result column is then compared.
struct IntegerCase {
    Variant value;
    // Wider than the results of both CLng and CInt, so one struct serves both tables and
    // -2147483648 is held without narrowing.
    int64_t expected;
    int error;
};

TEST(Convert, CLngRoundsHalfToEvenAndChecksTheRange) {
    // Ties go to the even neighbour for numbers, texts and Currency alike (raw 25000 is 2.5, which
    // gives 2). The range is checked after rounding: 2147483647.5 becomes 2147483648 and raises 6,
    // while -2147483648.5 becomes the even -2147483648 and passes. Unreadable text and an array
    // raise 13, Null raises 94, and Empty counts as 0.
    const IntegerCase cases[] = {
        {Variant(2.5), 2, 0},
        {Variant(3.5), 4, 0},
        {Variant(-2.5), -2, 0},
        {Variant(-3.5), -4, 0},
        {Variant(u"2.5"), 2, 0},
        {Variant(u" 1,234 "), 1234, 0},
        {Variant(vb::Currency::fromRaw(25000)), 2, 0},
        {Variant(vb::Currency::fromRaw(35000)), 4, 0},
        {Variant(true), -1, 0},
        {Variant(), 0, 0},
        {Variant(2147483647.0), 2147483647, 0},
        {Variant(2147483647.5), 0, 6},
        {Variant(-2147483648.5), -2147483648, 0},
        {Variant(u"1e10"), 0, 6},
        {Variant(u"abc"), 0, 13},
        {Variant(u""), 0, 13},
        {Variant::null(), 0, 94},
        {Variant(vb::Array({{0, 1}})), 0, 13},
        {Variant(int32_t{2147483647}), 2147483647, 0},
        {Variant(int32_t{-2147483647 - 1}), -2147483648, 0},
        {Variant(int16_t{-32768}), -32768, 0},
        {Variant(uint8_t{255}), 255, 0},
    };
    for (const IntegerCase& c : cases) {
        // The assignment happens inside VB_ERROR_OF, so a conversion that raises leaves this 0
        // untouched; the value is compared only for cases that expect no error.
        int32_t result = 0;
        EXPECT_EQ(VB_ERROR_OF(result = vb::CLng(c.value)), c.error) << testing::PrintToString(c.value);
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected) << testing::PrintToString(c.value);
        }
    }
}

TEST(Convert, CIntRoundsHalfToEvenAndChecksTheRange) {
    // The same rules at 16 bits: -32768.5 ties to the even -32768 and fits, but -32768.6 rounds to
    // -32769 and raises 6. A text that reads as a number outside the range ("40000") raises 6, and
    // one that is no number as a whole ("12abc") raises 13.
    const IntegerCase cases[] = {
        {Variant(0.5), 0, 0},
        {Variant(1.5), 2, 0},
        {Variant(32767.4), 32767, 0},
        {Variant(32767.5), 0, 6},
        {Variant(-32768.5), -32768, 0},
        {Variant(-32768.6), 0, 6},
        {Variant(u"40000"), 0, 6},
        {Variant(u"12abc"), 0, 13},
        {Variant::null(), 0, 94},
        {Variant(int16_t{-32768}), -32768, 0},
        {Variant(uint8_t{255}), 255, 0},
        {Variant(int32_t{32767}), 32767, 0},
        {Variant(int32_t{32768}), 0, 6},
        {Variant(int32_t{-32769}), 0, 6},
    };
    for (const IntegerCase& c : cases) {
        int16_t result = 0;
        EXPECT_EQ(VB_ERROR_OF(result = vb::CInt(c.value)), c.error) << testing::PrintToString(c.value);
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected) << testing::PrintToString(c.value);
        }
    }
    // Values just outside 0 to 255 raise an error on both sides; -1 must not wrap round to 255.
    EXPECT_EQ(VB_ERROR_OF(vb::CByte(Variant(256))), 6);
    EXPECT_EQ(VB_ERROR_OF(vb::CByte(Variant(-1))), 6);
}

TEST(Convert, ValReadsTheLeadingNumber) {
    struct Case {
        const char16_t* text;
        double expected;
    };
    // Reading stops at the first character that can't continue the number, so "1,234" gives 1 and
    // "3.4.5" gives 3.4. Blanks are skipped even between digits (" 1 2" gives 12), "d" marks an
    // exponent as "e" does, and an exponent without digits is dropped. In the prefixed forms
    // &HFFFF fills 16 bits and is read as a signed -1, the trailing "&" makes it 65535, and
    // &H1FFFFFFFF needs more than 32 bits and gives 0.
    const Case cases[] = {
        {u"1,234", 1},
        {u"12abc", 12},
        {u" 1 2", 12},
        {u"abc", 0},
        {u"", 0},
        {u"-1.5e2x", -150},
        {u"1e", 1},
        {u"&H1F", 31},
        {u"&O17", 15},
        {u"3.4.5", 3.4},
        {u"\t- 7", -7},
        {u"12.0", 12},
        {u"1d2", 100},
        {u"ab12", 0},
        // Hexadecimal and octal: an Integer while 16 bits hold the digits, a Long beyond or with "&".
        {u"&HFFFF", -1},
        {u"&hffff", -1},
        {u"&H8000", -32768},
        {u"&H7FFF", 32767},
        {u"&HFFFF&", 65535},
        {u"&H10000", 65536},
        {u"&HFFFFFFFF", -1},
        {u"&H80000000", -2147483648.0},
        {u"&H7FFFFFFF&", 2147483647},
        {u"&O177777", -1},
        {u"&O177777&", 65535},
        {u"&H1FFFFFFFF", 0},
        {u"&H", 0},
        {u"&HFFFFx", -1},
        // Whole numbers, the commonest texts.
        {u"123456789", 123456789},
        {u"-987654321", -987654321},
        {u"+5", 5},
        {u"1234567890", 1234567890},
        {u"-", 0},
        {u"+", 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf16(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    }
    // Null raises an error here, whereas a text without a leading number quietly gives 0.
    EXPECT_EQ(VB_ERROR_OF(vb::Val(Variant::null())), 94);
    EXPECT_DOUBLE_EQ(vb::Val(Variant(2.5)), 2.5);
    // The sign needs its own check, because a comparison by value treats -0.0 and 0.0 as equal.
    EXPECT_TRUE(std::signbit(vb::Val(u"-0"_qs)));
}

// Val of a Double is Val of its text, to the last bit: whole numbers on both sides of 10^15 (where the
// text stops holding every digit), zeros of both signs, fractions, the largest and smallest numbers
// (whose texts overflow), infinity and NaN.
TEST(Convert, ValOfADoubleIsValOfItsText) {
    // The text keeps 15 significant digits, so a direct path that merely returned the double would
    // fail: 0.1 + 0.2 is written "0.3" and must come back as 0.3, and 1e15 + 1 is written "1E+15"
    // and must lose its last unit.
    const double doubles[] = {0.0,
                              -0.0,
                              1,
                              -1,
                              42,
                              -1100,
                              123456789012,
                              999999999999999,
                              -999999999999999,
                              1e15,
                              -1e15,
                              1e15 + 1,
                              1e15 - 0.5,
                              999999999999999.9,
                              9007199254740993.0,
                              1e300,
                              -1e300,
                              0.5,
                              -0.5,
                              2.5,
                              1.0000000000000002,
                              0.1 + 0.2,
                              123456789.123456789,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    // The result's bits, or the error raised (the largest numbers' texts round past the range).
    const auto outcome = [](const auto& read) -> std::pair<int, uint64_t> {
        // Stays 0 when the call raises, so two calls that fail with the same error give equal
        // pairs.
        double value = 0;
        const int error = VB_ERROR_OF(value = read());
        uint64_t bits = 0;
        // Comparing bits lets a NaN match an identical NaN, which == would refuse, and tells 0.0
        // from -0.0, which == would not.
        std::memcpy(&bits, &value, sizeof bits);
        return {error, bits};
    };
    for (double d : doubles) {
        const Variant v(d);
        EXPECT_EQ(outcome([&] { return vb::Val(vb::CStr(v)); }), outcome([&] { return vb::Val(v); }))
            << d << " " << vb::CStr(v).toStdString();
    }
    // Walks through each whole number on both sides of the switch to exponent form. ASSERT ends
    // the test at the first mismatch, which avoids a flood of messages from one cause.
    for (double d = 1e15 - 40; d <= 1e15 + 40; d += 1) {
        ASSERT_EQ(vb::Val(vb::CStr(Variant(d))), vb::Val(Variant(d))) << vb::CStr(Variant(d)).toStdString();
    }
    // CStr writes -0.0 as "0", so the sign is gone from the text and the direct path has to drop
    // it too. The text "-0" in the earlier test does keep its sign.
    EXPECT_FALSE(std::signbit(vb::Val(Variant(-0.0))));
}

// Val of a Currency is Val of its text, to the last bit, at the edges of what a double holds exactly.
TEST(Convert, ValOfACurrencyIsValOfItsText) {
    // Up to 2^53 each whole number has a double of its own, so turning the raw count into a double
    // is exact and dividing it by 10000 rounds just once. 2^53 + 1 has no double, and beyond that
    // point rounding twice can miss the double nearest to the text.
    constexpr int64_t kExact = int64_t(1) << 53;
    const int64_t raws[] = {0,
                            1,
                            -1,
                            5,
                            10000,
                            -10000,
                            12345678,
                            3,
                            33333,
                            -99999999,
                            kExact,
                            -kExact,
                            kExact - 1,
                            kExact + 1,
                            -kExact - 1,
                            9223372036854775807LL,
                            -9223372036854775807LL,
                            1234567890123456789LL};
    for (int64_t raw : raws) {
        const Variant c(vb::Currency::fromRaw(raw));
        const double viaText = vb::Val(vb::CStr(c));
        const double direct = vb::Val(c);
        EXPECT_EQ(std::memcmp(&viaText, &direct, sizeof(double)), 0)
            << raw << " " << vb::CStr(c).toStdString();
    }
    // A step of 13 shares no factor with 10, so the last decimal digit runs through all ten values
    // instead of repeating a few.
    for (int64_t raw = kExact - 300000; raw <= kExact; raw += 13) {
        const Variant c(vb::Currency::fromRaw(raw));
        ASSERT_EQ(vb::Val(vb::CStr(c)), vb::Val(c)) << raw;
    }
    // Small amounts of both signs, from -200 to just under 200; the step of 7 again varies the
    // last digit.
    for (int64_t raw = -2000000; raw <= 2000000; raw += 7) {
        const Variant c(vb::Currency::fromRaw(raw));
        ASSERT_EQ(vb::Val(vb::CStr(c)), vb::Val(c)) << raw;
    }
}

TEST(Convert, CCurReadsTextsExactlyWithGrouping) {
    struct Case {
        Variant value;
        int64_t raw;
        int error;
    };
    // The raw value is the amount times 10000, so "1,234" becomes 12340000. Digits beyond the
    // fourth decimal round half to even: 2.00005 is 20000.5 raw and gives 20000, 2.00015 is
    // 20001.5 and gives 20002. Full-width digits are read like ordinary ones, and 1e15 lies above
    // the largest Currency.
    const Case cases[] = {
        {Variant(u"1,234"), 12340000, 0}, {Variant(u"1,234,567.891"), 12345678910, 0},
        {Variant(u"-0.00005"), 0, 0},     {Variant(u"１２３"), 1230000, 0},
        {Variant(0.1), 1000, 0},          {Variant(2.00005), 20000, 0},
        {Variant(2.00015), 20002, 0},     {Variant(1e15), 0, 6},
        {Variant(u"12abc"), 0, 13},       {Variant::null(), 0, 94},
    };
    for (const Case& c : cases) {
        vb::Currency result;
        EXPECT_EQ(VB_ERROR_OF(result = vb::CCur(c.value)), c.error) << testing::PrintToString(c.value);
        if (c.error == 0) {
            EXPECT_EQ(result.raw(), c.raw) << testing::PrintToString(c.value);
        }
    }
}

TEST(Convert, CStrOfEverySubtype) {
    struct Case {
        Variant value;
        const char16_t* text;
    };
    // A Double is written with up to 15 significant digits and a Single with up to 7, and exponent
    // form starts at 1E+15 and again below 0.0001. A date at midnight is written without its time,
    // and a moment on day zero (1899/12/30) without its date. The fraction of a negative serial
    // counts forward from midnight, so -1.5 is noon on 29 December. The hour has no leading zero.
    const Case cases[] = {
        {Variant(), u""},
        {Variant(true), u"True"},
        {Variant(false), u"False"},
        {Variant(int16_t{-5}), u"-5"},
        {Variant(0.1 + 0.2), u"0.3"},
        {Variant(1.0 / 3), u"0.333333333333333"},
        {Variant(123456789012345.0), u"123456789012345"},
        {Variant(1e15), u"1E+15"},
        {Variant(0.0001), u"0.0001"},
        {Variant(0.00001), u"1E-05"},
        {Variant(-0.0), u"0"},
        {Variant(1.0f / 3), u"0.3333333"},
        {Variant(vb::Currency::fromRaw(12345000)), u"1234.5"},
        {Variant::date(QDate(2024, 3, 5)), u"2024/03/05"},
        {Variant::date(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7))), u"2024/03/05 9:05:07"},
        {Variant::date(0.5), u"12:00:00"},
        {Variant::date(-1.5), u"1899/12/29 12:00:00"},
        {Variant::date(QDateTime(QDate(100, 1, 9), QTime(23, 59, 59))), u"0100/01/09 23:59:59"},
        {Variant::date(QDate(9999, 12, 31)), u"9999/12/31"},
        {Variant::date(QDateTime(QDate(2024, 12, 31), QTime(10, 0, 0))), u"2024/12/31 10:00:00"},
        {Variant::missing(), u"Error 448"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::CStr(c.value), QString::fromUtf16(c.text));
    }
    EXPECT_EQ(VB_ERROR_OF(vb::CStr(Variant::null())), 94);
}

TEST(Convert, NumbersOfTexts) {
    // Blanks, sign, grouping and exponent may appear together: -1234.5 times 10 is -12345.
    EXPECT_DOUBLE_EQ(vb::CDbl(Variant(u" -1,234.5e1 ")), -12345);
    EXPECT_DOUBLE_EQ(vb::CDbl(Variant(u"&HFF")), 255);
    EXPECT_DOUBLE_EQ(vb::CDbl(Variant(u"．５")), 0.5);
    EXPECT_EQ(VB_ERROR_OF(vb::CDbl(Variant(u"2024/01/01"))), 13);
    // The text is a well-formed number that a double can't hold, so it raises 6 (overflow) and not
    // 13 (type mismatch).
    EXPECT_EQ(VB_ERROR_OF(vb::CDbl(Variant(u"1e999"))), 6);
    EXPECT_TRUE(vb::CBool(Variant(u"true")));
    EXPECT_FALSE(vb::CBool(Variant(u"0")));
    EXPECT_EQ(VB_ERROR_OF(vb::CBool(Variant(u"yes"))), 13);
}

TEST(Convert, IsNumericAndIsDate) {
    struct Case {
        Variant value;
        bool numeric;
        bool date;
    };
    // No row is both: a Date value isn't numeric although it is built from a number, and the plain
    // number 45000 isn't a date. Empty counts as numeric and Null as neither. Date texts are
    // checked against the calendar, so 29 February passes in 2024 and fails in 2023.
    const Case cases[] = {
        {Variant(), true, false},
        {Variant::null(), false, false},
        {Variant(u"1,234"), true, false},
        {Variant(u"12abc"), false, false},
        {Variant(u""), false, false},
        {Variant(u"2024/02/29"), false, true},
        {Variant(u"2023/02/29"), false, false},
        {Variant(u"2024-02-29 13:45:00"), false, true},
        {Variant(u"2024年2月29日"), false, true},
        {Variant(u"13:45"), false, true},
        {Variant(u"25:00"), false, false},
        {Variant::date(45000.0), false, true},
        {Variant(45000), true, false},
        {Variant(true), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::IsNumeric(c.value), c.numeric) << testing::PrintToString(c.value);
        EXPECT_EQ(vb::IsDate(c.value), c.date) << testing::PrintToString(c.value);
    }
}

TEST(Convert, DateTextsAndSerials) {
    struct Case {
        const char16_t* text;
        const char16_t* cstr;
    };
    // Two-digit years split at 30, so 24 is 2024 and 30 is 1930. The marker 午後 adds twelve hours
    // to 1:02:03, and 12:00:00 AM is midnight, which CStr leaves out. Midnight on day zero has
    // neither a date nor a time to show and is written "0:00:00".
    const Case cases[] = {
        {u"2024/1/5", u"2024/01/05"},
        {u"24/1/5", u"2024/01/05"},
        {u"30/1/5", u"1930/01/05"},
        {u"2024.01.05 7:08", u"2024/01/05 7:08:00"},
        {u"2024/01/05 午後1:02:03", u"2024/01/05 13:02:03"},
        {u"2024/01/05 12:00:00 AM", u"2024/01/05"},
        {u"1899/12/30", u"0:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::CStr(vb::CDate(Variant(c.text))), QString::fromUtf16(c.cstr));
    }
    EXPECT_DOUBLE_EQ(vb::toDateSerial(QDate(1900, 1, 1)), 2);
    // 18:00 is three quarters of a day, hence the .75 on top of day 45296.
    EXPECT_DOUBLE_EQ(vb::CDate(Variant(u"2024/01/05 18:00")).asDateSerial(), 45296.75);
    EXPECT_EQ(vb::toQDate(Variant(45296.75)), QDate(2024, 1, 5));
    // The whole part -1 selects 29 December and the fraction is read as a positive 0.25 of a day,
    // 6:00. Plain addition on the number line would give 18:00 on the 28th.
    EXPECT_EQ(vb::toQDateTime(Variant(-1.25)), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(VB_ERROR_OF(vb::CDate(Variant(u"2024/13/01"))), 13);
    // A serial beyond the last day of the year 9999 overflows with 6, whereas a text that names no
    // real day raises 13.
    EXPECT_EQ(VB_ERROR_OF(vb::CDate(Variant(3e6))), 6);
}

// Day texts as the screens write them (year, month and day with one separator), their near misses,
// and the other spellings of the same days.
TEST(Convert, DayTextsWithOneSeparator) {
    struct Case {
        const char16_t* text;
        QDate day;  // invalid: not a date
    };
    // Years of one or two digits are expanded (29 gives 2029, 30 gives 1930), while three or four
    // digits are taken as written, so 123 stays 123 and 0099 is refused instead of becoming 1999.
    // Month and day take at most two digits, and both separators must be the same. Surrounding
    // blanks and full-width digits or slashes change nothing.
    const Case cases[] = {
        {u"2019/10/10", QDate(2019, 10, 10)},
        {u"2019-1-2", QDate(2019, 1, 2)},
        {u"2019.01.02", QDate(2019, 1, 2)},
        {u"2020/2/29", QDate(2020, 2, 29)},
        {u"19/1/2", QDate(2019, 1, 2)},
        {u"29/1/2", QDate(2029, 1, 2)},
        {u"30/1/2", QDate(1930, 1, 2)},
        {u"99/12/31", QDate(1999, 12, 31)},
        {u"0/1/1", QDate(2000, 1, 1)},
        {u"5/1/1", QDate(2005, 1, 1)},
        {u"123/1/1", QDate(123, 1, 1)},
        {u"0099/1/1", QDate()},
        {u"12345/1/1", QDate()},
        {u"2019/10-10", QDate()},
        {u"2019/13/1", QDate()},
        {u"2019/2/29", QDate()},
        {u"2019/0/1", QDate()},
        {u"2019/1/0", QDate()},
        {u"2019/001/1", QDate()},
        {u"2019/1/001", QDate()},
        {u"2019/1/1/", QDate()},
        {u"2019//1", QDate()},
        {u"/1/1", QDate()},
        {u"2019/1/", QDate()},
        {u"2019/1", QDate()},
        {u"2019,1,1", QDate()},
        {u" 2019/1/2 ", QDate(2019, 1, 2)},
        {u"\uFF12\uFF10\uFF11\uFF19/\uFF11/\uFF12", QDate(2019, 1, 2)},
        {u"2019\uFF0F1\uFF0F2", QDate(2019, 1, 2)},
        {u"2019/1/2 0:00", QDate(2019, 1, 2)},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const std::optional<double> read = vb::parseDateText(text);
        if (!c.day.isValid()) {
            EXPECT_FALSE(read.has_value()) << text.toStdString();
            // Skips the checks below, which would dereference an empty optional.
            continue;
        }
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(read.has_value()) << text.toStdString();
        EXPECT_DOUBLE_EQ(*read, vb::toDateSerial(c.day)) << text.toStdString();
    }
}

}  // namespace
