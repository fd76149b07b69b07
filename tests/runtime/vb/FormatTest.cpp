/*
 * Pins down the formatting functions through tables of value, pattern and expected text. Numbers,
 * texts and day serials are first tested through their own functions, then through Format, which
 * takes a Variant and chooses the treatment from its subtype and the pattern. Patterns and
 * expected texts are held as UTF-8 and turned into QString in the loops, since many contain
 * Japanese characters.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"
#include "runtime/vb/Printers.h"

namespace {

struct NumberCase {
    double value;
    const char* pattern;
    const char* expected;
};

// Halves round away from zero on the decimal digits: 2.5 gives 3, -2.5 gives -3, and 2.675 gives
// 2.68 although the stored double lies slightly below it. A value that rounds to zero loses its
// sign, so -0.4 prints 0 while -0.005 with two decimals prints -0.01.
TEST(FormatNumber, PatternsOfTheScreensAndReports) {
    // A 0 placeholder forces a digit and a # does not: 0.25 under ###,###,###.## is .25, and 1234
    // under the same pattern drops the point as well. Digits beyond the placeholders go in front
    // of the first one, so 123456789 under 000-0000 is 12345-6789. A comma at the end divides by a
    // thousand: 1234567 becomes 1234.567 and prints 1,235. An empty negative section falls back to
    // the first section with a minus sign.
    const NumberCase cases[] = {
        // amount formats
        {1234567, "###,###,##0", "1,234,567"},
        {0, "###,###,##0", "0"},
        {-1234567, "###,###,##0", "-1,234,567"},
        {1234.5, "###,###,##0", "1,235"},
        {-1234.5, "###,###,##0", "-1,235"},
        {1234.565, "###,###,##0.00", "1,234.57"},
        {0, "###,###,##0.00", "0.00"},
        {-0.005, "###,###,##0.00", "-0.01"},
        {0, "###,###,###", ""},
        {1234567, "###,###,###", "1,234,567"},
        {0, "###,###,###.##", ""},
        {1234.5, "###,###,###.##", "1,234.5"},
        {1234, "###,###,###.##", "1,234"},
        {0.25, "###,###,###.##", ".25"},
        {1234567, "#,###,##0", "1,234,567"},
        {12, "#,###,##0", "12"},
        {0, "#,###,###", ""},
        {123456789012.0, "#,###,###,##0", "123,456,789,012"},
        {-5, "#,###,###,##0", "-5"},
        {2.5, "#,###,###0", "3"},
        {-2.5, "#,###,###0", "-3"},
        {0.4, "#,###,###0", "0"},
        {-0.4, "#,###,###0", "0"},
        {1234.5, "#,##0", "1,235"},
        {1234, "###,##0", "1,234"},
        {1234.567, "#,###,##0.00", "1,234.57"},
        {2.675, "#,###,##0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        // the yen sign (the backslash shown as ¥ by the fonts) escaped in front of the digits
        {1234, "\\\\#,###,##0", "\\1,234"},
        {-1234, "\\\\#,###,##0", "-\\1,234"},
        {0, "\\\\#,###,##0", "\\0"},
        // whole numbers and codes
        {12.9, "#0", "13"},
        {0, "#0", "0"},
        {7, "0000", "0007"},
        {12345, "0000", "12345"},
        {101, "000", "101"},
        {5, "00", "05"},
        {123, "0000000", "0000123"},
        {12345, "00000000", "00012345"},
        {987654321, "0000000000", "0987654321"},
        {150000, "000000000000", "000000150000"},
        {3, "000000", "000003"},
        {1234567, "000-0000", "123-4567"},
        {123456789, "000-0000", "12345-6789"},
        {0, "#######", ""},
        {1234567, "#######", "1234567"},
        {42, "######0", "42"},
        {0, "######0", "0"},
        {8, "######0.00", "8.00"},
        {2, "##年", "2年"},
        {12, "##年", "12年"},
        // percentages
        {0.75, "0.00%", "75.00%"},
        {0.12345, "0.00%", "12.35%"},
        {0.5, "0%", "50%"},
        // sections and scaling
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {-5, "0;;\"zero\"", "-5"},
        {1234567, "#,##0,", "1,235"},
        // no whole-part placeholder: the whole digits stand before the point
        {12.5, ".00", "12.50"},
        // literals
        {5, "\"No.\"000", "No.005"},
    };
    // Value and pattern are added to the failure message because the rows share one assertion.
    for (const NumberCase& c : cases) {
        EXPECT_EQ(vb::formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
    }
}

TEST(FormatNumber, CurrencyDigitsAreExact) {
    // 1234.5650 and 0.0050 as ten-thousandths: no binary rounding in between.
    using vb::Currency;
    EXPECT_EQ(vb::formatNumber(Currency::fromRaw(12345650), "#,###,##0.00"), "1,234.57");
    EXPECT_EQ(vb::formatNumber(Currency::fromRaw(-50), "0.00"), "-0.01");
    // The raw value stands for 92233720368547.7580, so the fraction rounds the last whole digit up
    // from 7 to 8.
    EXPECT_EQ(vb::formatNumber(Currency::fromRaw(922337203685477580LL), "#,##0"), "92,233,720,368,548");
    // The lowest raw value has no positive counterpart in 64 bits, so a formatter that simply
    // negates it would overflow before writing a digit.
    EXPECT_EQ(vb::formatNumber(Currency::fromRaw(INT64_MIN), "0.0000"), "-922337203685477.5808");
    EXPECT_EQ(vb::formatNumber(Currency::fromRaw(15000), ""), "1.5");
}

// Whole numbers within the digits a Double (15) or a Single (7) keeps are shown digit for digit; longer
// ones are taken to those digits first, as every other number is.
TEST(FormatNumber, WholeNumbersKeepTheirDigitsUpToThePrecisionHeld) {
    // A Double keeps 15 digits, so the 16-digit 1234567890123456 becomes 1234567890123460, whereas
    // 1e15 loses nothing because its last digit is zero. A Single keeps 7, so 12345678 becomes
    // 12345680. The lowest Long is written as a subtraction because 2147483648 does not fit an
    // int.
    const struct {
        vb::Variant value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {vb::Variant(1.0), "0", "1"},
        {vb::Variant(-42.0), "#,##0", "-42"},
        {vb::Variant(1000000.0), "#,##0", "1,000,000"},
        {vb::Variant(999999999999999.0), "0", "999999999999999"},
        {vb::Variant(-999999999999999.0), "#,##0", "-999,999,999,999,999"},
        {vb::Variant(1e15), "0", "1000000000000000"},
        {vb::Variant(1234567890123456.0), "0", "1234567890123460"},
        {vb::Variant(4503599627370497.0), "#,##0", "4,503,599,627,370,500"},
        {vb::Variant(int32_t(-2147483647 - 1)), "0", "-2147483648"},
        {vb::Variant(1234567.0f), "0", "1234567"},
        {vb::Variant(-9999999.0f), "0", "-9999999"},
        {vb::Variant(12345678.0f), "0", "12345680"},
        {vb::Variant(100.5), "0", "101"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << vb::CStr(c.value).toStdString() << " with " << c.pattern;
}

struct StringCase {
    const char* text;
    const char* pattern;
    const char* expected;
};

// A number or date pattern applies when the text can be read that way; otherwise the text comes
// back unchanged, as with abc, 1.2.3 and 2024/13/07, which has no thirteenth month. Group commas,
// outer blanks and a leading backslash are accepted in a number, so -\\1,234 is read as -1234.
TEST(FormatString, TextsAreReadAsTheScreensShowThem) {
    // Character placeholders fill from the right unless the pattern starts with an exclamation
    // mark: 12345 gives 1-2345 under &&&-&&&&, but 123－45 with the mark. An unfilled @ leaves a
    // blank, an unfilled & leaves nothing, and surplus characters are kept.
    const StringCase cases[] = {
        // postal code: filled from the left, full-width minus between
        {"1234567", "!&&&－&&&&", "123－4567"},
        {"12345", "!&&&－&&&&", "123－45"},
        {"12", "!&&&－&&&&", "12－"},
        {"", "!&&&－&&&&", "－"},
        {"123456789", "!&&&－&&&&", "123－456789"},
        // right-aligned codes in list boxes
        {"12", "@@@@@", "   12"},
        {"123456", "@@@@@", "123456"},
        {"7", "@@@@", "   7"},
        {"abc", "@", "abc"},
        {"", "@", " "},
        {"12345", "&&&-&&&&", "1-2345"},
        {"abc", ">", "ABC"},
        {"ABC", "<@@@@", " abc"},
        // number patterns on texts
        {"1234567", "#,###,##0", "1,234,567"},
        {"1,234", "#,###,##0", "1,234"},
        {"-1234", "#,###,##0", "-1,234"},
        {"\\1,234", "#,###,##0", "1,234"},
        {"-\\1,234", "\\\\#,###,##0", "-\\1,234"},
        {"1234.5", "#,###,##0.00", "1,234.50"},
        {" 12 ", "0000", "0012"},
        {"101", "0000", "0101"},
        {"", "#,###,##0", ""},
        {"-", "#,###,##0", "-"},
        {"abc", "0000", "abc"},
        {"1.2.3", "#0", "1.2.3"},
        {"1234567", "000-0000", "123-4567"},
        {"0", "#,###,###", ""},
        {"******", "#,###,###", "******"},
        // dates given as text
        {"2024/05/17", "yyyy/mm/01", "2024/05/01"},
        {"2024/5/7", "yyyy/mm/dd", "2024/05/07"},
        {"2024/13/07", "yyyy/mm/dd", "2024/13/07"},
    };
    for (const StringCase& c : cases) {
        EXPECT_EQ(vb::formatString(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.expected))
            << c.text << " with " << c.pattern;
    }
}

struct DateCase {
    int year, month, day, hour, minute, second;
    const char* pattern;
    const char* expected;
};

// The meaning of m depends on its place: after an hour it is the minute, so 9:05:03 under hh:mm
// gives 09:05, and elsewhere it is the month. Digits in a date pattern are literals, so yyyy/mm/01
// turns 17 May into the first of the month. AM/PM switches h to the 12-hour clock, making 21:05
// into 9:05 PM.
TEST(FormatDate, PatternsOfTheScreensAndReports) {
    // Eras change on a given day, not at New Year: 30 April 2019 is still year 31 of the old era
    // and 1 May is year 1 of the next. Era years count from 1, so 2024 is 2024 - 2018 = 6. One g
    // gives the Latin letter, two the short name and three the full name, while ee pads the year
    // to two digits.
    const DateCase cases[] = {
        {2024, 5, 7, 0, 0, 0, "yyyy/mm/dd", "2024/05/07"},
        {2024, 5, 7, 0, 0, 0, "yyyy/m/d", "2024/5/7"},
        {2024, 5, 7, 0, 0, 0, "yy/mm/dd", "24/05/07"},
        {2024, 5, 7, 0, 0, 0, "mm/dd/yyyy", "05/07/2024"},
        {2024, 5, 17, 0, 0, 0, "yyyy/mm/01", "2024/05/01"},
        {2024, 5, 7, 0, 0, 0, "yyyymmdd", "20240507"},
        {2024, 5, 7, 0, 0, 0, "mm", "05"},
        {2024, 5, 7, 0, 0, 0, "dd", "07"},
        {2024, 5, 7, 0, 0, 0, "YYYY/MM/DD", "2024/05/07"},
        {2024, 5, 7, 9, 5, 3, "hh:mm", "09:05"},
        {2024, 5, 7, 9, 5, 3, "h:mm:ss", "9:05:03"},
        {2024, 5, 7, 21, 5, 3, "hh:nn:ss", "21:05:03"},
        {2024, 5, 7, 21, 5, 3, "h:mm AM/PM", "9:05 PM"},
        {2024, 5, 7, 0, 0, 0, "ggge年m月d日", "令和6年5月7日"},
        {2019, 4, 30, 0, 0, 0, "ggge年m月d日", "平成31年4月30日"},
        {2019, 5, 1, 0, 0, 0, "ggge年", "令和1年"},
        {1989, 1, 7, 0, 0, 0, "ggge年", "昭和64年"},
        {1989, 1, 8, 0, 0, 0, "gge年", "平1年"},
        {1926, 12, 25, 0, 0, 0, "ggg", "昭和"},
        {1912, 7, 29, 0, 0, 0, "ggg e", "明治 45"},
        {2024, 5, 7, 0, 0, 0, "gee", "R06"},
        {2024, 5, 5, 0, 0, 0, "(aaa)", "(日)"},
        {2024, 5, 6, 0, 0, 0, "aaaa", "月曜日"},
        {2024, 5, 7, 0, 0, 0, "General Date", "2024/05/07"},
        {2024, 5, 7, 13, 5, 0, "General Date", "2024/05/07 13:05:00"},
        {2024, 5, 7, 9, 5, 0, "General Date", "2024/05/07 9:05:00"},
        {2024, 5, 7, 0, 0, 0, "Short Date", "2024/05/07"},
        {2024, 5, 7, 0, 0, 0, "Long Date", "2024年5月7日"},
        {2024, 5, 7, 0, 0, 0, "yyyy\"年\"", "2024年"},
        {2024, 5, 7, 0, 0, 0, "q", "2"},
    };
    for (const DateCase& c : cases) {
        // formatDate takes a day serial, so the parts are combined first; they must stay in the
        // order year to second.
        const double serial = vb::serialFromParts({c.year, c.month, c.day, c.hour, c.minute, c.second});
        EXPECT_EQ(vb::formatDate(serial, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.pattern;
    }
}

TEST(FormatDate, TimeOnlyAndZeroDate) {
    // General Date leaves out a zero day part, so serial 0.5 shows noon alone. With serial 0 both
    // parts are zero, and the date is shown.
    EXPECT_EQ(vb::formatDate(0.5, "General Date"), "12:00:00");
    EXPECT_EQ(vb::formatDate(0, "General Date"), "1899/12/30");
    EXPECT_EQ(vb::formatDate(0, "yyyy/mm/dd"), "1899/12/30");
}

TEST(FormatNumber, NumberWithDatePatternIsADaySerial) {
    // Day 0 is 1899/12/30, and 45000 days later is 2023/03/15.
    EXPECT_EQ(vb::formatNumber(45000, "yyyy/mm/dd"), "2023/03/15");
}

// An object whose default value is text, used to check that Format reads an object through that
// value.
class TextObject : public vb::Object {
public:
    explicit TextObject(QString text) : text_(std::move(text)) {}
    QString typeName() const override { return u"TextBox"_s; }
    vb::Variant defaultValue() const override { return text_; }

private:
    QString text_;
};

// The subtype decides how a value is read before the pattern applies: Empty counts as 0 under a
// number pattern, and True counts as -1 there but gives its name when no pattern is passed.
TEST(FormatVariant, EachSubtypeInItsOwnForm) {
    using vb::Variant;
    EXPECT_EQ(vb::Format(Variant::null(), "0000"), "");
    EXPECT_EQ(vb::Format(Variant(), "#,##0"), "0");
    EXPECT_EQ(vb::Format(Variant(), "#,###"), "");
    EXPECT_EQ(vb::Format(Variant(), "yyyy/mm/dd"), "");
    EXPECT_EQ(vb::Format(Variant(), "@@@"), "");
    EXPECT_EQ(vb::Format(Variant(int16_t{7}), "0000"), "0007");
    EXPECT_EQ(vb::Format(Variant(1234567), "#,###,##0"), "1,234,567");
    EXPECT_EQ(vb::Format(Variant(uint8_t{5}), "00"), "05");
    // Widened to a double, 0.1f is about 0.1000000015, which would show a 1 in the ninth decimal;
    // taking it to seven digits first removes that.
    EXPECT_EQ(vb::Format(Variant(0.1f), "0.000000000"), "0.100000000");
    // Raw -12345 is -1.2345, which rounds to -1, and the sign goes before the escaped backslash.
    EXPECT_EQ(vb::Format(Variant(vb::Currency::fromRaw(-12345)), "\\\\#,###,##0"), "-\\1");
    EXPECT_EQ(vb::Format(Variant(true), "0"), "-1");
    EXPECT_EQ(vb::Format(Variant(true)), "True");
    EXPECT_EQ(vb::Format(Variant(u"1234567"_s), "!&&&－&&&&"), "123－4567");
    EXPECT_EQ(vb::Format(Variant(u"-\\1,234"_s), "#,##0"), "-1,234");
    EXPECT_EQ(vb::Format(Variant::date(QDate(2024, 5, 7)), "yyyy/mm/dd"), "2024/05/07");
    EXPECT_EQ(vb::Format(Variant::date(QDateTime(QDate(2024, 5, 7), QTime(9, 5)))), "2024/05/07 9:05:00");
    EXPECT_EQ(vb::Format(Variant(2.5)), "2.5");
    // Compared with CStr instead of a fixed text, which ties formatting without a pattern to the
    // ordinary conversion.
    EXPECT_EQ(vb::Format(Variant(1e20)), vb::CStr(Variant(1e20)));
    // The default value is the text 101, which is then read as a number and padded to four digits.
    EXPECT_EQ(vb::Format(Variant(std::make_shared<TextObject>(u"101"_s)), "0000"), "0101");
    // An empty object pointer has no default value to read, hence error 91.
    EXPECT_EQ(VB_ERROR_OF(vb::Format(Variant(vb::ObjectPtr()), "0")), 91);
}

// Patterns of one length but of every kind, each read by its own kind.
TEST(FormatVariant, EachPatternReadByItsKind) {
    struct Case {
        vb::Variant value;
        const char* pattern;
        const char* expected;
    };
    // The value 5.0 gives 0005 as a number, is right-aligned as characters, and as a day serial
    // falls on 4 January 1900, so yyyy gives 1900.
    const Case cases[] = {
        {vb::Variant(5.0), "0000", "0005"},
        {vb::Variant(5.0), "@@@@", "   5"},
        {vb::Variant(5.0), "yyyy", "1900"},
        {vb::Variant(5.0), "#,##", "5"},
        {vb::Variant(u"12"_s), "0000", "0012"},
        {vb::Variant(u"ab"_s), ">>>>", "AB"},
        {vb::Variant(u"ab"_s), "0000", "ab"},
        {vb::Variant(), "0000", "0000"},
        {vb::Variant(), "@@@@", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), c.expected) << c.pattern;
}

TEST(FormatVariant, MonthNumberWithTwoDigits) {
    // Month gives the number 3, not a date, so 00 acts as a number pattern and pads it.
    EXPECT_EQ(vb::Format(vb::Variant(vb::Month(vb::serialFromParts({2024, 3, 9, 0, 0, 0}))), "00"), "03");
}

}  // namespace
