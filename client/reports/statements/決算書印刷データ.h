#pragma once

#include <QString>
#include <memory>

namespace ado {
class Recordset;
}

// The print data of the laid-out T_決算書 (local database): one parent/child set of six levels,
// department (rst決算書), statement (rst決算書sub1), statement block (sub2), section (sub3),
// classification group (sub4) and lines (sub5), each level linked to its parent by the department
// and its own key. The set is read once, on the program's shared handle of the local database, where
// the report-form rewrite has just written its rows.
//
// Result: "" with the set in `rst` (or nothing built when the company data are not a data file),
// "RecordSet is Empty" when no department of the set reaches a single printable line, else the
// "sfRst決算書印刷データ設定 " error line. Departments and statements that have no line of their own
// do not hide the lines of the others.
QString sfRst決算書印刷データ設定(std::shared_ptr<ado::Recordset>& rst);

// The data-shaping command itself (its two optional pieces by the company's settings).
QString df決算書印刷コマンド(bool 部門指定, bool 製造原価報告書なし);
