#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/tax/消費税率.h"

namespace jet {
class Database;
}

// The journal types a list entry stands for: 1 期首仕訳, 4 中間決算仕訳, 7 決算仕訳 as they are;
// 8 期中仕訳 2–6, 9 前半期中仕訳 2–3, 10 後半期中仕訳 5–6 (the stored quarters).
struct 仕訳タイプ範囲 {
    int from = 0, to = 0;
    bool operator==(const 仕訳タイプ範囲&) const = default;
};
// The stored range of a list range; std::nullopt for an entry below 1 (no selection).
std::optional<仕訳タイプ範囲> mapJournalTypes(int listFrom, int listTo);

// The lines an output covers: live lines of live slips dated from `from` to `to` (both included),
// of the journal types of `types` when it is set. Only these checked values reach the SQL.
struct 消費税条件 {
    QDate from, to;
    std::optional<仕訳タイプ範囲> types;
};
// The condition of the screen's inputs. With both list entries 期首仕訳 the period is the fiscal
// year's first day, with both 決算仕訳 its last day. An empty text, else the error to show.
QString buildCondition(消費税条件& out, QDate from, QDate to, std::optional<int> listFrom,
                       std::optional<int> listTo, QDate yearStart, QDate yearEnd);

// The main-account IDs of 仮払消費税 and 仮受消費税.
struct 税勘定 {
    int32_t 仮払消費税 = 0, 仮受消費税 = 0;
};

// One row of T_消費税集計: the sums of a tax category at one line rate (and, for the simplified
// method, one business kind as stored on the lines, 0 when a line has none).
struct 消費税集計行 {
    int32_t コード = 0, ID = 0;
    QString 税区分名;
    int16_t 課税区分 = 0, 属性 = 0;
    QString 貸借;
    税率区分 税率;        // the lines' rate
    double 区分税率 = 0;  // T_税区分.税率, the category's own
    std::optional<int16_t> 事業区分;
    int64_t 借方税抜 = 0, 借方税 = 0, 貸方税抜 = 0, 貸方税 = 0;

    // The tax-included amount on the category's own side ("借" rows count debit minus credit).
    int64_t includedOnOwnSide() const;
};

// The general method: the sums of the covered lines per category code and line rate (rows in that
// order), each side to the category of that side. A line on an ordinary account adds its amount
// excluding tax and its tax; a line on one of the two tax accounts adds its amount excluding tax as tax.
// Ordinary lines without a category (or of code 0) are left out; a tax-account line without one is refused
// with its slips named, as is a line at a rate outside the table. An empty text, "RecordSet is Empty" when
// nothing was found, else the error.
QString aggregateGeneral(std::vector<消費税集計行>& rows, jet::Database& company, const 消費税条件& condition,
                         const 税勘定& accounts);
// The simplified method: the covered lines of categories of 課税区分 2 per code, line rate and
// business kind, each side to its own category; a line on one of the two tax accounts adds its amount
// excluding tax as tax, as in the general method, so that both returns take the same sales.
QString aggregateSimplified(std::vector<消費税集計行>& rows, jet::Database& company,
                            const 消費税条件& condition, const 税勘定& accounts);

// Replaces the rows of T_消費税集計 in the local database in one transaction: on failure the table
// keeps its previous rows.
QString writeWorkTable(jet::Database& local, const std::vector<消費税集計行>& rows);

// A period whose lines need two local shares (5 % beside 3 %, 8 % or 10 %; the 8 % before the reduced
// rate beside 10 %) cannot go on one return: the text that refuses it, naming 消費税V2 where its
// schedules serve, else asking for the period in parts; empty when one local share serves, and for
// any period holding 10 % or the reduced 8 % when `byShareServes` (a return taking its local tax
// per share; 消費税V2 has no column for those rates).
QString refuseMixedLocalShares(const std::vector<消費税集計行>& rows, bool byShareServes);

// The business kind a stored 事業区分 stands for: stored 2–6 are the kinds 1–5 (2 卸売業 … 5 その他
// the fourth, 6 サービス業等 the fifth); 0, 1 and anything else are no kind (slot 0).
int businessKind(std::optional<int16_t> stored);

// Sales of the simplified method per business kind (index 0 no kind, 1–5): the national tax and
// the amount excluding tax of each sales row (属性 2), each rounded down on its own, "借" rows
// subtracting.
struct 事業区分別売上 {
    int64_t net[6] = {}, tax[6] = {};
};
事業区分別売上 salesByKind(const std::vector<消費税集計行>& rows);
// The national tax of the bad-debt rows (属性 4, "借"), rounded down row by row.
int64_t badDebtTax(const std::vector<消費税集計行>& rows);

// The tax-included sums of the mixed-rate schedules: 14 groups of 4 slots, slot 1 at 3 %, slot 2
// at 5 %, slot 3 at 8 % (standard) and slot 0 their total, or the whole sum of a group that is not
// split by rate (exports 16, non-taxable sales 17, 20, securities 18). Groups: 0 sales (8), 5 sales
// returns (9), 6 purchases (2, 3, 4, 22, 23), 7 common purchases (4), 8 purchase returns (5),
// 9 bad debts (10), 10 bad debts recovered (11), 11 purchases for non-taxable sales only (3, 23).
// Sales add on the credit side, purchases on the debit.
struct 税込金額表 {
    int64_t cell[14][4] = {};
};
// Fills the table from the covered lines. A line of a rate-split category at a rate without a
// column (10 %, reduced 8 %, any other) is refused with its rates and sums named, and so is a line
// of a reduced-rate category (codes 31–35), named with its code, name and sum on its own side.
QString aggregateMixedRates(税込金額表& table, jet::Database& company, const 消費税条件& condition);
