#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "client/engine/transition/推移期間表.h"

class I推移問い合わせ;
namespace jet {
class Database;
}

// The transition run of the inquiry screen: the chosen accounts' movements per month (or per month
// and journal-type period) of the open company's fiscal year, in the local work tables
//   T_推移       one row per 年月 and account (or sub-account): debit and credit sums, signed 金額;
//   T_推移表     per account a movement row (Type 1) and a running-balance row (Type 2), one Currency
//                column per named entry of 推移期間表, then the two 合計 rows (コード 10000);
//   T_推移表貸借 per account and period the debit, credit and the balance before and after it.
// Each table is rebuilt in one transaction of the local database (gLocalConnection): a failed build
// leaves the table as the last good run left it.
//
// Results: "" done, a refusal text ("主科目が選択されていません", "副科目が選択されていません",
// "条件設定に不備があります"), or an error chain (dfSemCreate lines joined by " | ", innermost first).
class C推移表作成 {
public:
    // The screen (not owned) whose choices the run reads and whose bar it moves.
    explicit C推移表作成(I推移問い合わせ& screen) : screen_(screen) {}

    // The run: conditions, T_推移, T_推移表. 副科目指定 comes back -1 per sub-account, 0 per main account.
    QString sf推移データ作成(int16_t& 副科目指定);
    // The conditions from the screen: Having句, 期首残高SQL, タイプ (1 months, 2 periods), 部門指定 (-1
    // when departments are chosen or all of them are summed, 0 for a company without departments or 全社).
    QString sf条件文作成_推移(int16_t& タイプ, int16_t& 部門指定, int16_t& 副科目指定);
    // T_推移 per sub-account / per main account.
    QString sf推移データ作成Sub_主科目と副科目(int16_t タイプ, int16_t 部門指定);
    QString sf推移データ作成Sub_主科目のみ(int16_t タイプ, int16_t 部門指定);
    // 推移期間表 and T_推移表 from T_推移 and the opening balances.
    QString sf推移データ作成Sub_推移表テーブル作成(int16_t タイプ, int16_t 部門指定, int16_t 副科目指定);
    // Appends the two 合計 rows to T_推移表 through the local database.
    QString sfMake合計行(jet::Database& local);
    // T_推移表貸借 from T_推移 and T_推移表 of the last run.
    QString sf推移貸借データ作成(int16_t 副科目指定);

    // The condition texts of the last run that got past its account check, its table type, and the
    // period names of the last table build (read by the report screens).
    QString Having句;
    QString 期首残高SQL;
    int16_t 推移タイプ = 1;
    C推移期間表 推移期間表;

private:
    QString sf推移データ作成Sub(int16_t タイプ, int16_t 部門指定, bool 副科目);
    // Having句 of a share of the accounts: the run reads the lines' sums a share at a time, so that
    // the operator's command can show its progress and be stopped between two shares
    // (ado::ReadSteps); each account is in one share, and the shares together are Having句.
    std::vector<QString> sharesOfHaving句() const;

    I推移問い合わせ& screen_;
    QString departmentTerms_;   // the department part of Having句
    QStringList accountTerms_;  // the accounts of Having句, each once
};
