#pragma once

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/jet/Database.h"
#include "runtime/report/RowSource.h"

namespace ado {
class Connection;
}

namespace report {

// The rows of a Jet SELECT of table columns, read forward as the layout reaches them: one row is
// held at a time, its values typed by their columns as a recordset on the statement has them. The
// rows are counted when the source is made; a row before the one held reads the statement again
// from its start. The statement is let go once its last row has been read.
class QueryRows : public RowSource {
public:
    // jetSql: a SELECT without a trailing ";".
    QueryRows(std::shared_ptr<ado::Connection> connection, QString jetSql);

    int rowCount() const override { return count_; }
    int fieldIndex(const QString& name) const override;
    vb::Variant value(int row, int field) const override;
    std::shared_ptr<const RowSource> chapter(int, const QString&) const override { return nullptr; }
    bool readsForward() const override { return true; }

private:
    void moveTo(int row) const;

    std::shared_ptr<ado::Connection> connection_;
    QString sql_;
    QStringList names_;
    int count_ = 0;
    mutable std::optional<jet::Query> query_;
    mutable int at_ = -1;  // the row held, -1 before the first
    mutable std::vector<vb::Variant> row_;
};

}  // namespace report
