#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The printed sub-account summary over the shaped print data of frm副科目集計表: one group per
// department, which starts a page; lines with main-account code and name, sub-account code and name
// and the five amounts (zero blank, but 0 in 残高). The page header carries the title
// "副科目集計表", page number, date, period, company, tax basis, the summary's title and the column
// headings.
class Report副科目集計表2 : public report::Report {
public:
    Report副科目集計表2();

    void set部門名(const QString& text);
    void set会社名(const QString& text);
    void set期間(const QString& text);
    void set税(const QString& text);
};
