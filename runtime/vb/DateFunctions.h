#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// Date values are day serials: 0 is 1899-12-30 00:00, the whole part
// counts days and the fraction is the time of day. Before day 0 the whole part still counts days
// (backwards) while the fraction keeps meaning the time after midnight, so -1.25 is 1899-12-29 06:00.
// Every function here throws vb::Error 5 for an argument it cannot take (an unknown interval, a
// result before the year 100 or after 9999).
namespace vb {

// First day of the week (0 = the system's, which is Sunday under Japanese settings).
enum VbDayOfWeek : int {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday = 2,
    vbTuesday = 3,
    vbWednesday = 4,
    vbThursday = 5,
    vbFriday = 6,
    vbSaturday = 7,
};

// Which week counts as the first of a year (0 = the system's, which is the week of 1 January).
enum VbFirstWeekOfYear : int {
    vbUseSystem = 0,
    vbFirstJan1 = 1,
    vbFirstFourDays = 2,
    vbFirstFullWeek = 3,
};

// A date serial taken apart; the time is rounded to the whole second.
struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

DateTimeParts splitSerial(double serial);
// The serial of an existing calendar date and time of day (no rolling over; see DateSerial for that).
// (Qt dates and serials convert both ways with toDateSerial and qDateFromSerial of Convert.h.)
double serialFromParts(const DateTimeParts& parts);

// Rolls months and days over, so date arithmetic never fails on a month end: month 13 is January of the next
// year, day 0 the last day of the previous month. A year from 0 to 29 means 2000-2029, from 30 to 99
// 1930-1999.
double DateSerial(int year, int month, int day);

// Intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case). Adding years, quarters or
// months keeps the day, moved back to the month's last day where the month is shorter; the number is
// taken without its fraction.
double DateAdd(const QString& interval, double number, double date);

// The number of interval boundaries crossed from date1 to date2 (negative when date2 is earlier).
int64_t DateDiff(const QString& interval, double date1, double date2, int firstDayOfWeek = vbSunday,
                 int firstWeekOfYear = vbFirstJan1);

int DatePart(const QString& interval, double date, int firstDayOfWeek = vbSunday,
             int firstWeekOfYear = vbFirstJan1);

// 1 for the first day of the week given (Sunday unless told otherwise), up to 7.
int Weekday(double date, int firstDayOfWeek = vbSunday);

int Year(double date);
int Month(double date);
int Day(double date);
int Hour(double date);
int Minute(double date);
int Second(double date);

// The last day of the date's month, without time of day.
double MonthEnd(double date);

// The same for Variants: Null gives Null, anything else goes through
// CDate (a date text or a number is accepted; other values raise its error 13). Results are Dates,
// Longs (DateDiff) and Integers (the parts).
Variant DateAdd(const QString& interval, double number, const Variant& date);
Variant DateDiff(const QString& interval, const Variant& date1, const Variant& date2,
                 int firstDayOfWeek = vbSunday, int firstWeekOfYear = vbFirstJan1);
Variant DatePart(const QString& interval, const Variant& date, int firstDayOfWeek = vbSunday,
                 int firstWeekOfYear = vbFirstJan1);
Variant Weekday(const Variant& date, int firstDayOfWeek = vbSunday);
Variant Year(const Variant& date);
Variant Month(const Variant& date);
Variant Day(const Variant& date);
Variant Hour(const Variant& date);
Variant Minute(const Variant& date);
Variant Second(const Variant& date);

// The current moment, today's date and the time of day, all read from vb::Clock.
double Now();
double Today();
double TimeOfDay();

}  // namespace vb
