#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/jet/JetType.h"
#include "runtime/vb/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

// An INSERT of one row whose every value is a parameter checked against its column, as the
// translator writes "INSERT INTO T (a, b) VALUES (?, ?)": "INSERT INTO [T] ([a], [b]) VALUES
// (jet_store(?, 'T', 'a'), jet_store(?, 'T', 'b'))". The same INSERT without the checks writes the
// same row whenever every bound value is one jet_store keeps as it is (storeKeepsAsItIs): it is
// prepared beside the checked one, with the type of each parameter's column, under the schema
// version it was read under. Owns its statement.
//
// A new row takes the default its table declares in every column the writer leaves unset: a Null
// bound to a column with a declared default is bound as that default (Query::bind), in either form.
class PlainInsert {
public:
    // The plain form of the SQLite text on the handle; nullptr for any other statement, or one whose
    // columns SQLite does not know by the names as written (jet_store then finds them).
    static std::shared_ptr<PlainInsert> of(sqlite3* db, const QString& sqliteSql, int schemaVersion);
    ~PlainInsert();
    PlainInsert(const PlainInsert&) = delete;
    PlainInsert& operator=(const PlainInsert&) = delete;

    sqlite3_stmt* statement() const { return stmt_; }
    int schemaVersion() const { return schemaVersion_; }
    // The type of the column parameter `index` (1-based) is written into.
    const JetType& type(int index) const { return types_[size_t(index - 1)]; }
    int parameterCount() const { return int(types_.size()); }
    // The declared default of the column parameter `index` is written into; Empty when it has none.
    const vb::Variant& defaultValue(int index) const { return defaults_[size_t(index - 1)]; }

private:
    PlainInsert(sqlite3_stmt* stmt, std::vector<JetType> types, std::vector<vb::Variant> defaults,
                int schemaVersion);

    sqlite3_stmt* stmt_;
    std::vector<JetType> types_;
    std::vector<vb::Variant> defaults_;
    int schemaVersion_;
};

}  // namespace jet
