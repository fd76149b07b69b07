#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The printed return: one line per row of T_消費税申告書 in No order (caption, formula, number on the
// form, amount) under the title, the period and the tax system. Amounts print as "#,###,###": 0
// and empty print nothing.
class Report消費税申告書 : public report::Report {
public:
    Report消費税申告書();

    void set期間(const QString& text);
    void set制度等(const QString& text);
};
