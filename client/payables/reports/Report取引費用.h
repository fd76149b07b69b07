#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The expense sheet "費用登録": the expense's lines (number, code, supplier, amount in the company's
// amount format, payment method, note) under the heading with the page number, and the total of the
// amounts ("#,##0") after the last line; with two-decimal amounts the total is left out.
class Report取引費用 : public report::Report {
public:
    Report取引費用();

    // "IDNo : " + the expense's ID + "    登録日 :" + its date, shown under the title.
    void set日付(const QString& text);
    const QString& 日付() const { return 日付_; }

private:
    QString 日付_;
};
