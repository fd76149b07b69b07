#pragma once

#include <QString>
#include <QStringList>

#include "runtime/report/Report.h"

// The printed taxable sales ratio statement over the parent/child print data of
// T_課税売上割合計算: one group per kind of sales (何売上) with a block of three lines per category
// (code and name with 売上金額, rate with 消費税額, 対価の額) and the group's "売上合計" of 対価の額
// ("#,##0", 0 prints 0), the ratio's explanation under the last group. Amounts print as
// "#,###,###": 0 and empty print nothing.
class Report課税売上割合計算書 : public report::Report {
public:
    Report課税売上割合計算書();

    void set期間(const QString& text);
    void set説明(const QString& text);
    // The rate of the row of 順番 n printed as the n-th name; a row without one prints its percent.
    void set税率(const QStringList& byOrder) { rates_ = byOrder; }

private:
    QStringList rates_;
};
