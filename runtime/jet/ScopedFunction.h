#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_value;

namespace jet {

class Database;
struct FunctionSlot;

// The arguments of one call of a scoped function, read where the statement holds them, each by
// the storage class SQLite keeps it in (no Variant is made of them).
class CallValues {
public:
    enum class Kind { Null, Integer, Real, Text, Blob };

    CallValues(int count, sqlite3_value** values) : count_(count), values_(values) {}
    int count() const { return count_; }
    Kind kind(int i) const;
    bool isNull(int i) const { return kind(i) == Kind::Null; }
    // The value as SQLite converts it: a text that is no number reads 0.
    int64_t integer(int i) const;
    double real(int i) const;
    // The value's UTF-8 text; empty for Null.
    std::string_view text(int i) const;

private:
    int count_;
    sqlite3_value** values_;
};

// An aggregate function that the statements of one connection's handle can call while the object
// lives: every call hands its row's arguments to `each`, and the aggregate gives Null. A query reads
// its rows through it where a row read out value by value would cost more than the work done with
// it (a pass that sums a million journal lines).
//
// The name is registered on the handle the first time it is scoped there and stays registered (a
// function cannot be removed while another statement of the handle runs); outside the object's
// life a call fails its statement. One object at a time holds a name on a handle. An exception
// `each` throws fails the statement; the query's step then raises the error as any other.
class ScopedFunction {
public:
    using Each = std::function<void(const CallValues&)>;

    // Error 5 (invalid call) when the name is already held on the connection's handle.
    ScopedFunction(Database& db, const std::string& name, int argumentCount, Each each);
    ~ScopedFunction();
    ScopedFunction(const ScopedFunction&) = delete;
    ScopedFunction& operator=(const ScopedFunction&) = delete;

private:
    FunctionSlot* slot_;
};

}  // namespace jet
