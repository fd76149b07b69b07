#pragma once

#include "tests/support/CompanyFile.h"

// The golden company the ledger, trial-balance and screen tests share: the template's chart, a
// fiscal year from 2024-04-01 to 2025-03-31, departments 本社 (順番 1), 東店 (3) and 西店 (4), the
// last two in the group folder 店舗 (順番 2), balanced opening balances per department (売掛金 with
// the sub-accounts 甲商事 and 乙商店), and 18 slips: 期首仕訳 and 決算仕訳, tax-included (税込自動)
// and tax-excluded (税別入力) lines at 10 %, a three-line 諸口 slip, the '借-' account
// 期末商品棚卸高, 法人税等, a deleted slip, a deleted line and a side without department.
// Every amount is written as it stands (no save pass), so the tests can compute their cells by hand.
class Goldco : public CompanyFile {
public:
    Goldco();
    // IDs of T_部門 by name.
    static constexpr int k本社 = 1, k東店 = 2, k西店 = 3, k店舗 = 4;
};
