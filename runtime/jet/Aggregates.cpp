#include <sqlite3.h>

#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"

// First and Last: the value of the first or last row of the group, in the order the rows come
// (a Null included, as Jet returns it).
namespace jet {

namespace {

struct Kept {
    sqlite3_value* value;
};

template <bool keepLast>
void step(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(context, sizeof(Kept)));
    if (!kept) return sqlite3_result_error_nomem(context);
    if (kept->value && !keepLast) return;
    sqlite3_value_free(kept->value);
    kept->value = sqlite3_value_dup(argv[0]);
}

void finish(sqlite3_context* context) {
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(context, 0));
    if (!kept || !kept->value) return sqlite3_result_null(context);
    sqlite3_result_value(context, kept->value);
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

void add(sqlite3* db, const char* name, void (*stepFn)(sqlite3_context*, int, sqlite3_value**)) {
    if (sqlite3_create_function_v2(db, name, 1, SQLITE_UTF8, nullptr, nullptr, stepFn, &finish, nullptr) !=
        SQLITE_OK)
        raiseSqlite(db);
}

}  // namespace

void registerAggregates(sqlite3* db) {
    add(db, "jet_first", &step<false>);
    add(db, "jet_last", &step<true>);
}

}  // namespace jet
