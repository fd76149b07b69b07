/*
 * Copies what a recordset shows into memory, so that a report can read its rows in any order. The
 * constructor takes the field names, then walks the recordset itself or a clone of it. chapter()
 * wraps a child recordset in the same class when it is first asked for and keeps the result.
 */
#include "runtime/report/RecordsetRows.h"

#include "runtime/ado/Recordset.h"
#include "runtime/report/LayoutProgress.h"

namespace report {

namespace {

// The rows copied between two steps of the command open: the clock is read at each.
constexpr size_t kRowsPerStep = 64;

}  // namespace

RecordsetRows::RecordsetRows(ado::Recordset& recordset) {
    commandStep();
    for (const auto& field : recordset.fields()) names_ << field->name();
    if (recordset.cursorType() == ado::adOpenForwardOnly) {
        readFrom(recordset);
        return;
    }
    // A view of its own, so that the bound recordset keeps its position.
    const std::shared_ptr<ado::Recordset> view = recordset.clone(ado::adLockReadOnly);
    // The clone is given the sort and filter explicitly, so that its rows match those the bound
    // recordset shows.
    if (!recordset.sort().isEmpty()) view->setSort(recordset.sort());
    view->setFilter(recordset.filter());
    if (view->recordCount() > 0) view->moveFirst();
    readFrom(*view);
}

void RecordsetRows::readFrom(ado::Recordset& recordset) {
    const int count = static_cast<int>(names_.size());
    while (!recordset.bof() && !recordset.eof()) {
        std::vector<vb::Variant> row;
        row.reserve(count);
        for (int field = 0; field < count; ++field) row.push_back(recordset.value(field));
        rows_.push_back(std::move(row));
        recordset.moveNext();
        if (rows_.size() % kRowsPerStep == 0) commandStep();
    }
}

int RecordsetRows::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::shared_ptr<const RowSource> RecordsetRows::chapter(int row, const QString& name) const {
    const int field = fieldIndex(name);
    if (field < 0) return nullptr;
    // The key holds the column's index, so spellings that differ in case share one entry. For a
    // row without a child recordset the entry stays empty and is looked up again next time.
    auto& cached = chapters_[{row, field}];
    if (cached) return cached;
    const std::shared_ptr<ado::Recordset> children = rows_.at(row).at(field).objectAs<ado::Recordset>();
    if (!children) return nullptr;
    cached = std::make_shared<RecordsetRows>(*children);
    return cached;
}

}  // namespace report
