/*
 * Makes the vb conversion and numeric routines callable from SQL under jet_ names. SQLite calls a
 * wrapper with the call's arguments, and the wrapper hands them to its vb counterpart and returns
 * the result as a Variant.
 */
#include <sqlite3.h>

#include "runtime/jet/FunctionRegistry.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Math.h"

// Conversions and numeric functions: the C... functions raise error 94 for Null as in Jet; Int, Fix,
// Round and Abs give Null for Null.
namespace jet {

namespace {

// Here and in cdate the argument is read through dateOrValue, not a[0]: both results depend on
// whether the value is taken as a date.
vb::Variant cstr(const FunctionArgs& a) { return vb::CStr(a.dateOrValue(0)); }
vb::Variant clng(const FunctionArgs& a) { return vb::CLng(a[0]); }
vb::Variant cint(const FunctionArgs& a) { return vb::CInt(a[0]); }
vb::Variant cdbl(const FunctionArgs& a) { return vb::CDbl(a[0]); }
vb::Variant ccur(const FunctionArgs& a) { return vb::CCur(a[0]); }
vb::Variant cdate(const FunctionArgs& a) { return vb::CDate(a.dateOrValue(0)); }
vb::Variant val(const FunctionArgs& a) { return vb::Val(a[0]); }
vb::Variant intPart(const FunctionArgs& a) { return vb::Int(a[0]); }
vb::Variant fix(const FunctionArgs& a) { return vb::Fix(a[0]); }
vb::Variant abs(const FunctionArgs& a) { return vb::Abs(a[0]); }
vb::Variant sgn(const FunctionArgs& a) { return vb::Sgn(a[0]); }

vb::Variant round(const FunctionArgs& a) {
    const vb::Variant v = a[0];
    // A Null number returns before the places are looked at, so they are never converted.
    if (v.isNull()) return v;
    const vb::Variant places = a.count() > 1 ? a[1] : vb::Variant(0);
    // Null places count as 0, because CLng would raise error 94 for them.
    return vb::Round(v, places.isNull() ? 0 : vb::CLng(places));
}

}  // namespace

// SQLite keeps functions per connection, so each handle needs its own call.
void registerConversionFunctions(sqlite3* db) {
    addScalar(db, "jet_cstr", 1, 1, cstr);
    addScalar(db, "jet_clng", 1, 1, clng);
    addScalar(db, "jet_cint", 1, 1, cint);
    addScalar(db, "jet_cdbl", 1, 1, cdbl);
    addScalar(db, "jet_ccur", 1, 1, ccur);
    addScalar(db, "jet_cdate", 1, 1, cdate);
    addScalar(db, "jet_val", 1, 1, val);
    addScalar(db, "jet_int", 1, 1, intPart);
    addScalar(db, "jet_fix", 1, 1, fix);
    addScalar(db, "jet_abs", 1, 1, abs);
    addScalar(db, "jet_sgn", 1, 1, sgn);
    // One or two arguments are accepted, hence the count check in round.
    addScalar(db, "jet_round", 1, 2, round);
}

}  // namespace jet
