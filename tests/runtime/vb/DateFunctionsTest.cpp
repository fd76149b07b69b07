/*
 * Checks date functions that work on serials, doubles whose whole part counts days from 1899-12-30
 * and whose fraction is the time of day. The helper serial() builds inputs from calendar parts and
 * text() turns results back into readable dates, so the tables can be checked against a calendar.
 * The clock tests replace the current time that Now, Today and TimeOfDay read, and a fixture
 * restores it afterwards. The last test covers the calls that take Variants, where Null passes
 * through and texts are read as dates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/vb/Clock.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Printers.h"

namespace {

// The time parts default to midnight, so a call with a date alone gives a whole number, such as
// 45292 for 2024-01-01.
double serial(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return vb::serialFromParts({y, m, d, h, n, s});
}

// Shows whole seconds, so tiny floating-point differences between serials don't fail a comparison.
QString text(double serialValue) {
    return vb::qDateTimeFromSerial(serialValue).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TEST(DateSerialNumbers, DayZeroAndTheOddRuleBeforeIt) {
    EXPECT_EQ(serial(1899, 12, 30), 0);
    EXPECT_EQ(serial(1900, 1, 1), 2);
    EXPECT_EQ(serial(2024, 1, 1), 45292);
    // Before day zero the fraction still counts forward from midnight: -1.25 is day -1 plus a
    // quarter of a day, 6:00 on 29 December.
    EXPECT_DOUBLE_EQ(serial(1899, 12, 29, 6), -1.25);
    EXPECT_EQ(text(-1.25), "1899-12-29 06:00:00");
    EXPECT_EQ(text(0.5), "1899-12-30 12:00:00");
    // Less than a millisecond short of midnight rounds up, and the carry has to reach the date as
    // well as the time.
    EXPECT_EQ(text(45292.999999999), "2024-01-02 00:00:00");
}

struct DateSerialCase {
    int year, month, day;
    const char* expected;
};

TEST(DateSerialNumbers, MonthsAndDaysRollOver) {
    // Month 0 is December of the year before and day 0 the last day of the month before. Both may
    // apply at once: month 25 of 2024 is January 2026, and its day 0 is 2025-12-31. A two-digit
    // year is expanded before the months roll, so 99 with month 13 gives 2000-01-01.
    const DateSerialCase cases[] = {
        {2024, 13, 1, "2025-01-01"}, {2024, 0, 1, "2023-12-01"},  {2024, -1, 1, "2023-11-01"},
        {2024, 3, 0, "2024-02-29"},  {2023, 3, 0, "2023-02-28"},  {2024, 1, 32, "2024-02-01"},
        {2024, 1, -1, "2023-12-30"}, {2024, 25, 0, "2025-12-31"}, {24, 5, 1, "2024-05-01"},
        {29, 1, 1, "2029-01-01"},    {30, 1, 1, "1930-01-01"},    {99, 13, 1, "2000-01-01"},
        {2024, 2, 29, "2024-02-29"}, {2023, 2, 29, "2023-03-01"},
    };
    for (const DateSerialCase& c : cases) {
        EXPECT_EQ(vb::qDateFromSerial(vb::DateSerial(c.year, c.month, c.day)).toString(Qt::ISODate),
                  c.expected)
            << c.year << "/" << c.month << "/" << c.day;
    }
}

TEST(DateSerialNumbers, OutOfRangeIsInvalidCall) {
    EXPECT_THROW(vb::DateSerial(10000, 1, 1), vb::Error);
    // The year is valid by itself, but month 13 rolls into the year 10000.
    EXPECT_THROW(vb::DateSerial(9999, 13, 1), vb::Error);
    try {
        // Day 0 rolls back to 31 December of the year 99, just below the first allowed year 100,
        // and has to raise error 5.
        vb::DateSerial(100, 1, 0);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
}

struct DateAddCase {
    const char* interval;
    double number;
    double start;
    const char* expected;
};

TEST(DateAddTest, IntervalsAndMonthEnds) {
    // Adding months keeps the day and cuts it to the length of the target month: 31 January plus
    // one gives 29 February, but 30 April plus two stays on the 30th. "y" and "w" add days just as
    // "d" does, and a fractional count is cut, so 1.9 days adds 1. The last rows cross day zero:
    // 0.25 less one day is 6:00 on the 29th, serial -1.25, where plain subtraction would give
    // -0.75.
    const DateAddCase cases[] = {
        {"m", 1, serial(2024, 1, 31), "2024-02-29 00:00:00"},
        {"m", 1, serial(2023, 1, 31), "2023-02-28 00:00:00"},
        {"m", -1, serial(2024, 3, 31), "2024-02-29 00:00:00"},
        {"m", 11, serial(2024, 4, 1), "2025-03-01 00:00:00"},
        {"m", 1, serial(2024, 12, 15, 10, 30), "2025-01-15 10:30:00"},
        {"M", 2, serial(2024, 4, 30), "2024-06-30 00:00:00"},
        {"yyyy", 1, serial(2024, 2, 29), "2025-02-28 00:00:00"},
        {"q", 1, serial(2024, 11, 30), "2025-02-28 00:00:00"},
        {"d", 1, serial(2024, 2, 28), "2024-02-29 00:00:00"},
        {"y", -1, serial(2024, 3, 1), "2024-02-29 00:00:00"},
        {"w", 3, serial(2024, 12, 30), "2025-01-02 00:00:00"},
        {"ww", 2, serial(2024, 1, 1), "2024-01-15 00:00:00"},
        {"h", 5, serial(2024, 1, 1, 22), "2024-01-02 03:00:00"},
        {"n", -30, serial(2024, 1, 1, 0, 10), "2023-12-31 23:40:00"},
        {"s", 59, serial(2024, 1, 1, 0, 0, 30), "2024-01-01 00:01:29"},
        {"d", 1.9, serial(2024, 1, 1), "2024-01-02 00:00:00"},
        {"h", 1, -1.75, "1899-12-29 19:00:00"},
        {"h", 1, -0.75, "1899-12-30 19:00:00"},
        {"d", -1, 0.25, "1899-12-29 06:00:00"},
    };
    for (const DateAddCase& c : cases) {
        EXPECT_EQ(text(vb::DateAdd(c.interval, c.number, c.start)), c.expected)
            << c.interval << " " << c.number;
    }
    EXPECT_THROW(vb::DateAdd("x", 1, 0), vb::Error);
    EXPECT_THROW(vb::DateAdd("s", 1e18, 0), vb::Error);
    // NaN makes every ordered comparison false, so a check that only asks whether a value is too
    // large or too small would let it through.
    EXPECT_THROW(vb::DateAdd("d", std::nan(""), 0), vb::Error);
    EXPECT_THROW(vb::DateAdd("yyyy", 1, serial(9999, 6, 1)), vb::Error);
}

struct DateDiffCase {
    const char* interval;
    double from;
    double to;
    int64_t expected;
};

TEST(DateDiffTest, BoundariesCrossed) {
    // Counts boundaries crossed, not time elapsed: 23:00 to 1:00 the next day is one day, and 31
    // December to 1 January one year. "w" differs, counting full spans of seven days cut toward
    // zero, so 13 days give 1 or -1. "ww" counts the starts of weeks, so Saturday to Sunday is 1.
    const DateDiffCase cases[] = {
        {"yyyy", serial(2023, 12, 31), serial(2024, 1, 1), 1},
        {"q", serial(2024, 3, 31), serial(2024, 4, 1), 1},
        {"m", serial(2024, 1, 31), serial(2024, 2, 1), 1},
        {"m", serial(2024, 4, 1), serial(2023, 4, 30), -12},
        {"d", serial(2024, 1, 1, 23), serial(2024, 1, 2, 1), 1},
        {"y", serial(2024, 1, 1), serial(2024, 12, 31), 365},
        {"w", serial(2024, 1, 1), serial(2024, 1, 14), 1},
        {"w", serial(2024, 1, 14), serial(2024, 1, 1), -1},
        {"ww", serial(2024, 1, 6), serial(2024, 1, 7), 1},  // Saturday to Sunday
        {"ww", serial(2024, 1, 7), serial(2024, 1, 13), 0},
        {"h", serial(2024, 1, 1, 10, 59), serial(2024, 1, 1, 11, 1), 1},
        {"n", serial(2024, 1, 1, 10, 59, 59), serial(2024, 1, 1, 11, 0, 0), 1},
        {"s", serial(2024, 1, 1), serial(2024, 1, 2), 86400},
    };
    for (const DateDiffCase& c : cases) {
        EXPECT_EQ(vb::DateDiff(c.interval, c.from, c.to), c.expected) << c.interval;
    }
    // From Sunday to Monday crosses a week start only because weeks begin on Monday here; with the
    // default Sunday the result would be 0.
    EXPECT_EQ(vb::DateDiff("ww", serial(2024, 1, 7), serial(2024, 1, 8), vb::vbMonday), 1);
}

TEST(DatePartTest, PartsAndWeeks) {
    const double d = serial(2024, 8, 15, 13, 45, 30);  // a Thursday
    EXPECT_EQ(vb::DatePart("yyyy", d), 2024);
    EXPECT_EQ(vb::DatePart("q", d), 3);
    EXPECT_EQ(vb::DatePart("m", d), 8);
    // The first seven months of a leap year have 213 days, and 15 more make 228.
    EXPECT_EQ(vb::DatePart("y", d), 228);
    EXPECT_EQ(vb::DatePart("d", d), 15);
    EXPECT_EQ(vb::DatePart("w", d), 5);
    EXPECT_EQ(vb::DatePart("h", d), 13);
    EXPECT_EQ(vb::DatePart("n", d), 45);
    EXPECT_EQ(vb::DatePart("s", d), 30);
    // By default the week that holds 1 January is week 1 and weeks start on Sunday, so the 7th
    // opens week 2.
    EXPECT_EQ(vb::DatePart("ww", serial(2024, 1, 6)), 1);
    EXPECT_EQ(vb::DatePart("ww", serial(2024, 1, 7)), 2);
    // 1 January 2021 is a Friday, so its Monday-based week has three days in the new year. That is
    // short of four, and the week counts as the 53rd of 2020.
    EXPECT_EQ(vb::DatePart("ww", serial(2021, 1, 1), vb::vbMonday, vb::vbFirstFourDays), 53);
    EXPECT_EQ(vb::DatePart("ww", serial(2021, 1, 4), vb::vbMonday, vb::vbFirstFourDays), 1);
    EXPECT_EQ(vb::DatePart("ww", serial(2024, 1, 7), vb::vbSunday, vb::vbFirstFullWeek), 1);
}

struct WeekdayCase {
    double date;
    int firstDay;
    int expected;
};

TEST(WeekdayTest, SundayIsOneByDefault) {
    // Days are numbered from the given first day, so the same Sunday is 1 from Sunday and 7 from
    // Monday. Day zero is a Saturday and -1 a Friday; a plain remainder in C++ can be negative for
    // serials below zero and would break the last of these.
    const WeekdayCase cases[] = {
        {serial(2024, 5, 5), vb::vbSunday, 1},
        {serial(2024, 5, 11), vb::vbSunday, 7},
        {serial(2024, 5, 6), vb::vbSunday, 2},
        {serial(2024, 5, 6), vb::vbMonday, 1},
        {serial(2024, 5, 5), vb::vbMonday, 7},
        {serial(2024, 5, 5), vb::vbUseSystemDayOfWeek, 1},
        {0, vb::vbSunday, 7},
        {-1, vb::vbSunday, 6},
        {serial(2024, 5, 8), vb::vbWednesday, 1},
    };
    for (const WeekdayCase& c : cases) EXPECT_EQ(vb::Weekday(c.date, c.firstDay), c.expected) << c.date;
    EXPECT_THROW(vb::Weekday(0, 8), vb::Error);
}

TEST(DatePieces, YearToSecondAndMonthEnd) {
    const double d = serial(2020, 2, 15, 23, 59, 58);
    EXPECT_EQ(vb::Year(d), 2020);
    EXPECT_EQ(vb::Month(d), 2);
    EXPECT_EQ(vb::Day(d), 15);
    EXPECT_EQ(vb::Hour(d), 23);
    EXPECT_EQ(vb::Minute(d), 59);
    EXPECT_EQ(vb::Second(d), 58);
    // The time of day is dropped: the input is at 23:59:58 and the result is midnight of the last
    // day.
    EXPECT_EQ(vb::MonthEnd(d), serial(2020, 2, 29));
    EXPECT_EQ(vb::MonthEnd(serial(2024, 1, 31)), serial(2024, 1, 31));
    EXPECT_EQ(vb::MonthEnd(serial(2024, 12, 15)), serial(2024, 12, 31));
}

// The fixed time is static state shared by the whole test program. TearDown also runs after a
// failed assertion, so a frozen clock can't leak into later tests.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { vb::Clock::reset(); }
};

TEST_F(ClockTest, FixedMomentFeedsNowTodayAndTime) {
    vb::Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(17, 30, 15)));
    EXPECT_TRUE(vb::Clock::isFixed());
    EXPECT_EQ(text(vb::Now()), "2024-03-31 17:30:15");
    EXPECT_EQ(vb::Today(), serial(2024, 3, 31));
    EXPECT_DOUBLE_EQ(vb::TimeOfDay(), (17 * 3600 + 30 * 60 + 15) / 86400.0);
    vb::Clock::reset();
    EXPECT_FALSE(vb::Clock::isFixed());
    // The lower bound allows two seconds in all (one here, one below) and the upper bound one, so
    // a fraction of a second lost in the serial doesn't fail the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = vb::qDateTimeFromSerial(vb::Now());
    EXPECT_GE(now, before.addSecs(-1));
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(1));
}

TEST(DateVariants, NullPassesThroughAndTextsAreRead) {
    using vb::Variant;
    EXPECT_TRUE(vb::Year(Variant::null()).isNull());
    EXPECT_TRUE(vb::DateAdd(u"m"_s, 1, Variant::null()).isNull());
    EXPECT_TRUE(vb::DateDiff(u"d"_s, Variant::null(), Variant(1.0)).isNull());
    EXPECT_TRUE(vb::Weekday(Variant::null()).isNull());
    // The expected values carry their types: int16_t for the parts of a date, a plain int for the
    // count from DateDiff.
    EXPECT_TRUE(vb::Year(Variant(u"2024/05/07"_s)).identical(Variant(int16_t{2024})));
    EXPECT_TRUE(vb::Month(Variant::date(QDate(2024, 5, 7))).identical(Variant(int16_t{5})));
    EXPECT_TRUE(vb::Day(Variant(45292.0)).identical(Variant(int16_t{1})));
    EXPECT_TRUE(vb::DatePart(u"q"_s, Variant(u"2024/11/30"_s)).identical(Variant(int16_t{4})));
    EXPECT_TRUE(vb::Weekday(Variant(u"2024/05/05"_s)).identical(Variant(int16_t{1})));
    EXPECT_TRUE(
        vb::DateDiff(u"m"_s, Variant(u"2024/01/31"_s), Variant(u"2024/03/01"_s)).identical(Variant(2)));
    const Variant added = vb::DateAdd(u"m"_s, 1, Variant(u"2024/01/31"_s));
    // The result is a Date even though the starting day came in as text.
    EXPECT_TRUE(added.isDate());
    EXPECT_EQ(vb::qDateFromSerial(added.asDateSerial()), QDate(2024, 2, 29));
    // Unreadable text raises 13, whereas Null is handed on as Null.
    EXPECT_EQ(VB_ERROR_OF(vb::Year(Variant(u"abc"_s))), 13);
}

}  // namespace
