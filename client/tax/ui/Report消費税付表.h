#pragma once

#include <QString>

#include "runtime/report/Report.h"

// A printed mixed-rate schedule (付表1 or 付表2-(2)): one line per row of its work table in 順番
// order, the row's caption (field 区分), its number on the form and the 3 %, 4 % and 6.3 % columns
// and 合計 as "#,##0", under the title and the column captions repeated on every page.
class Report消費税付表 : public report::Report {
public:
    Report消費税付表();
    // The caption of the title and of the caption column ("区　　　分" by design).
    void set表題(const QString& text);
    void set区分(const QString& text);
};

// A printed listing of tax-included sums: rate, category code and name, main-account number and
// name and the sum as "#,##0", one line per row, under the title.
class Report消費税集計 : public report::Report {
public:
    Report消費税集計();
    void set表題(const QString& text);
};
