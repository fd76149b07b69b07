#include <sqlite3.h>

#include <limits>

#include "runtime/jet/FunctionError.h"
#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/SqliteValue.h"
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

// A value the Variant functions would hand back unchanged: Null, a whole number of the Long range,
// a real or a text.
bool passesAsItIs(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_value_int64(v);
            return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
        }
        case SQLITE_BLOB:
            return false;
        default:
            return true;
    }
}

// The function through Variants, as every registered function runs.
void throughVariants(sqlite3_context* context, int argc, sqlite3_value** argv, ScalarFunction fn) {
    try {
        resultVariant(context, fn(FunctionArgs(argc, argv)));
    } catch (...) {
        reportFunctionError(context, vb::currentError());
    }
}

// IIf's condition and Nz run for every row a statement reads: the values they mostly see (Null, a
// comparison's 1 or 0, a number, a text) are answered without Variants, with the same results.
void truthOfRow(sqlite3_context* context, int argc, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            return sqlite3_result_int(context, 0);
        case SQLITE_INTEGER:
            return sqlite3_result_int(context, sqlite3_value_int64(argv[0]) != 0 ? -1 : 0);
        case SQLITE_FLOAT:
            return sqlite3_result_int(context, sqlite3_value_double(argv[0]) != 0 ? -1 : 0);
        default:
            return throughVariants(context, argc, argv, truth);
    }
}

void nzOfRow(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const bool null = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    sqlite3_value* answer = !null ? argv[0] : argc > 1 ? argv[1] : nullptr;
    if (answer && passesAsItIs(answer)) return sqlite3_result_value(context, answer);
    throughVariants(context, argc, argv, nz);
}

void addRowFunction(sqlite3* db, const char* name, int args,
                    void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
    if (sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn, nullptr,
                                   nullptr, nullptr) != SQLITE_OK)
        raiseSqlite(db);
}

}  // namespace

void registerOperatorFunctions(sqlite3* db) {
    addScalar(db, "jet_concat", 2, 2, concat);
    addScalar(db, "jet_add", 2, 2, add);
    addScalar(db, "jet_sub", 2, 2, subtract);
    addScalar(db, "jet_div", 2, 2, divide);
    addScalar(db, "jet_idiv", 2, 2, intDivide);
    addScalar(db, "jet_mod", 2, 2, modulo);
    addRowFunction(db, "jet_truth", 1, truthOfRow);
    addScalar(db, "jet_isnull", 1, 1, isNull);
    addRowFunction(db, "jet_nz", 1, nzOfRow);
    addRowFunction(db, "jet_nz", 2, nzOfRow);
}

}  // namespace jet
