#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The printed account ledger: one account's rows of T_帳面表示データ (lines with their running
// balance, month and cumulative rows), two text lines a row, under a page header with the account
// title, company name, tax mode, page number, date of printing and the column headings. The screen
// that prints binds the rows in their order and sets the header texts; the report formats amounts
// with the company's amount format and dates as "yy/mm/dd" (Null prints empty).
class Report帳面 : public report::Report {
public:
    // The page header starts at the top of the paper, whatever the document's stored top margin:
    // a page then holds one block of 29 rows (the carried-in row, 27 lines, the carried-out row).
    static constexpr int kTopMargin = 0;

    Report帳面();

    void set会社名(const QString& name);
    void set税(const QString& text);
    void set科目名(const QString& title);
};
