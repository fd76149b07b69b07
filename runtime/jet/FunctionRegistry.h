#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/vb/Variant.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace jet {

class JetType;

// The arguments of one call of a registered function, as Variants.
class FunctionArgs {
public:
    FunctionArgs(int count, sqlite3_value** values) : count_(count), values_(values) {}
    int count() const { return count_; }
    // Error 5 (invalid call) beyond the arguments given.
    vb::Variant operator[](int i) const;
    // Like operator[], an ISO date text read as a Date.
    vb::Variant dateOrValue(int i) const;
    bool anyNull() const;

private:
    int count_;
    sqlite3_value** values_;
};

using ScalarFunction = vb::Variant (*)(const FunctionArgs& args);

// Sets fn's value for the arguments as the call's result; a vb::Error it throws becomes the
// statement's error. What every function addScalar registers does.
void callScalarFunction(sqlite3_context* context, ScalarFunction fn, int argc, sqlite3_value** argv);

// Registers a scalar function for the argument counts from..to; a vb::Error it throws becomes the
// statement's error. Volatile functions (Now, Date) are registered as not deterministic.
void addScalar(sqlite3* db, const char* name, int minArgs, int maxArgs, ScalarFunction fn,
               bool deterministic = true);

// Each group registers its own functions.
void registerOperatorFunctions(sqlite3* db);
void registerConversionFunctions(sqlite3* db);
void registerTextFunctions(sqlite3* db);
void registerDateFunctions(sqlite3* db);
void registerAggregates(sqlite3* db);
void registerCollation(sqlite3* db);
void registerStoreFunction(sqlite3* db);
// jet_copy_row(count), the row count of Database::copyRows.
void registerCopyRowFunction(sqlite3* db);

// True when jet_store gives the value back exactly as it is (the same storage class and value) for
// a column of that type: the value is already in the form the column keeps. False may still be kept.
bool storeKeepsAsItIs(const JetType& type, sqlite3_value* value);
// Binds a parameter (1-based) a statement writes into a column of that type through jet_store, and
// tells whether jet_store would keep what is bound as it is. A whole number for a Single, Double or
// Decimal column is bound as the real jet_store makes of it (it then keeps that real as it is);
// any other value is bound as bindVariant binds it.
bool bindStored(sqlite3_stmt* stmt, int index, const JetType& type, const vb::Variant& value);
// The type jet_store checks a value against for the column named exactly so (SQLite's own lookup of
// an unqualified table); nullopt when SQLite knows no such column, which jet_store then looks for
// by the file's spelling.
std::optional<JetType> storeTypeOf(sqlite3* db, const char* table, const char* column);

// The declared types a handle's jet_store calls keep (null for a handle without the functions).
void* storeTypesOf(sqlite3* db);
// A number for a run of a statement no other run has had: the steps of one statement, while it is
// not prepared again, or one step (StoreTypesInUse).
uint64_t newStoreRun();

// While it lives, the handle's jet_store calls keep the declared types they look up, for the schema
// version given. Only for a statement of a write transaction the handle holds, with the version read
// inside that transaction (no other program can change the schema until it ends), or read at an
// earlier run of the same statement: SQLite prepares a statement again before it runs under another
// schema than it was prepared for, and a statement prepared again since the guard began forgets the
// types kept before and keeps those it looks up under the schema it now runs under. With kOneStep instead of
// a version, the types are kept for one step of a statement outside a write transaction and forgotten when
// the guard ends: the schema a statement runs under cannot change while a step of it runs. `run`
// (newStoreRun) names the run of the statement the step belongs to: the statement lives, and is not prepared
// again, while its run lasts, so its calls are found by their constants' addresses alone (every statement
// with checked writes runs through Query::step, under a guard of its own).
class StoreTypesInUse {
public:
    static constexpr int kOneStep = -2;
    StoreTypesInUse(void* types, int schemaVersion, sqlite3_stmt* statement, uint64_t run);
    ~StoreTypesInUse();
    StoreTypesInUse(const StoreTypesInUse&) = delete;
    StoreTypesInUse& operator=(const StoreTypesInUse&) = delete;

private:
    void* types_;
    bool oneStep_ = false;
    // What the guard replaced, restored when it ends.
    bool inUse_ = false;
    sqlite3_stmt* statement_ = nullptr;
    int prepared_ = 0;
    uint64_t run_ = 0;
};

// Forgets the declared types the handle kept: a savepoint or the transaction rolled back, and a
// schema version it had can come back with another schema.
void forgetStoreTypes(sqlite3* db);

}  // namespace jet
