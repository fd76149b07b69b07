#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

// One row of T_相手科目集計: a counter account (none on the "諸口" rows), per department when the run
// is per department, and the chosen accounts' debit and credit amounts with and without tax.
struct C相手科目集計行 {
    std::optional<int32_t> 主科目の順番;
    QString 主科目名;
    vb::Currency 借方税込, 借方税抜, 貸方税込, 貸方税抜;
    std::optional<int32_t> 部門の順番;
    QString 部門名;

    bool is諸口() const { return !主科目の順番.has_value(); }
    // An amount of a query row: Null (an empty sum) is 0.
    static vb::Currency amount(const vb::Variant& value);
};

// The work table held in memory between its read and its rewrite: rows are found by counter account
// and department, so the table keeps at most one row of each.
class C相手科目集計表 {
public:
    // The local table as it stands, in its order.
    static C相手科目集計表 load();
    // Adds the row's amounts to the row of its counter account and department, or appends it.
    void merge(const C相手科目集計行& row);
    // The row of the counter account (none: the 諸口 row) and department; null when there is none.
    C相手科目集計行* find(std::optional<int32_t> counter, std::optional<int32_t> department);
    // Appends a row with zero amounts and returns it.
    C相手科目集計行& add(std::optional<int32_t> counter, const QString& name,
                         std::optional<int32_t> department, const QString& departmentName);
    // Drops the 諸口 rows whose four amounts are all 0; tells whether a 諸口 row is left. A row that
    // holds only an untaxed amount stays: the columns add up to the chosen accounts' own totals.
    bool drop空の諸口();
    bool has諸口() const;
    // Replaces the local table by these rows in one transaction.
    void save() const;

    std::vector<C相手科目集計行> rows;
};
