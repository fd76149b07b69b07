/*
 * Implements date arithmetic on day serials by splitting each serial into a whole day and a
 * rounded second of that day. Calendar work converts the day to a QDate and back, while
 * fixed-length intervals use one continuous count of seconds, and fromDaySeconds rebuilds the
 * serial in both cases. splitSerial is the shared gate that rejects dates outside the supported
 * years. The Variant overloads deal with Null and conversion, then call the double versions; the
 * current date and time come from Clock.
 */
#include "runtime/vb/DateFunctions.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

#include "runtime/vb/Clock.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace vb {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// The distance between Qt's Julian day numbers and serials, so converting a day is one addition or
// subtraction: 1900-01-01 is serial 2.
const int64_t kJulianDayOfSerialZero = QDate(1899, 12, 30).toJulianDay();

[[noreturn]] void invalidCall() { throw Error(err::kInvalidCall); }

void checkYear(int year) {
    if (year < 100 || year > 9999) invalidCall();
}

// A serial as whole days and seconds after that day's midnight.
struct DaySeconds {
    int64_t day = 0;
    int64_t seconds = 0;
};

// Every reading of a serial goes through this split, so all functions agree on which second, and
// therefore which day, it means.
DaySeconds toDaySeconds(double serial) {
    if (!std::isfinite(serial)) invalidCall();
    DaySeconds result;
    result.day = static_cast<int64_t>(std::trunc(serial));
    // The fraction counts forward from midnight on both sides of day 0, so its sign is discarded:
    // -1.25 gives day -1 and 21600 seconds.
    result.seconds = std::llround(std::fabs(serial - static_cast<double>(result.day)) * kSecondsPerDay);
    // Rounding can reach a full day: 1.999999 gives 86400 seconds and must become day 2 at
    // midnight. Adding 1 is right for negative days too, since the time runs forward within them.
    if (result.seconds >= kSecondsPerDay) {
        result.seconds -= kSecondsPerDay;
        result.day += 1;
    }
    return result;
}

// Undoes toDaySeconds. On a negative day the fraction is subtracted, so day -1 at 21600 seconds is
// -1.25; adding it would give -0.75, which reads as 18:00 on day 0.
double fromDaySeconds(int64_t day, int64_t seconds) {
    const double fraction = static_cast<double>(seconds) / kSecondsPerDay;
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

// Seconds on one continuous line, so that time arithmetic works across day 0.
int64_t toLinearSeconds(double serial) {
    const DaySeconds ds = toDaySeconds(serial);
    // Unlike serials, this count grows steadily with time: -1.25 becomes -86400 + 21600 = -64800.
    return ds.day * kSecondsPerDay + ds.seconds;
}

double fromLinearSeconds(int64_t total) {
    int64_t day = total / kSecondsPerDay;
    int64_t seconds = total % kSecondsPerDay;
    // Division truncates toward zero, so a negative remainder borrows a day to bring the seconds
    // into 0 to 86399: -64800 becomes day -1 and 21600 seconds.
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        day -= 1;
    }
    return fromDaySeconds(day, seconds);
}

QDate dateOfDay(int64_t day) { return QDate::fromJulianDay(kJulianDayOfSerialZero + day); }

int64_t dayOfDate(const QDate& date) { return date.toJulianDay() - kJulianDayOfSerialZero; }

// Takes the day from the rounded split, not from the bare whole part, so a time that rounds up to
// midnight counts as the next day here as in splitSerial.
int64_t dayPart(double serial) { return toDaySeconds(serial).day; }

// Month arithmetic that keeps the day where it can and otherwise takes the month's last day.
double addMonths(double serial, int64_t months) {
    const DaySeconds ds = toDaySeconds(serial);
    const QDate date = dateOfDay(ds.day);
    // Months are numbered from year 0 with January as 0, so adding months is plain addition and
    // the year carries by itself.
    const int64_t monthIndex = int64_t(date.year()) * 12 + (date.month() - 1) + months;
    // Rounds down for negative indexes as well, which keeps the month in 1 to 12: index -1 is year
    // -1, month 12.
    const int64_t year = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    // Checked while the year is still 64 bits wide, before the cast to int could change its value.
    if (year < 100 || year > 9999) invalidCall();
    const QDate first(static_cast<int>(year), month, 1);
    // 31 January plus one month becomes 28 or 29 February. The time of day is carried over
    // unchanged.
    const QDate moved(first.year(), month, std::min(date.day(), first.daysInMonth()));
    return fromDaySeconds(dayOfDate(moved), ds.seconds);
}

int normaliseFirstDay(int firstDayOfWeek) {
    if (firstDayOfWeek == vbUseSystemDayOfWeek) return vbSunday;
    if (firstDayOfWeek < vbSunday || firstDayOfWeek > vbSaturday) invalidCall();
    return firstDayOfWeek;
}

int weekdayOfDay(int64_t day, int firstDayOfWeek) {
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 before the 1 is added.
    const int sundayBased = dateOfDay(day).dayOfWeek() % 7 + 1;  // Sunday 1 … Saturday 7
    // Adding 7 keeps the difference from going negative. With Monday first, Sunday is (1 - 2 + 7)
    // % 7 + 1 = 7.
    return (sundayBased - normaliseFirstDay(firstDayOfWeek) + 7) % 7 + 1;
}

int64_t weekStart(int64_t day, int firstDayOfWeek) { return day - (weekdayOfDay(day, firstDayOfWeek) - 1); }

// Finds the day on which week 1 of the year starts, which may lie in the previous December.
int64_t firstWeekStart(int year, int firstDayOfWeek, int firstWeekOfYear) {
    const int64_t jan1 = dayOfDate(QDate(year, 1, 1));
    const int64_t start = weekStart(jan1, firstDayOfWeek);
    // How many days of the week holding 1 January belong to the new year. With weeks from Monday
    // and 1 January on a Thursday there are 4, enough for vbFirstFourDays but not for
    // vbFirstFullWeek.
    const int64_t daysInYear = 7 - (jan1 - start);
    switch (firstWeekOfYear) {
        case vbUseSystem:
        case vbFirstJan1:
            return start;
        case vbFirstFourDays:
            return daysInYear >= 4 ? start : start + 7;
        case vbFirstFullWeek:
            return daysInYear == 7 ? start : start + 7;
        default:
            invalidCall();
    }
}

int weekOfYear(int64_t day, int firstDayOfWeek, int firstWeekOfYear) {
    int year = dateOfDay(day).year();
    int64_t first = firstWeekStart(year, firstDayOfWeek, firstWeekOfYear);
    // Days before week 1 of their own year continue the numbering of the previous year, giving
    // week 52 or 53.
    if (day < first) first = firstWeekStart(year - 1, firstDayOfWeek, firstWeekOfYear);
    return static_cast<int>((weekStart(day, firstDayOfWeek) - first) / 7) + 1;
}

// The calendar date of a serial, checked to lie in the years 100 to 9999.
QDate checkedDate(double serial) {
    const DateTimeParts p = splitSerial(serial);
    return QDate(p.year, p.month, p.day);
}

double serialOfDate(const QDate& date) {
    return serialFromParts({date.year(), date.month(), date.day(), 0, 0, 0});
}

int64_t monthNumber(double serial) {
    const QDate date = checkedDate(serial);
    return int64_t(date.year()) * 12 + date.month();
}

// Numbers quarters continuously across years, so a difference counts the boundaries crossed: March
// 2024 is 8096 and April 2024 is 8097.
int64_t quarterNumber(double serial) {
    const QDate date = checkedDate(serial);
    return int64_t(date.year()) * 4 + (date.month() - 1) / 3;
}

// Rounds toward minus infinity for a positive unit, so units on both sides of zero have equal
// length: floorDiv(-1, 12) is -1, where plain division gives 0.
int64_t floorDiv(int64_t value, int64_t unit) {
    int64_t q = value / unit;
    if (value % unit != 0 && value < 0) q -= 1;
    return q;
}

}  // namespace

// Also serves as the range check for callers that ignore the parts: it throws error 5 for a serial
// that is not finite or whose year is not 100 to 9999.
DateTimeParts splitSerial(double serial) {
    const DaySeconds ds = toDaySeconds(serial);
    const QDate date = dateOfDay(ds.day);
    if (!date.isValid()) invalidCall();
    checkYear(date.year());
    DateTimeParts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.hour = static_cast<int>(ds.seconds / 3600);
    parts.minute = static_cast<int>(ds.seconds / 60 % 60);
    parts.second = static_cast<int>(ds.seconds % 60);
    return parts;
}

double serialFromParts(const DateTimeParts& parts) {
    checkYear(parts.year);
    const QDate date(parts.year, parts.month, parts.day);
    if (!date.isValid() || parts.hour < 0 || parts.hour > 23 || parts.minute < 0 || parts.minute > 59 ||
        parts.second < 0 || parts.second > 59) {
        invalidCall();
    }
    return fromDaySeconds(dayOfDate(date), parts.hour * 3600 + parts.minute * 60 + parts.second);
}

double DateSerial(int year, int month, int day) {
    if (year >= 0 && year <= 29) year += 2000;
    if (year >= 30 && year <= 99) year += 1900;
    // Month 0 of 2024 has index 2024 × 12 - 1, which rolls back to December 2023.
    const int64_t monthIndex = int64_t(year) * 12 + (int64_t(month) - 1);
    const int64_t rolledYear = floorDiv(monthIndex, 12);
    const int rolledMonth = static_cast<int>(monthIndex - rolledYear * 12) + 1;
    if (rolledYear < 100 || rolledYear > 9999) invalidCall();
    // Days are added to the first of the month as a plain count, so day 0 and day 32 need no
    // special case.
    const int64_t result =
        dayOfDate(QDate(static_cast<int>(rolledYear), rolledMonth, 1)) + (int64_t(day) - 1);
    // The day can still push a valid month out of range, as day 32 of December 9999 does.
    checkYear(dateOfDay(result).year());
    return static_cast<double>(result);
}

double DateAdd(const QString& interval, double number, double date) {
    const QString unit = interval.toLower();
    // Beyond this no interval can stay within the years 100 to 9999, and the arithmetic below stays
    // far from overflowing.
    if (!(std::fabs(number) < 1e12)) invalidCall();
    const int64_t n = static_cast<int64_t>(std::trunc(number));
    double result = 0;
    if (unit == "yyyy") {
        result = addMonths(date, n * 12);
    } else if (unit == "q") {
        result = addMonths(date, n * 3);
    } else if (unit == "m") {
        result = addMonths(date, n);
    } else if (unit == "y" || unit == "d" || unit == "w") {
        result = fromLinearSeconds(toLinearSeconds(date) + n * kSecondsPerDay);
    } else if (unit == "ww") {
        result = fromLinearSeconds(toLinearSeconds(date) + n * 7 * kSecondsPerDay);
    } else if (unit == "h") {
        result = fromLinearSeconds(toLinearSeconds(date) + n * 3600);
    } else if (unit == "n") {
        result = fromLinearSeconds(toLinearSeconds(date) + n * 60);
    } else if (unit == "s") {
        result = fromLinearSeconds(toLinearSeconds(date) + n);
    } else {
        invalidCall();
    }
    splitSerial(result);  // range check
    return result;
}

int64_t DateDiff(const QString& interval, double date1, double date2, int firstDayOfWeek,
                 int firstWeekOfYear) {
    const QString unit = interval.toLower();
    // Both dates are checked before the interval is looked at, so the branches below work on
    // serials within range.
    splitSerial(date1);
    splitSerial(date2);
    if (unit == "yyyy") return checkedDate(date2).year() - checkedDate(date1).year();
    if (unit == "q") return quarterNumber(date2) - quarterNumber(date1);
    if (unit == "m") return monthNumber(date2) - monthNumber(date1);
    if (unit == "y" || unit == "d") return dayPart(date2) - dayPart(date1);
    // Counts full spans of seven days, whereas "ww" below counts how often a week start is passed.
    // From Saturday to the next day "w" gives 0 and, with weeks from Sunday, "ww" gives 1.
    if (unit == "w") return (dayPart(date2) - dayPart(date1)) / 7;
    if (unit == "ww") {
        return (weekStart(dayPart(date2), firstDayOfWeek) - weekStart(dayPart(date1), firstDayOfWeek)) / 7;
    }
    const int64_t s1 = toLinearSeconds(date1);
    const int64_t s2 = toLinearSeconds(date2);
    // Each side is rounded down to its own hour first, so 10:59 to 11:01 is 1 although only two
    // minutes pass.
    if (unit == "h") return floorDiv(s2, 3600) - floorDiv(s1, 3600);
    if (unit == "n") return floorDiv(s2, 60) - floorDiv(s1, 60);
    if (unit == "s") return s2 - s1;
    invalidCall();
}

int DatePart(const QString& interval, double date, int firstDayOfWeek, int firstWeekOfYear) {
    const QString unit = interval.toLower();
    const DateTimeParts p = splitSerial(date);
    if (unit == "yyyy") return p.year;
    if (unit == "q") return (p.month - 1) / 3 + 1;
    if (unit == "m") return p.month;
    if (unit == "y") return QDate(p.year, p.month, p.day).dayOfYear();
    if (unit == "d") return p.day;
    if (unit == "w") return Weekday(date, firstDayOfWeek);
    if (unit == "ww") return weekOfYear(dayPart(date), firstDayOfWeek, firstWeekOfYear);
    if (unit == "h") return p.hour;
    if (unit == "n") return p.minute;
    if (unit == "s") return p.second;
    invalidCall();
}

int Weekday(double date, int firstDayOfWeek) {
    splitSerial(date);
    return weekdayOfDay(dayPart(date), firstDayOfWeek);
}

int Year(double date) { return splitSerial(date).year; }
int Month(double date) { return splitSerial(date).month; }
int Day(double date) { return splitSerial(date).day; }
int Hour(double date) { return splitSerial(date).hour; }
int Minute(double date) { return splitSerial(date).minute; }
int Second(double date) { return splitSerial(date).second; }

double MonthEnd(double date) {
    const QDate d = checkedDate(date);
    return serialOfDate(QDate(d.year(), d.month(), d.daysInMonth()));
}

namespace {

double serialOf(const Variant& date) { return CDate(date).asDateSerial(); }

// A part of a date as an Integer, Null for Null.
template <class Part>
Variant partOf(const Variant& date, Part part) {
    // Null is answered before CDate or the part function runs, so a Null date gives Null even with
    // an unknown interval.
    if (date.isNull()) return Variant::null();
    // The parts fit 16 bits, the largest being the year 9999.
    return Variant(static_cast<int16_t>(part(serialOf(date))));
}

}  // namespace

Variant DateAdd(const QString& interval, double number, const Variant& date) {
    if (date.isNull()) return Variant::null();
    return Variant::date(DateAdd(interval, number, serialOf(date)));
}

Variant DateDiff(const QString& interval, const Variant& date1, const Variant& date2, int firstDayOfWeek,
                 int firstWeekOfYear) {
    if (date1.isNull() || date2.isNull()) return Variant::null();
    return Variant(DateDiff(interval, serialOf(date1), serialOf(date2), firstDayOfWeek, firstWeekOfYear));
}

Variant DatePart(const QString& interval, const Variant& date, int firstDayOfWeek, int firstWeekOfYear) {
    return partOf(date, [&](double d) { return DatePart(interval, d, firstDayOfWeek, firstWeekOfYear); });
}

Variant Weekday(const Variant& date, int firstDayOfWeek) {
    return partOf(date, [&](double d) { return Weekday(d, firstDayOfWeek); });
}

Variant Year(const Variant& date) {
    return partOf(date, [](double d) { return Year(d); });
}
Variant Month(const Variant& date) {
    return partOf(date, [](double d) { return Month(d); });
}
Variant Day(const Variant& date) {
    return partOf(date, [](double d) { return Day(d); });
}
Variant Hour(const Variant& date) {
    return partOf(date, [](double d) { return Hour(d); });
}
Variant Minute(const Variant& date) {
    return partOf(date, [](double d) { return Minute(d); });
}
Variant Second(const Variant& date) {
    return partOf(date, [](double d) { return Second(d); });
}

double Now() {
    // Clock is read once, so date and time belong to the same moment even around midnight.
    // Milliseconds are dropped, not rounded.
    const QDateTime now = Clock::now();
    const QTime t = now.time();
    return serialFromParts(
        {now.date().year(), now.date().month(), now.date().day(), t.hour(), t.minute(), t.second()});
}

double Today() { return serialOfDate(Clock::now().date()); }

double TimeOfDay() {
    const QTime t = Clock::now().time();
    // Day 0 makes the result a pure fraction of a day.
    return fromDaySeconds(0, t.hour() * 3600 + t.minute() * 60 + t.second());
}

}  // namespace vb
