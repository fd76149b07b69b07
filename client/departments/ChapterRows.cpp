/*
 * Reads query results into memory and links two of them as parent and child rows for a report. The
 * child rows are indexed once by their relation values, and each parent then gets a view holding
 * the indexes of its matching rows. These views share one row set through a shared pointer, so no
 * child row is copied per parent.
 */
#include "client/departments/ChapterRows.h"

#include <QHash>
#include <numeric>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"

QueryRows QueryRows::read(jet::Database& db, const QString& sql, const std::vector<vb::Variant>& values) {
    QueryRows out;
    jet::Query q = db.query(sql);
    for (size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, values[i]);
    for (int c = 0; c < q.columnCount(); ++c) out.columns << q.columnName(c);
    std::vector<vb::Variant> row;
    while (q.next()) {
        q.readRow(row);
        out.rows.push_back(row);
    }
    return out;
}

// Case is ignored, the first match wins, and -1 means that there is no such column.
int QueryRows::column(const QString& name) const {
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

namespace {

std::vector<int> allRows(const QueryRows& rows) {
    std::vector<int> shown(rows.rows.size());
    std::iota(shown.begin(), shown.end(), 0);
    return shown;
}

// The relation columns of a row as one key text.
QString keyOf(const std::vector<vb::Variant>& row, const std::vector<int>& columns) {
    // The separator after each value keeps "a", "bc" apart from "ab", "c". Null, empty text and a
    // missing column all add nothing, so they match one another.
    QString key;
    for (int c : columns)
        key += (c < 0 || row[size_t(c)].isNull() ? QString() : vb::CStr(row[size_t(c)])) + u'\x1f';
    return key;
}

}  // namespace

// An empty index list shows no rows rather than all of them, which is how a parent without
// children gets an empty chapter.
ChapterRows::ChapterRows(std::shared_ptr<const QueryRows> rows, std::vector<int> shown)
    : rows_(std::move(rows)), shown_(std::move(shown)) {}

ChapterRows::ChapterRows(QueryRows parents, QString chapterName, QueryRows children,
                         const Relations& relations)
    : chapterName_(std::move(chapterName)) {
    auto parentRows = std::make_shared<const QueryRows>(std::move(parents));
    auto childRows = std::make_shared<const QueryRows>(std::move(children));
    rows_ = parentRows;
    shown_ = allRows(*parentRows);
    std::vector<int> parentKeys, childKeys;
    for (const auto& [p, c] : relations) {
        parentKeys.push_back(parentRows->column(p));
        childKeys.push_back(childRows->column(c));
    }
    QHash<QString, std::vector<int>> byKey;
    // Rows are appended in reading order, so each chapter keeps the order of the child query.
    for (int r = 0; r < int(childRows->rows.size()); ++r)
        byKey[keyOf(childRows->rows[size_t(r)], childKeys)].push_back(r);
    // Adds one chapter per parent row in the same order as shown_, so a shown row number also
    // indexes chapters_.
    for (const auto& row : parentRows->rows)
        chapters_.push_back(
            std::make_shared<const ChapterRows>(childRows, byKey.value(keyOf(row, parentKeys))));
}

int ChapterRows::rowCount() const { return int(shown_.size()); }

int ChapterRows::fieldIndex(const QString& name) const {
    const int c = rows_->column(name);
    // The chapter gets the index just past the real columns, for example 4 when there are columns
    // 0 to 3. value() answers null for it; the rows come from chapter().
    if (c >= 0) return c;
    return !chapterName_.isEmpty() && name.compare(chapterName_, Qt::CaseInsensitive) == 0
               ? int(rows_->columns.size())
               : -1;
}

vb::Variant ChapterRows::value(int row, int field) const {
    if (field < 0 || field >= int(rows_->columns.size())) return vb::Variant::null();
    return rows_->rows[size_t(shown_[size_t(row)])][size_t(field)];
}

std::shared_ptr<const report::RowSource> ChapterRows::chapter(int row, const QString& name) const {
    if (chapterName_.isEmpty() || name.compare(chapterName_, Qt::CaseInsensitive) != 0) return nullptr;
    return chapters_[size_t(row)];
}
