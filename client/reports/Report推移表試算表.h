#pragma once

#include <QString>
#include <memory>

#include "runtime/report/Report.h"
#include "runtime/vb/Variant.h"

// The printed month-stepped trial balance: one line per row of T_推移表of試算表 (department, code,
// account and sub-account name, one amount per period) under a page header with the tax label and
// the period headings. The family differs in its number of period columns: 12 (months, headings
// with the year), 14 (期首, twelve 期中 months, 決算) and 15 (with 中間 after the sixth month), whose
// headings leave out the year ("04月期首"). Amounts print as "#,###,###" (zero and Null print nothing),
// the code of a total row (10000 and above) as nothing.
class Report推移表試算表Type : public report::Report {
public:
    int periods() const { return periods_; }
    void set税(const QString& text);
    // The period table: label (i, 0) heads period column i + 1 and names the column it prints.
    void set月の推移(const vb::Variant& periods);

protected:
    explicit Report推移表試算表Type(int periods);

private:
    void buildHeader();
    void buildDetail();
    int periods_;
};

class Report推移表試算表Type12 : public Report推移表試算表Type {
public:
    Report推移表試算表Type12() : Report推移表試算表Type(12) {}
};

class Report推移表試算表Type14 : public Report推移表試算表Type {
public:
    Report推移表試算表Type14() : Report推移表試算表Type(14) {}
};

class Report推移表試算表Type15 : public Report推移表試算表Type {
public:
    Report推移表試算表Type15() : Report推移表試算表Type(15) {}
};

// A new member of the family for 12, 14 or 15 period columns.
std::shared_ptr<Report推移表試算表Type> newReport推移表試算表(int periods);
