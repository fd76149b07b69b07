#pragma once

#include <QString>
#include <cstdint>

// The per-run work tables of the trial balance, the statements and the sub-account summary in the
// company file: "" until a run made them; the screens drop them and clear the names when they close.
extern QString g試算表テーブル名, g試算表仕訳データテーブル名;
extern QString g決算書テーブル名, g決算書仕訳データテーブル名;
extern QString g副科目集計表テーブル名, g副科目集計表仕訳データテーブル名;

// Set by the period step: a classification held as one main account with sub-accounts
// (販売費及び一般管理費, 労務費, 製造経費) whose main-account rows were taken out.
extern bool g販売費及び一般管理費あり, g労務費あり, g製造経費あり;
// The closing balance of stage 40007 as the last aggregation without departments found it.
extern double g主科目40007残高;
// -1 once the operator has cancelled a month-stepped run; 0 from the start of each run.
extern int16_t g集計中断;
