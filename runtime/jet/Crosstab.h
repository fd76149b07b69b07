#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "runtime/vb/Variant.h"

namespace jet {

// A crosstab query, TRANSFORM agg SELECT list FROM ... [WHERE ...] GROUP BY keys PIVOT expr [IN (...)],
// read as two grouped SELECT statements of the Jet dialect:
// - headings: the SELECT list, then the keys, grouped by the keys and ordered by them: one row per
//   result row, its aggregates over all the rows of the key (whatever the pivot value);
// - cells: the keys, the pivot value and agg, grouped by the keys and the pivot value.
// The caller runs both and hands their rows to mergeCrosstab.
struct CrosstabStatements {
    QString headings;
    QString cells;
    int keys = 0;      // the key columns: last in headings, first in cells
    int selected = 0;  // the SELECT list's columns, first in headings
    // The IN list: exactly these columns, in this order; nullopt: one per pivot value.
    std::optional<std::vector<vb::Variant>> pivotIn;
};

// The statements of a TRANSFORM query; nullopt when the text is no TRANSFORM. A TRANSFORM without
// SELECT, FROM, GROUP BY or PIVOT, or with HAVING or ORDER BY, raises the syntax error (err::kSyntax).
std::optional<CrosstabStatements> readCrosstab(const QString& jetSql);
bool isCrosstab(const QString& jetSql);

// The crosstab's rows: the SELECT list's values, then one cell per heading (Null where the row has
// no value for it), in the order of the headings statement (by the keys).
struct CrosstabRows {
    std::vector<QString> headings;  // the pivot columns' names
    std::vector<std::vector<vb::Variant>> rows;
};

// Pivot columns: one per distinct pivot value, headed by its text (Null "<>"), ascending (Null
// first, numbers by value, texts in the collation's order); or the IN list's, in its order, where a
// value the list lacks is dropped and a listed value without rows gives a column of Nulls.
CrosstabRows mergeCrosstab(const CrosstabStatements& statements,
                           std::vector<std::vector<vb::Variant>> headingRows,
                           const std::vector<std::vector<vb::Variant>>& cellRows);

}  // namespace jet
