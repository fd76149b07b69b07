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

// The texts of a ledger row that may wrap when it is printed.
struct 帳面行の文字 {
    QString 相手主科目, 相手副科目, 相手部門, 摘要;
};

// The height a ledger row prints in, in rows of the ledger's row height: 1 for a row whose texts fit
// their places, more for one that grows. Empty: every row takes 1.
using 帳面行の高さ = std::function<double(const 帳面行の文字&)>;

// Lays one account's ledger rows out as printed pages that hold 27 rows' height between their carried
// rows: `rows` holds the account's rows of T_帳面表示データ, opened for update in the order 日付,
// 行タイプ, ID, 順番. Each row gets its position + 1 as 順番, an opening row "繰越" goes first (順番 1),
// and every page that more rows follow gets a pair "次項へ繰越" (its last row's 順番 + 0.5) and
// "前項より繰越" (+ 0.6) that carries the running balance of the page's last row that has one (a
// month total has none; the opening balance while no row has) and the debit and credit sums since
// the last month total (a row whose 相手主科目 holds "月 計" sets them back to 0). A page ends
// before a row whose height (`height`, 1 for every row when empty) does not fit in what is left of
// it: 27 rows a page where every row fits its place. Without rows nothing is added. Raises vb::Error
// where the recordset does; the caller keeps the transaction.
void sf帳面ページ割付(ado::Recordset& rows, const 帳面ページの科目& account, const 帳面行の高さ& height = {});

// Lays out every account of the ledger run of output kind `kind` (its rows of T_残高参照) in the
// local work database, all in one transaction: an account's rows of T_帳面表示データ are those of
// its 主科目の順番, or of its 主副コード (compared as text) when `perSub`, and also of its
// 部門の順番 when the run has more than one department. An account listed twice is laid out once.
// `progress`(k, n) after the k-th of n accounts; `height` as for sf帳面ページ割付. Raises vb::Error;
// nothing is written then.
void sf帳面ページ割付全科目(int16_t kind, const vb::Variant& 日付From, bool perSub,
                            const std::function<void(int, int)>& progress, const 帳面行の高さ& height = {});

// The condition on one account's rows of T_帳面表示データ, given its row of T_残高参照, as SQL on
// the table's columns.
QString sf帳面科目条件(const ado::Recordset& account, bool perSub, bool byDepartment);
