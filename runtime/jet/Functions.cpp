/*
 * Connects the Jet functions to SQLite. addScalar registers the same callback, callScalar, for
 * each function and keeps the real function pointer as SQLite's user data. On a call, callScalar
 * fetches that pointer, and callScalarFunction wraps the arguments, runs the function and sets its
 * value or error as the result.
 */
#include "runtime/jet/Functions.h"

#include <sqlite3.h>

#include "runtime/jet/FunctionError.h"
#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/IsoDate.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/SqliteValue.h"
#include "runtime/vb/Convert.h"

namespace jet {

vb::Variant FunctionArgs::operator[](int i) const {
    if (i < 0 || i >= count_) throw vb::Error(vb::err::kInvalidCall);
    return argumentVariant(values_[i]);
}

vb::Variant FunctionArgs::dateOrValue(int i) const {
    vb::Variant v = (*this)[i];
    if (v.isString()) {
        // Text in another form is returned unchanged.
        if (const auto dt = fromIsoText(v.asString())) return vb::Variant::date(vb::toDateSerial(*dt));
    }
    return v;
}

bool FunctionArgs::anyNull() const {
    for (int i = 0; i < count_; ++i)
        if (sqlite3_value_type(values_[i]) == SQLITE_NULL) return true;
    return false;
}

void callScalarFunction(sqlite3_context* context, ScalarFunction fn, int argc, sqlite3_value** argv) {
    try {
        // FunctionArgs only points into argv, so it must not be kept beyond the call.
        resultVariant(context, fn(FunctionArgs(argc, argv)));
    } catch (const vb::Error& e) {
        reportFunctionError(context, e);
    } catch (...) {
        // No C++ exception may pass through SQLite's C code, so the others are turned into a
        // vb::Error as well.
        reportFunctionError(context, vb::currentError());
    }
}

namespace {

void callScalar(sqlite3_context* context, int argc, sqlite3_value** argv) {
    callScalarFunction(context, reinterpret_cast<ScalarFunction>(sqlite3_user_data(context)), argc, argv);
}

}  // namespace

void addScalar(sqlite3* db, const char* name, int minArgs, int maxArgs, ScalarFunction fn,
               bool deterministic) {
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    // SQLite looks functions up by name and argument count, so a range of 1 to 3 takes three
    // registrations.
    for (int n = minArgs; n <= maxArgs; ++n) {
        if (sqlite3_create_function_v2(db, name, n, flags, reinterpret_cast<void*>(fn), &callScalar, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            raiseSqlite(db);
    }
}

void registerJetFunctions(sqlite3* db) {
    registerOperatorFunctions(db);
    registerConversionFunctions(db);
    registerTextFunctions(db);
    registerDateFunctions(db);
    registerAggregates(db);
    registerCollation(db);
    registerStoreFunction(db);
    registerCopyRowFunction(db);
}

}  // namespace jet
