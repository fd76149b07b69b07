/*
 * Holds report rows in memory so that a test can feed a report without a database. A test names
 * the columns, adds rows, and hangs child sources on the row added last; the report then reads
 * through the RowSource interface. Children are kept apart from the plain values, under the row
 * index and the column name.
 */
#pragma once

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "runtime/report/RowSource.h"

// Rows built in the test: plain columns, and chapter columns that hold the child rows of each row.
class TableSource : public report::RowSource {
public:
    explicit TableSource(QStringList columns) : columns_(std::move(columns)) {}

    // Values are matched to the columns by position, and the count is not checked here; reading a
    // field the row lacks throws std::out_of_range from at().
    TableSource& addRow(std::vector<vb::Variant> values) {
        rows_.push_back(std::move(values));
        return *this;
    }
    // The child rows of the last row added, in the chapter column of that name.
    TableSource& setChapter(const QString& name, std::shared_ptr<TableSource> child) {
        // Files the child under the index of the newest row, so addRow must come first: after
        // three rows the key is 2.
        chapters_[{static_cast<int>(rows_.size()) - 1, name}] = std::move(child);
        return *this;
    }

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    int fieldIndex(const QString& name) const override {
        for (int i = 0; i < columns_.size(); ++i)
            if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    vb::Variant value(int row, int field) const override { return rows_.at(row).at(field); }
    std::shared_ptr<const report::RowSource> chapter(int row, const QString& name) const override {
        const auto found = chapters_.find({row, name});
        if (found != chapters_.end()) return found->second;
        // A known chapter column without children for this row gives an empty source; an unknown
        // name gives null. Chapter names must match in case, unlike the names in fieldIndex.
        return hasChapterColumn(name) ? std::make_shared<TableSource>(QStringList{}) : nullptr;
    }
    // Needed when no row has a child in the column, since setChapter alone makes a column known.
    void addChapterColumn(const QString& name) { chapterColumns_ << name; }

private:
    bool hasChapterColumn(const QString& name) const {
        if (chapterColumns_.contains(name)) return true;
        for (const auto& [key, child] : chapters_)
            if (key.second == name) return true;
        return false;
    }

    QStringList columns_;
    QStringList chapterColumns_;
    std::vector<std::vector<vb::Variant>> rows_;
    std::map<std::pair<int, QString>, std::shared_ptr<TableSource>> chapters_;
};
