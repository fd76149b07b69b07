#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The printed taxable amounts by account: one line per row of T_消費税対象集計 in order of
// 主科目の順番 and コード, both sides' tax-included, non-taxable, net and tax sums, under the title,
// the period and the page number. Amounts print as "#,###,###": 0 and empty print nothing. The
// main-account layout (width 14460) leaves out the sub-account columns that the sub-account
// layout (width 15540) prints.
class Report科目別課税対象額集計表主 : public report::Report {
public:
    Report科目別課税対象額集計表主();
    void set期間(const QString& text);
};

class Report科目別課税対象額集計表副 : public report::Report {
public:
    Report科目別課税対象額集計表副();
    void set期間(const QString& text);
};
