#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The covering letter "拝 送 案 内", one a page: the addressee with "殿", the sender's block of the open
// company (postal code, address, name, TEL and FAX), the letter text (the standard letter unless a
// text is given) and the table of the due date and the face amount ("¥#,##0").
class Report拝送印刷 : public report::Report {
public:
    Report拝送印刷();

    // A text that is not empty replaces the standard letter; an empty one keeps it.
    void set文面(const QString& text);
    void set支払期日(const QString& date);
    void set振出日(const QString& date);
    const QString& 文面() const { return 文面_; }
    const QString& 支払期日() const { return 支払期日_; }
    const QString& 振出日() const { return 振出日_; }

private:
    QString 文面_, 支払期日_, 振出日_;
};
