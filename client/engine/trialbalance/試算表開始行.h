#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "client/engine/trialbalance/試算表集計.h"

namespace jet {
class Database;
}

// The system accounts the opening rows need, by 主科目ID.
struct 開始行の科目 {
    std::optional<int32_t> 前期繰越利益ID;   // holds the opening balance; gets no row of its own
    std::optional<int32_t> 前期繰越利益ID2;  // the income-statement account
    std::optional<int32_t> 当期未処分利益ID;
};

// The order numbers the opening rows find.
struct 開始行の順番 {
    std::optional<int32_t> 前期繰越利益, 当期未処分利益;
};

// The account rows of a trial-balance work table with their opening balances: main-account rows
// before sub-account rows, per department of a range, summed over the listed or all departments,
// or from the accounts themselves in a company without departments; the carried-forward opening
// balance in the rows of 前期繰越利益 (income statement) and 当期未処分利益; '-' accounts negated.
// With 業種区分 2 only accounts up to classification 38. Values are bound, never pasted into SQL.
// Result: "" or the failure text of "sf試算表_2試算表テーブルの用意 ".
QString fill開始行(jet::Database& company, 試算表表& table, const 部門選択& departments, int16_t 業種区分,
                   const 開始行の科目& accounts, 開始行の順番& orders);

// The sub-account rows of the sub-account summary (Type 1 only): the main accounts of the range
// (all when std::nullopt), 前期繰越利益 left out, '-' accounts negated; with 業種区分 2 the list and
// range cases take accounts up to classification 38. Result: "" or the failure text of
// "sf副科目集計表_2テーブルの用意 ".
QString fill副科目開始行(jet::Database& company, 試算表表& table, const 部門選択& departments,
                         int16_t 業種区分, std::optional<int32_t> 前期繰越利益ID,
                         std::optional<std::pair<int32_t, int32_t>> accounts);
