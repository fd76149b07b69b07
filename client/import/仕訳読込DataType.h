#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "runtime/vb/Currency.h"

// One line of the journal import file. The text members hold the fields as split from the file; the
// line checks overwrite the code members with the IDs they were found under, fill in the account's
// rounding mode and, for 税処理 4, its default tax category and business kind, compute the tax inside a
// tax-inclusive amount and work out the net and gross amounts of each side.
struct 仕訳読込Side {
    QString 部門;    // department 順番, then its ID
    QString 主科目;  // 主科目の順番, then 主科目ID
    QString 副科目;  // sub-account コード, then 副科目ID
    QString 入力金額;
    QString 税金額;    // empty: computed for 税処理 3
    QString 税処理;    // 1, 2, 3, 4 (account defaults, tax included) or empty; 4 becomes 3
    QString 税区分;    // T_税区分.コード, then its ID
    QString 税率;      // whole percent once checked (layout 2 may write 8, 0.08 or nothing)
    QString 事業区分;  // file kind 1-5, then the line code 2-6 (empty: no kind)
    int16_t 端数計算 = 0;
    vb::Currency 税抜金額;
    vb::Currency 税込金額;
};

struct 仕訳読込DataType {
    QString 区切り;  // "*" begins a slip, "**" marks a line to skip
    QString 仕訳タイプ;
    QString 日付;
    仕訳読込Side 借方;
    仕訳読込Side 貸方;
    QString 摘要;
    std::optional<QString> 定時仕訳ID;  // nullopt in the shorter field count
    std::optional<QString> 定時仕訳月;
};

// Layouts of the journal file, the screen's データ種類.
enum class 仕訳データ種類 { 仕訳データ = 1, 仕訳データ2 = 2 };
