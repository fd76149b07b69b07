#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The payment sheet "支 払 登 録": the company's name, the heading with the payment's ID, date and
// method, the memo, the lines (number, code, supplier, amount, fee and net amount in the company's
// amount format, note) and after the last line the totals of amount and net amount as "¥#,##0" (the
// fee has none); with two-decimal amounts the totals are left out.
class Report取引支払 : public report::Report {
public:
    Report取引支払();

    void set日付(const QString& text);
    void set会社名(const QString& text);
    void set備考(const QString& text);
    const QString& 日付() const { return 日付_; }
    const QString& 会社名() const { return 会社名_; }
    const QString& 備考() const { return 備考_; }

private:
    void setHeaderCaption(const QString& label, const QString& text);

    QString 日付_, 会社名_, 備考_;
};
