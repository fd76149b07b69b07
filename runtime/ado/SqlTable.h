#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/ado/SourceTable.h"

namespace ado {

class Connection;

// The table a recordset opened on SQL reads, written through at once. A row is found again by the
// table's primary key when the recordset holds it, otherwise by the values it was read with; it
// must still hold the values it was read with (optimistic locking), else the change fails with
// -2147217864 and nothing is written. Each change is one transaction (nested in the connection's
// own when one is open).
class SqlTable : public SourceTable {
public:
    // keyFields: the fields holding the table's primary key (empty when the recordset lacks it).
    SqlTable(std::shared_ptr<Connection> connection, QString table, std::vector<int> keyFields);

    void insertRow(Row& row, const std::vector<FieldDef>& fields, const std::vector<bool>& assigned) override;
    void updateRow(Row& row, const std::vector<FieldDef>& fields, const std::vector<bool>& changed) override;
    void deleteRow(const Row& row, const std::vector<FieldDef>& fields) override;

    // What a row read from the table keeps to be found again: its values as read.
    static void remember(Row& row);

private:
    qint64 locate(const Row& row, const std::vector<FieldDef>& fields);
    void reread(Row& row, const std::vector<FieldDef>& fields, qint64 rowid);

    std::shared_ptr<Connection> connection_;
    QString table_;
    std::vector<int> keyFields_;
};

}  // namespace ado
