#pragma once

#include <QString>
#include <memory>

#include "runtime/vb/Variant.h"

namespace report {

// The rows a report prints: a flat recordset, or one level of a parent/child set whose chapter
// columns lead to the child rows of each row.
class RowSource {
public:
    virtual ~RowSource() = default;

    virtual int rowCount() const = 0;
    // The column's index, found without regard to case; -1 when there is none.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual vb::Variant value(int row, int field) const = 0;
    // The child rows of a row in the chapter column of that name; nullptr when it is no chapter column.
    virtual std::shared_ptr<const RowSource> chapter(int row, const QString& name) const = 0;
    // Whether the rows are read from their file as the layout reaches them rather than held: a
    // report on such rows writes its pages as it lays them out and keeps none (Report::printReport,
    // exportPdf), so that neither the rows nor the pages are all in memory at once.
    virtual bool readsForward() const { return false; }
};

}  // namespace report
