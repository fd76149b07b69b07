/*
 * Defines the work-table names and run flags that the trial-balance code shares.
 */
#include "client/engine/trialbalance/試算表Globals.h"

QString g試算表テーブル名, g試算表仕訳データテーブル名;
QString g決算書テーブル名, g決算書仕訳データテーブル名;
QString g副科目集計表テーブル名, g副科目集計表仕訳データテーブル名;
bool g販売費及び一般管理費あり = false, g労務費あり = false, g製造経費あり = false;
double g主科目40007残高 = 0;
int16_t g集計中断 = 0;
