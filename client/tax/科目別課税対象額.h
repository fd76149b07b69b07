#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/tax/消費税集計.h"

namespace jet {
class Database;
}

// One side's sums of a row of T_消費税対象集計: tax-included, non-taxable (the entered amounts of
// the untaxed lines, unset when there are none), excluding tax and tax.
struct 側別課税対象額 {
    int64_t 税込 = 0;
    std::optional<int64_t> 非課税;
    int64_t 税抜 = 0, 税 = 0;
    bool operator==(const 側別課税対象額&) const = default;
};

// One row of the table of taxable amounts by account: a main account, or a main account and one of
// its sub-accounts (コード 0 and no name for the main-account row of the sub-account layout).
struct 科目別課税対象額行 {
    int32_t 主科目の順番 = 0;
    QString 主科目名;
    std::optional<int32_t> コード;
    std::optional<QString> 副科目名;
    側別課税対象額 借方, 貸方;
    QString 貸借区分;
};

// The table from the covered lines (the screen's condition: period, journal types, live lines of
// live slips), in order of 主科目の順番 and コード. A line side counts as taxed when its tax is
// above 0 and as non-taxable when its tax is 0.
// Per main account: every account with a taxed line on either side, each side summed over all its
// covered lines on that side. Per sub-account: every pair of account and sub-account with a taxed
// line; an account with taxed lines without sub-account gets a main-account row summing all its
// lines; a side whose tax sum is not above 0 adds nothing to its row, and a row without such a
// side is left out. An empty text, "RecordSet is Empty" for no row, else the error.
QString aggregateByAccount(std::vector<科目別課税対象額行>& rows, jet::Database& company,
                           const 消費税条件& condition, bool bySubAccount);
// Replaces the rows of T_消費税対象集計 in one transaction.
QString writeByAccountTable(jet::Database& local, const std::vector<科目別課税対象額行>& rows);
