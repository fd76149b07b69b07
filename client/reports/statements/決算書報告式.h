#pragma once

#include <QString>
#include <cstdint>

// The rewrite of the statement run's T_決算書 (local database, gLocalConnection) into report form:
// every line shows one description and one amount in the inner (摘要1, 金額1) or the outer (摘要2,
// 金額2) columns, lines are numbered into sections (決算の部No), empty total lines disappear, the
// captions of a loss change, and every line carries the period text of its statement (日付). The
// appropriation proposal and the notes of the company file are added after it. Applied once per run,
// in this order: sf報告式, sf利益処分行追加 (appropriation only), sf注記 (whole company with notes).
// Every value that comes from data (department numbers, appropriation lines, notes, dates) is bound,
// never pasted into the statements.

// 当期純利益の表示: 1 keeps the line "(うち当期利益)", 2 removes it. "" or the "sf報告式 " error line;
// the statements already executed stay applied.
QString sf報告式(int16_t 当期純利益の表示);
// Adds the typed lines of T_決算利益処分 with an amount and its five total lines as section 9.
QString sf利益処分行追加();
// Copies the first 8 lines of each note of T_決算注記 onto the lines of its statement.
QString sf注記();
// Empties the sub-account names before the print data are built; never reports.
void sf副科目名消去();
