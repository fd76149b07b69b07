#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/ado/RowStore.h"
#include "runtime/jet/Database.h"

namespace ado {

class Connection;

// Reads all rows of a Jet SELECT into a store. Fields take their type, size and attributes from
// the table columns they read (the Jet type kept as the column's declared type); a computed column
// takes the type the statement gives it, else the widest type of its values. When every column
// that reads a table reads the same one, that table's columns are updatable and the store writes
// changes through to it (SqlTable).
std::shared_ptr<RowStore> readSqlRows(const std::shared_ptr<Connection>& connection, const QString& jetSql);

// Which rows of a read are kept: those whose values pass the test, given the indexes of the named
// columns in the row (in the order of the names). Rows of table columns are tested as they are read,
// so that the rows dropped are never all held; a computed column is tested once it is typed. A name
// no column has raises 3265.
struct RowFilter {
    QStringList columns;
    std::function<bool(const std::vector<vb::Variant>& row, const std::vector<int>& columns)> keeps;
    // When given (a filter of one column): the test keeps no row whose column holds none of these
    // whole numbers, so a read whose column is a whole-number table column asks the file for those
    // rows only (Database::queryWhereIn) before it tests them.
    std::optional<std::vector<int64_t>> wholeNumbers;
};
std::shared_ptr<RowStore> readSqlRows(const std::shared_ptr<Connection>& connection, const QString& jetSql,
                                      const RowFilter& filter);

// The fields and all rows of a Jet SELECT, typed as readSqlRows types them, for a reader that only
// reads them: nothing is bound to a table.
struct SqlValues {
    std::vector<FieldDef> fields;
    std::vector<std::vector<vb::Variant>> rows;
    // What the file read as the rows were read (taken before them): while it reads the same, a read
    // again gives the same rows. None inside a transaction of the connection's own.
    std::optional<jet::DataStamp> stamp;
};
SqlValues readSqlValues(jet::Database& db, const QString& jetSql);

// The fields a store of readSqlRows would have, without the store.
std::vector<FieldDef> readSqlFields(const std::shared_ptr<Connection>& connection, const QString& jetSql);

}  // namespace ado
