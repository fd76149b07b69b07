#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3_stmt;
struct sqlite3_value;

namespace jet {

// The values of one call of a scoped function (ScopedFunction.h), or of the current row of a query,
// read where the statement holds them, each by the storage class SQLite keeps it in: a long pass
// over many rows reads them so without making a Variant of each.
class SqlValues {
public:
    enum class Kind { Null, Integer, Real, Text, Blob };

    SqlValues(int count, sqlite3_value** values) : count_(count), values_(values) {}
    SqlValues(int count, sqlite3_stmt* row) : count_(count), row_(row) {}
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
    sqlite3_value** values_ = nullptr;
    sqlite3_stmt* row_ = nullptr;
};

}  // namespace jet
