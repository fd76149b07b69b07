#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The printed schedule 5 of the simplified method: one line per row of T_消費税簡易付表5 in its
// order (label, first amount, share, amount). Amounts print as "#,###,###" (0 and empty print
// nothing), shares above 0 as "0.00%" (0.75 as 75.00%), others as nothing.
class Report消費税簡易付表5 : public report::Report {
public:
    Report消費税簡易付表5();

    void set期間(const QString& text);
};
