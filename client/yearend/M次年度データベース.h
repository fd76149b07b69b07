#pragma once

#include <QDate>
#include <QString>

// The next fiscal year's company data file: made from the open company's closing year, with its
// master tables, its opening balances and the next period, then registered (not opened).
namespace yearend {

// A date one calendar year later; 29 February becomes 28 February.
QDate oneYearLater(const QDate& date);

struct NextYearRequest {
    QString programFolder;  // where the template Brelmar_KaimoNew.mdb lies (none: the copy case)
    QString 決算期;         // the next 決算期 as typed
};

struct NextYearResult {
    QString path;    // the new file
    int number = 0;  // its DataBaseNo
};

// Makes and registers the next year's file from the statement table of the closing year's kind-9
// run (g決算書テーブル名 in the open company file). The file is built whole as a hidden work file
// beside its final path: a compacted copy of the template (or of the closing file, its slips then
// deleted and their counters reset), then in one transaction the closing year's master tables (the
// closing file attached, only read), the opening balances and the next period; checked, written to
// disk and renamed onto a free name, never over a file. Only then, in one transaction of the local
// database, the registry row (BackUpPass empty) and the screen settings. The work file is held while
// the run builds it: before it starts, the run removes the work files that killed runs left (those of
// runs still at work stay) and registers a complete file of this company's next 決算期 that no
// registry row names (then nothing new is made). A file name that cannot be used is refused first.
// The closing year's statement work tables are dropped at the end. The empty text, or the failure
// text; a failure leaves nothing new.
QString sf次年度データベース作成2(const NextYearRequest& request, NextYearResult& result);

// Condition record 6 for the closing year's statements: the period of g会社, all journal types,
// 税抜税込 taxExcluded (1 or 2; 3 for a tax-exempt dealer), departments 1 to 9999 in department mode.
void df条件設定(int16_t taxExcluded);

// The kind-9 run of the closing year's statements on record 6 (df条件設定); the engine's result.
QString runStatements(int16_t taxExcluded);

// In department mode every closing balance is carried into the row of its department, and the
// statements take a line's side only under a department they list (not none, not one no longer
// registered, not a group folder). Sides of the closing year's live lines outside those would reach
// no row while their counter side still does, leaving the next year's opening balances unbalanced:
// the text that refuses the carry, naming each such account with its net amount (tax included) and
// asking for departments. Empty without departments or when every side has one.
QString refuseSidesWithoutDepartment();

// The whole 実行: a 決算期 that is no whole number of 1 or more refused as "条件設定に不備があります",
// refuseSidesWithoutDepartment, the kind-9 run on record 6 (df条件設定), then
// sf次年度データベース作成2; nothing is written when one of the first two refuses.
QString sf年度繰越処理(const NextYearRequest& request, int16_t taxExcluded, NextYearResult& result);

// The closing balance of the statement row `alias` in the meaning its account's opening balance has:
// the statements show a '借-' or '貸-' account's balances negated, so its carry turns the sign back.
QString carriedBalance(const QString& alias);

// Drops the statement run's work tables from the file and clears their names.
void dropStatementTables(const QString& file);

}  // namespace yearend
