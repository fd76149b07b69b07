#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/jet/SqlValues.h"

struct sqlite3_context;

namespace jet {

class Database;
struct FunctionSlot;

// The result of one call of a scoped scalar function: Null unless set.
class SqlResult {
public:
    explicit SqlResult(sqlite3_context* context) : context_(context) {}
    void setNull();
    void setInteger(int64_t value);
    void setReal(double value);

private:
    sqlite3_context* context_;
};

// A function that the statements of one connection's handle can call while the object lives: a
// query reads its rows through it, or a statement takes values from the program, where reading each
// row out, or writing each value in, would cost more than the work done with it (a pass that sums a
// million journal lines).
//
// The name is registered on the handle the first time it is scoped there and stays registered (a
// function cannot be removed while another statement of the handle runs); outside the object's
// life a call fails its statement. One object at a time holds a name on a handle, and the handle
// outlives the object. An exception the function throws fails the statement; the step then raises
// the error as any other.
class ScopedFunction {
public:
    using Each = std::function<void(const SqlValues&)>;
    using Compute = std::function<void(const SqlValues&, SqlResult&)>;

    // An aggregate that hands each row's arguments to `each` and gives Null.
    static ScopedFunction aggregate(Database& db, const std::string& name, int argumentCount, Each each);
    // A scalar function whose value `compute` sets.
    static ScopedFunction scalar(Database& db, const std::string& name, int argumentCount, Compute compute);
    ~ScopedFunction();
    ScopedFunction(const ScopedFunction&) = delete;
    ScopedFunction& operator=(const ScopedFunction&) = delete;

private:
    // Error 5 (invalid call) when the name is already held on the connection's handle, or is
    // registered there as the other kind of function.
    ScopedFunction(Database& db, const std::string& name, int argumentCount, Each each, Compute compute);

    FunctionSlot* slot_;
};

}  // namespace jet
