#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/engine/trialbalance/試算表表.h"

namespace jet {
class Database;
}

// The journal lines a trial-balance run selects, as checked values: dates and whole numbers only
// ever reach the SQL. The lines before the period make the balances brought in, the lines of the
// period the movements.
struct 試算表選択 {
    enum class 前期間 { なし, 全種別, 種別以下, 種別未満 };
    QDate from, to;
    // Lines before the period: none; every type dated before `from`; types up to n dated before
    // `from`; types below n dated up to and including `from`.
    前期間 before = 前期間::なし;
    bool typedPeriod = false;  // the period takes the journal types n to m only
    int n = 0, m = 0;
};

// How the run treats departments: a company without them, all departments together, the listed
// departments together, or one set of rows per department of a range.
struct 部門選択 {
    enum class 方式 { なし, 全社, 一覧, 範囲 };
    方式 mode = 方式::なし;
    std::vector<int32_t> departments;  // the list, or the range's departments (folders left out)
    bool perDepartment() const { return mode == 方式::範囲; }
    bool takes(std::optional<int32_t> department) const;
};

// The sums of one side of the selected lines per department, account, sub-account and tax side.
struct 仕訳合計 {
    int phase = 1;  // 0 before the period, 1 the period
    bool debit = true;
    std::optional<int32_t> department, account;
    QString subCode, taxSide;
    double 税込 = 0, 税抜 = 0, 税 = 0;
};

// The sums of one side of the live lines of live slips of a day and journal type (tax categories
// joined by ID).
struct 日別仕訳合計 {
    int64_t day = 0;  // the Julian day of the lines' date; 0 when it is none
    int type = 0;
    仕訳合計 sums;
};
// The live lines as the file holds them now, summed by day, journal type and side in one pass.
std::vector<日別仕訳合計> read仕訳合計(jet::Database& company);
// The sums of the selected lines for both phases.
std::vector<仕訳合計> query仕訳合計(const std::vector<日別仕訳合計>& lines, const 試算表選択& selection);

// System accounts the aggregation writes to, as order numbers (std::nullopt: not found).
struct システム科目の順番 {
    std::optional<int32_t> 仮払消費税, 仮受消費税, 当期製品製造原価, 当期未処分利益;
};

// Everything a pass of the aggregation works with.
struct 試算表集計 {
    試算表表& table;
    const 科目分類表& classes;
    const 部門選択& departments;
    システム科目の順番 system;
    bool 税抜 = false;
    double 主科目40007残高 = 0;  // the 残高 of 40007 the last pass without departments found

    // Journal sums into the account rows, tax amounts of a tax-exclusive run, closing balances.
    // "RecordSet is Empty" when the phase has no line (every row then closes on its balance brought in).
    QString sub1(const std::vector<仕訳合計>& sums, int phase);
    // Subtotal rows and statement totals, per department or over the whole table.
    QString sub2();

private:
    QString sub2ByDepartment(std::optional<int32_t> department);
};

// The sub-account summary's aggregation: the debit and credit sums of the phase into the
// sub-account rows (of their department in a range, of the listed departments' sides in a list),
// then the closing balances; a phase without lines closes every row on its balance brought in.
QString sub1副科目(試算表表& table, const std::vector<仕訳合計>& sums, int phase, const 部門選択& departments,
                   bool 税抜);
// The movement of every row with a 貸借区分 and one 合計 row per department and main account.
void total副科目(試算表表& table);

// The shaping of the period step after the aggregation: the movement of every row, the accounts of
// a classification held as one main account with sub-accounts taken out (the three flags), the
// classification rows the trial balance does not show, a blank row beside each total, the section cut.
struct 期間整形 {
    bool 販売費及び一般管理費あり = false, 労務費あり = false, 製造経費あり = false;
};
期間整形 shapePeriod(試算表表& table, jet::Database& company, int16_t 集計範囲の選択);

// The capital section as the trial balance (flag -1) or the statements (0) show it.
void correctCapital(試算表表& table, bool trialBalance, const 部門選択& departments);

// The statement rows: sub-account rows of a classification held as one account stand for it, rows
// of balance 0 leave.
void shapeStatements(試算表表& table, const 期間整形& flags);
