#include <sqlite3.h>

#include <QDate>

#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/IsoDate.h"
#include "runtime/jet/JetError.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

// Date functions over the stored ISO texts (any text CDate reads is taken too). A Null date gives
// Null; Now and Date read vb::Clock, so tests can pin them.
namespace jet {

namespace {

double serial(const FunctionArgs& a, int i) { return vb::CDate(a.dateOrValue(i)).asDateSerial(); }

int optionalInt(const FunctionArgs& a, int i, int otherwise) {
    return a.count() > i && !a[i].isNull() ? vb::CLng(a[i]) : otherwise;
}

vb::Variant year(const FunctionArgs& a) {
    return a.anyNull() ? vb::Variant::null() : vb::Variant(int16_t(vb::Year(serial(a, 0))));
}
vb::Variant month(const FunctionArgs& a) {
    return a.anyNull() ? vb::Variant::null() : vb::Variant(int16_t(vb::Month(serial(a, 0))));
}
vb::Variant day(const FunctionArgs& a) {
    return a.anyNull() ? vb::Variant::null() : vb::Variant(int16_t(vb::Day(serial(a, 0))));
}

// The day of a date as the date columns hold it, an ISO text "YYYY-MM-DD" of a valid day of the
// years 100 to 9999: its last two digits, which is the day the value runtime reads from that
// text. 0 for any other value.
int isoDayOfMonth(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) != 10) return 0;
    const unsigned char* p = sqlite3_value_text(v);
    if (p[4] != '-' || p[7] != '-') return 0;
    const int year = digitsAt(p, 4), month = digitsAt(p + 5, 2), dayOfMonth = digitsAt(p + 8, 2);
    if (year < 100 || month < 0 || dayOfMonth < 0 || !QDate::isValid(year, month, dayOfMonth)) return 0;
    return dayOfMonth;
}

// jet_day(date): a stored ISO date is read from its digits, without making a Variant and a date
// of it for every row; any other value (a Null, a date with a time, another form of text, a
// number) is read by the value runtime as Day reads it, errors included.
void dayFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (const int d = isoDayOfMonth(argv[0])) return sqlite3_result_int(context, d);
    callScalarFunction(context, day, argc, argv);
}

vb::Variant dateSerial(const FunctionArgs& a) {
    if (a.anyNull()) return vb::Variant::null();
    return vb::Variant::date(vb::DateSerial(vb::CInt(a[0]), vb::CInt(a[1]), vb::CInt(a[2])));
}

vb::Variant dateAdd(const FunctionArgs& a) {
    if (a[1].isNull() || a[2].isNull()) return vb::Variant::null();
    return vb::Variant::date(vb::DateAdd(vb::CStr(a[0]), vb::CDbl(a[1]), serial(a, 2)));
}

vb::Variant dateDiff(const FunctionArgs& a) {
    if (a[1].isNull() || a[2].isNull()) return vb::Variant::null();
    const int64_t n = vb::DateDiff(vb::CStr(a[0]), serial(a, 1), serial(a, 2),
                                   optionalInt(a, 3, vb::vbSunday), optionalInt(a, 4, vb::vbFirstJan1));
    return vb::Variant(n);
}

vb::Variant datePart(const FunctionArgs& a) {
    if (a[1].isNull()) return vb::Variant::null();
    return vb::DatePart(vb::CStr(a[0]), serial(a, 1), optionalInt(a, 2, vb::vbSunday),
                        optionalInt(a, 3, vb::vbFirstJan1));
}

vb::Variant now(const FunctionArgs&) { return vb::Variant::date(vb::Now()); }
vb::Variant today(const FunctionArgs&) { return vb::Variant::date(vb::Today()); }

}  // namespace

void registerDateFunctions(sqlite3* db) {
    addScalar(db, "jet_year", 1, 1, year);
    addScalar(db, "jet_month", 1, 1, month);
    if (sqlite3_create_function_v2(db, "jet_day", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   &dayFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseSqlite(db);
    addScalar(db, "jet_dateserial", 3, 3, dateSerial);
    addScalar(db, "jet_dateadd", 3, 3, dateAdd);
    addScalar(db, "jet_datediff", 3, 5, dateDiff);
    addScalar(db, "jet_datepart", 2, 4, datePart);
    addScalar(db, "jet_now", 0, 0, now, false);
    addScalar(db, "jet_date", 0, 0, today, false);
}

}  // namespace jet
