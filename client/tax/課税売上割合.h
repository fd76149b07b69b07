#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/tax/消費税集計.h"

namespace jet {
class Database;
}

// One line of the taxable sales ratio statement (T_課税売上割合計算).
struct 課税売上割合行 {
    QString 何売上;  // "課税売上", "免税売上" or "非課税売上"
    int32_t コード = 0;
    QString 税区分名;
    税率区分 税率;  // the lines' rate; the table keeps its percent
    int64_t 売上金額 = 0;
    std::optional<int64_t> 消費税額;
    int64_t 対価の額 = 0;
};

// The statement: its lines, the nine sums (0 taxable sales, 1 their tax, 2 their consideration,
// 3 and 5 exports, 6 and 8 non-taxable sales, 7 the counted part of securities sales) and the ratio
// (2 + 5) / (2 + 5 + 6 + 7).
struct 課税売上割合 {
    std::vector<課税売上割合行> lines;
    int64_t 各売上[9] = {};
    double ratio = 0;
};

// The statement of the category sums. Taxable sales (属性 2, 課税区分 2) count their consideration
// at the lines' rate, Int(100 × (net + tax) / (100 + rate)); exports (属性 3) and non-taxable sales
// (属性 2) their net amount; securities (属性 1) Int(net × the category's rate / 100). A denominator
// of 0 (no sales at all) is refused.
QString computeSalesRatio(課税売上割合& out, const std::vector<消費税集計行>& rows);
// The explanation text: the two sums, a dashed line, the four sums, and the ratio truncated to
// four decimals with its percentage ("0.9523   = 95.23 %").
QString salesRatioText(const 課税売上割合& ratio);
// Replaces the rows of T_課税売上割合計算 in one transaction, numbered in order in 順番.
QString writeSalesRatioTable(jet::Database& local, const std::vector<課税売上割合行>& lines);
