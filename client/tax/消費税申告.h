#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/tax/消費税集計.h"
#include "runtime/vb/Currency.h"

namespace jet {
class Database;
}

// The six totals of the tax computation statement, which the returns take over.
struct 各消費税 {
    vb::Currency 課税標準額合計, 消費税額合計, 控除対象仕入税額, 返還等対価に係る税額, 貸倒に係る税額,
        貸倒回収に係る消費税額;
    各消費税& operator+=(const 各消費税& other);
};

// One row of T_消費税計算書. 税額4% is the national part of the row's tax.
struct 消費税計算書行 {
    QString 各タイトル;
    int32_t コード = 0;
    QString 税区分名;
    税率区分 税率;  // the lines' rate; the table keeps its percent
    vb::Currency 本体金額, 消費税額, 合計, 税額4;
    std::optional<vb::Currency> 課税標準額;  // the sales rows only
};

// The company settings the statement reads: 控除方法 1 is 個別対応方法 (any other 一括比例配分方法);
// 売上の消費税積上計算 2 takes the sales tax from the tax-included totals.
struct 控除設定 {
    int 控除方法 = 0;
    int 売上の消費税積上計算 = 0;
};

// The national tax of the lines of one local share: due when above zero, refunded when below.
struct 地方税区分 {
    税率内訳 share;
    vb::Currency national;
};

// The statement of the general method: the rows of the seven sections in their order and the six
// totals. Every national part is taken at the row's line rate; the taxable base is cut down to
// whole thousands for each rate (with 売上の消費税積上計算 2 each rate's base of its tax-included
// total, taxed at the rate's national part); purchases count debit minus credit, so a purchase
// return lowers the purchase tax; the deductible purchase tax follows the ratio (0.95 and above: all
// of it). The lines of each local share are totalled apart (a row at a rate without national tax
// with those of the period's highest rate) and the totals are their sums, so each share's national
// tax is its own lines'.
struct 消費税計算書 {
    std::vector<消費税計算書行> lines;
    各消費税 totals;
    std::vector<地方税区分> byShare;  // in the order of the rates
};
消費税計算書 computeStatement(const std::vector<消費税集計行>& rows, double salesRatio, 控除設定 settings);
// Replaces the rows of T_消費税計算書 in one transaction, numbered in section order in 順番.
QString writeStatementTable(jet::Database& local, const std::vector<消費税計算書行>& lines);
// The three-line summary of the statement ("課税標準額合計   = 1,200,000" ...).
QString statementSummary(const 各消費税& totals);

// The local share of the rates of a period (22/78 for 8 % and 10 %, 1/4 for 5 %), taken from its
// taxed rows; 0/1 when none carries a local tax.
税率内訳 localShareOf(const std::vector<消費税集計行>& rows);

// What the local tax of a return is taken of. A period of one local share takes that share of the
// return's national lines 17 and 18 (each cut down to hundreds). A period whose lines carry two
// shares (a fiscal year over 2019-10-01: 17/63 for the 8 % before it, 22/78 for 10 % and the
// reduced 8 %) takes each share of its own lines' national tax, truncated toward zero to the yen;
// the sum, cut down to hundreds, is the local tax due (above zero) or refunded (below).
struct 地方税基準 {
    地方税基準(const 税率内訳& one = {}) : share(one) {}  // NOLINT(google-explicit-constructor)
    explicit 地方税基準(std::vector<地方税区分> parts) : byShare(std::move(parts)) {}
    税率内訳 share;
    std::vector<地方税区分> byShare;
};

// One line of T_消費税申告書; an unset column is left empty.
struct 申告書行 {
    int16_t No = 0;
    std::optional<QString> 項目, 式;
    std::optional<int16_t> 番号;
    std::optional<vb::Currency> 金額;
    bool operator==(const 申告書行&) const = default;
};

// The 33 lines of the general return from the statement's totals and the ratio's two
// considerations; the local tax on lines 27 and 28 of the period's basis.
std::vector<申告書行> generalReturn(const 各消費税& totals, vb::Currency 課税資産の譲渡等の対価の額,
                                    vb::Currency 資産の譲渡等の対価の額, const 地方税基準& local);
// The 33 lines of the simplified return: line 5 the tax on collected bad debts, lines 17 and 18
// without amounts. The taxable base is passed already cut down to whole thousands.
std::vector<申告書行> simplifiedReturn(const 各消費税& totals, const 地方税基準& local);
// Replaces the rows of T_消費税申告書 in one transaction.
QString writeReturnTable(jet::Database& local, const std::vector<申告書行>& lines);

// The interim payments typed into the return: an empty or non-numeric text counts as 0; every
// amount is rounded down to whole hundreds of yen (123,456 → 123,400, −150 → −200).
vb::Currency interimPayment(const QString& typed);
// Recomputes the lines that depend on the two interim payments (No 13–15, 24, 25, 27–31, 33)
// from No 11 and No 12; the local tax of the period's basis.
void recomputeReturn(std::vector<申告書行>& lines, vb::Currency national, vb::Currency local,
                     const 地方税基準& basis);
// Reads T_消費税申告書, recomputes it and writes the changed lines back in one transaction.
QString recomputeReturnTable(jet::Database& local, const QString& nationalTyped, const QString& localTyped,
                             const 地方税基準& basis);

// One row of schedule 5 (T_消費税簡易付表5).
struct 簡易付表5行 {
    QString 項目;
    std::optional<vb::Currency> 金額1;
    std::optional<double> 売上割合;
    std::optional<vb::Currency> 金額2;
};
// Schedule 5 of the simplified method: its rows in order and the amounts the return takes.
// [1] is the general return's tax on the sales under the same settings; [2] and [3] are the
// national part of the posted tax at each row's line rate.
struct 簡易付表5 {
    std::vector<簡易付表5行> rows;
    vb::Currency 消費税額, 貸倒回収に係る消費税額, 控除対象仕入税額, 返還等対価に係る税額;
};
// Computes the schedule from the simplified aggregation and its sales per business kind. Refused
// with a message: a single kind that has no deemed rate, and several kinds without sales or tax.
QString computeSchedule5(簡易付表5& out, const std::vector<消費税集計行>& rows, const 事業区分別売上& sales,
                         控除設定 settings);
// Replaces the rows of T_消費税簡易付表5 in one transaction, numbered in order in 順番.
QString writeSchedule5Table(jet::Database& local, const std::vector<簡易付表5行>& rows);

// The simplified return's values: the schedule's amounts, the taxable base of the general return
// under the same settings and the tax on bad debts.
各消費税 simplifiedValues(const 簡易付表5& schedule, const std::vector<消費税集計行>& rows,
                          控除設定 settings);
// The simplified return's national tax of each local share: [4] of the share's own rows (its [1] as
// the schedule takes it under the settings), less its part of the deemed purchase tax (shared in
// proportion to [4], the last share taking what is left) and the tax on its bad debts.
std::vector<地方税区分> simplifiedByShare(const 簡易付表5& schedule, const std::vector<消費税集計行>& rows,
                                          控除設定 settings);
// The six-line summary of the simplified return.
QString simplifiedSummary(const 各消費税& values);
