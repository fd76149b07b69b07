#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The printed trial balance over the shaped print data of frm試算表 (departments, their statements,
// the lines): one group per department, which starts a page, headed "【name】" and the statement's
// name, with the column headings, again at the top of every page the statement goes on to; lines
// with code, account name, sub-account name (this layout) and the five amounts in the trial
// balance's amount format. The page header carries the title "試算表", the page number, the date,
// the company name, the period and the tax basis.
class Report試算表 : public report::Report {
public:
    Report試算表() : Report試算表(true) {}

    void set会社名(const QString& text);
    void set期間(const QString& text);
    void set税(const QString& text);

protected:
    explicit Report試算表(bool subAccounts);
};

// The same without the sub-account column.
class Report試算表副科目なし : public Report試算表 {
public:
    Report試算表副科目なし() : Report試算表(false) {}
};
