#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

// The account a ledger is laid out for, and the values its added rows take.
struct 帳面ページの科目 {
    vb::Variant 部門の順番;    // written into the added rows unless Null or Empty
    vb::Variant 主科目の順番;  // written into the added rows unless Empty
    vb::Variant 主副コード;    // written unless Empty; Null is written as an empty text
    vb::Variant 開始残高;      // the opening row's balance, exact (Null counts as 0)
    vb::Variant 日付From;      // the opening row's date
    // The carried-forward rows take the date of the page's last row (the journal list) or none
    // (the ledger print).
    bool 繰越行に日付 = false;
};

// Lays one account's ledger rows out as printed pages of 28 lines: `rows` holds the account's rows
// of T_帳面表示データ, opened for update in the order 日付, 行タイプ, ID, 順番. Each row gets its
// position + 1 as 順番, an opening row "繰越" goes first (順番 1), and every page whose 27th row is
// not the account's last gets a pair "次項へ繰越" (順番 27p + 1.5) and "前項より繰越" (27p + 1.6)
// that carries the running balance of the page's last row that has one (a month total has none;
// the opening balance while no row has) and the debit and credit sums since the last month total (a
// row whose 相手主科目 holds "月 計" sets them back to 0). Without rows nothing is added. Raises
// vb::Error where the recordset does; the caller keeps the transaction.
void sf帳面ページ割付(ado::Recordset& rows, const 帳面ページの科目& account);

// Lays out every account of the ledger run of output kind `kind` (its rows of T_残高参照) in the
// local work database, all in one transaction: an account's rows of T_帳面表示データ are those of
// its 主科目の順番, or of its 主副コード (compared as text) when `perSub`, and also of its
// 部門の順番 when the run has more than one department. An account listed twice is laid out once.
// `progress`(k, n) after the k-th of n accounts. Raises vb::Error; nothing is written then.
void sf帳面ページ割付全科目(int16_t kind, const vb::Variant& 日付From, bool perSub,
                            const std::function<void(int, int)>& progress);

// The condition on one account's rows of T_帳面表示データ, given its row of T_残高参照, as SQL on
// the table's columns.
QString sf帳面科目条件(const ado::Recordset& account, bool perSub, bool byDepartment);
