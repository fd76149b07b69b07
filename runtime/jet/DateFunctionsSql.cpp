#include <sqlite3.h>

#include "runtime/jet/FunctionRegistry.h"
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
    addScalar(db, "jet_day", 1, 1, day);
    addScalar(db, "jet_dateserial", 3, 3, dateSerial);
    addScalar(db, "jet_dateadd", 3, 3, dateAdd);
    addScalar(db, "jet_datediff", 3, 5, dateDiff);
    addScalar(db, "jet_datepart", 2, 4, datePart);
    addScalar(db, "jet_now", 0, 0, now, false);
    addScalar(db, "jet_date", 0, 0, today, false);
}

}  // namespace jet
