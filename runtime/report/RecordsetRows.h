#pragma once

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "runtime/report/RowSource.h"

namespace ado {
class Recordset;
}

namespace report {

// The rows of a recordset as a report reads them: the rows it shows (under its sort and filter),
// read once when it is bound, with the child rows of its chapter columns. A forward-only recordset
// is read from its current row and is left at its end; any other keeps its position.
class RecordsetRows : public RowSource {
public:
    explicit RecordsetRows(ado::Recordset& recordset);

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    int fieldIndex(const QString& name) const override;
    vb::Variant value(int row, int field) const override { return rows_.at(row).at(field); }
    std::shared_ptr<const RowSource> chapter(int row, const QString& name) const override;

private:
    void readFrom(ado::Recordset& recordset);

    QStringList names_;
    std::vector<std::vector<vb::Variant>> rows_;
    mutable std::map<std::pair<int, int>, std::shared_ptr<const RowSource>> chapters_;
};

}  // namespace report
