#pragma once

#include "runtime/report/Report.h"

// The printed counter-account totals: one line per row of the screen's print data (department,
// counter account and the four amounts, "#,###,##0", a zero as 0 and a negative with a leading minus)
// and the grand totals of the four amounts ("#,##0") at the end. Without departments the department
// columns are hidden and the others close up to the left.
class Report相手科目集計表 : public report::Report {
public:
    Report相手科目集計表();

    // False hides the department heading and columns and moves the rest left by their width.
    void set部門(bool departments);
};
