#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Currency.h"

// One side of a slip row record. The department, main account and sub-account hold the display
// number and code as typed until the checks replace them by their IDs; the other texts are the
// values as the row holds them (numbers as text).
struct 仕訳行SideType {
    QString 部門, 主科目, 副科目;
    QString 入力金額, 税金額;
    QString 税処理, 税区分ID, 税率, 事業区分;
    int16_t 端数計算 = 0;
    vb::Currency 税抜金額, 税込金額;
};

// The slip row record: one ledger row as a journal line with the ledger account on one side and
// the counter account on the other. 伝票タイプ "1" 入金伝票, "2" 出金伝票, "3" 振替伝票.
struct 仕訳行DataType {
    int16_t 付箋 = 0;
    QString 伝票タイプ;
    QString 日付;
    仕訳行SideType 借方, 貸方;
    QString 摘要;
};
