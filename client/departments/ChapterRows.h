#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/report/RowSource.h"
#include "runtime/vb/Variant.h"

namespace jet {
class Database;
}

// The rows of one query, read in full with its values bound to the statement's "?" in order.
struct QueryRows {
    QStringList columns;
    std::vector<std::vector<vb::Variant>> rows;

    static QueryRows read(jet::Database& db, const QString& sql, const std::vector<vb::Variant>& values = {});
    int column(const QString& name) const;
};

// A parent/child set for the printed lists: the parent rows, each with a chapter column (named
// `chapterName`) holding the child rows whose relation columns equal the parent's, in the
// children's order. Built from two plain queries with bound values, read once each.
class ChapterRows : public report::RowSource {
public:
    using Relations = std::vector<std::pair<QString, QString>>;  // (parent column, child column)
    ChapterRows(QueryRows parents, QString chapterName, QueryRows children, const Relations& relations);
    // Rows without a chapter.
    explicit ChapterRows(std::shared_ptr<const QueryRows> rows, std::vector<int> shown = {});

    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    vb::Variant value(int row, int field) const override;
    std::shared_ptr<const RowSource> chapter(int row, const QString& name) const override;

private:
    std::shared_ptr<const QueryRows> rows_;
    std::vector<int> shown_;  // indexes into rows_
    QString chapterName_;
    std::vector<std::shared_ptr<const ChapterRows>> chapters_;  // per shown row
};
