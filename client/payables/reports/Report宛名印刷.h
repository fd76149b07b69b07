#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The address label, one a page: postal code ("〒000-0000"), the two address lines, the name lines
// and the department, and the registered-mail mark in large red characters, one under the other, in
// a red frame.
class Report宛名印刷 : public report::Report {
public:
    Report宛名印刷();

    // "簡易書留", or "　書留　" for plain registered mail.
    void set書留(const QString& text);
    const QString& 書留() const { return 書留_; }

private:
    QString 書留_;
};
