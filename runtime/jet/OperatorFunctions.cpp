#include <sqlite3.h>

#include "runtime/jet/FunctionRegistry.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

// Jet's operators that SQLite's own ones do not match: & joins texts and skips Null; + joins two
// texts and moves a date by days; / always divides as real numbers; \ and Mod round their operands
// first. Null in any operand of the others gives Null.
namespace jet {

namespace {

// A stored date joins as the text Jet shows for it (yyyy/MM/dd).
vb::Variant concat(const FunctionArgs& a) { return vb::concat(a.dateOrValue(0), a.dateOrValue(1)); }

vb::Variant add(const FunctionArgs& a) { return a.dateOrValue(0) + a.dateOrValue(1); }

vb::Variant subtract(const FunctionArgs& a) { return a.dateOrValue(0) - a.dateOrValue(1); }

vb::Variant divide(const FunctionArgs& a) { return a[0] / a[1]; }

vb::Variant intDivide(const FunctionArgs& a) { return vb::intDivide(a[0], a[1]); }

vb::Variant modulo(const FunctionArgs& a) { return vb::mod(a[0], a[1]); }

// The condition of IIf: Null is false; a number is true when not 0; a text must read as one.
vb::Variant truth(const FunctionArgs& a) {
    const vb::Variant c = a[0];
    return !c.isNull() && vb::CBool(c);
}

vb::Variant isNull(const FunctionArgs& a) { return a[0].isNull(); }

// In a query Nz without a replacement gives the zero-length text.
vb::Variant nz(const FunctionArgs& a) {
    const vb::Variant v = a[0];
    if (!v.isNull()) return v;
    return a.count() > 1 ? a[1] : vb::Variant(QString());
}

}  // namespace

void registerOperatorFunctions(sqlite3* db) {
    addScalar(db, "jet_concat", 2, 2, concat);
    addScalar(db, "jet_add", 2, 2, add);
    addScalar(db, "jet_sub", 2, 2, subtract);
    addScalar(db, "jet_div", 2, 2, divide);
    addScalar(db, "jet_idiv", 2, 2, intDivide);
    addScalar(db, "jet_mod", 2, 2, modulo);
    addScalar(db, "jet_truth", 1, 1, truth);
    addScalar(db, "jet_isnull", 1, 1, isNull);
    addScalar(db, "jet_nz", 1, 2, nz);
}

}  // namespace jet
