#pragma once

#include <QString>

// Carrying the closing balances of the open year into the registered next year's file again.
namespace yearend {

// The check of the target: registered (canonical paths compared), not the file in use, the same
// company, the next 決算期; the empty text, or the message of the first check that fails.
QString sfファイル検証(const QString& target);

// Writes the closing balances of the statement table (g決算書テーブル名 in the open file) into the
// target's opening balances, matched by department, account and sub-account numbers and names;
// balance-sheet accounts only (小科目分類 below 30), 前期繰越利益 from 当期未処分利益, which opens
// at 0. One transaction of the target (the open file attached and only read), zeroing included:
// the target is either as before or fully carried. Drops the statement work tables at the end.
QString sf次年度へ繰り越す(const QString& target, bool resetAll);

// The whole 実行: check, refuseSidesWithoutDepartment, kind-9 run, carry; nothing is written when
// one of the first two refuses.
QString sf残高を繰越す(const QString& target, bool resetAll);

}  // namespace yearend
