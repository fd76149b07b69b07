#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class C相手科目集計表;
class I相手科目問い合わせ;
namespace jet {
class Database;
}

// The counter-account run of the inquiry screen: for the chosen main accounts over the date range, the
// live lines' amounts per counter account of the same side, in the local work table T_相手科目集計
// (per department when departments are chosen). A side without a counter account (a compound entry,
// 諸口) is booked on the "諸口" row; the attribution then moves the 諸口 amount of each group whose 諸口
// line stands alone on its side to the accounts of the group's other side, and lists the slips whose
// 諸口 amounts stay.
//
// Results: "" done, "主科目が選択されていません", "条件設定に不備があります" (a group node that stands
// for no department), or an error chain (dfSemCreate lines joined by " | ", innermost first).
class C相手科目集計作成 {
public:
    // The screen (not owned) whose choices the run reads and whose bar it moves.
    explicit C相手科目集計作成(I相手科目問い合わせ& screen) : screen_(screen) {}

    // The whole run: conditions, T_相手科目集計 built and attributed, written once at the end (a run
    // that fails or is stopped leaves the last run's rows). On success 部門あり tells whether the
    // result is per department (col部門 then lists the chosen departments).
    QString sf相手科目データ作成();
    // Where句 and col部門 from the screen; 部門あり set when the run is per department.
    QString sf条件文作成_相手(bool& 部門あり);
    // T_相手科目集計 rebuilt from the journal: one grouped statement (or its shares while the
    // operator's command is open), written in one transaction.
    QString sf相手科目データ作成Sub(bool 部門あり);
    // The attribution of the 諸口 rows, company-wide and per department.
    QString sf諸口伝票();
    QString sf諸口伝票_部門();

    // The condition text of the last build: " (departments) and  (accounts) and (date range)".
    QString Where句;
    // The chosen departments of the last build: display text ("順番 名") and 順番.
    std::vector<std::pair<QString, int32_t>> col部門;
    // The slips whose 諸口 amounts remain after the last attribution; a slip with several 諸口 groups
    // appears once per group.
    std::vector<int32_t> Arry諸口伝票ID;
    // Whether the last successful run was per department.
    bool 部門あり = false;

private:
    // The slips' shares the run reads a share at a time while the operator's command is open
    // (ado::ReadSteps), telling the command its progress between two reads: conditions on the line's
    // slip ID, so that the lines of a slip are in one share, in the order of the slips. Without a
    // command open (or with one slip), one share without condition.
    static std::vector<QString> slipShares(jet::Database& company);
    // The build's rows, in memory.
    QString build(bool departments, C相手科目集計表& table);
    // The attribution of the table's 諸口 rows in memory; attributeSaved of those of T_相手科目集計.
    QString attribute(C相手科目集計表& table, bool departments);
    QString attributeSaved(bool departments);

    I相手科目問い合わせ& screen_;
};
