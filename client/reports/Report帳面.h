#pragma once

#include <QString>
#include <map>
#include <utility>

#include "client/engine/帳面ページ.h"
#include "runtime/report/Report.h"
#include "runtime/report/ReportFont.h"

// The printed account ledger: one account's rows of T_帳面表示データ (lines with their running
// balance, month and cumulative rows), two text lines a row, under a page header with the account
// title, company name, tax mode, page number, date of printing and the column headings. The screen
// that prints binds the rows in their order and sets the header texts; the report formats amounts
// with the company's amount format and dates as "yy/mm/dd" (Null prints empty).
class Report帳面 : public report::Report {
public:
    // The page header starts at the top of the paper, whatever the document's stored top margin:
    // a page then holds one block of 29 rows' height (the carried-in row, 27 rows' height of lines,
    // the carried-out row).
    static constexpr int kTopMargin = 0;

    Report帳面();

    void set会社名(const QString& name);
    void set税(const QString& text);
    void set科目名(const QString& title);

    // The height a row with these texts prints in, in rows of the detail band's height: 1, or more
    // where a text wraps on at the smallest size and grows the row (帳面行の高さ for the page layout).
    double rowsOf(const 帳面行の文字& texts);

private:
    // The height each text box (by its column) takes with a text, measured once.
    int heightOf(const QString& column, const QString& text);

    report::TwipsFonts fonts_;
    std::map<std::pair<QString, QString>, int> heights_;
};
