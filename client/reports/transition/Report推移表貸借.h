#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The printed debit and credit transition: one line per row of T_推移表貸借 in NO order (period,
// main and sub-account names, balance brought forward, debits, credits, closing balance) under the
// title "貸借の推移表", the run's period and tax label and the column headings. An account's names
// print on its first period only: the line of any other period leaves them blank. Amounts print as
// "#,###,##0" (zero as 0).
class Report推移表貸借 : public report::Report {
public:
    Report推移表貸借();

    // The run's period and tax label, printed at the top right.
    void set会計期間(const QString& text);
    // The label of the run's first period: the lines that print the account's names.
    void set最初の年月(const QString& label) { firstPeriod_ = label; }

private:
    QString firstPeriod_;
};
