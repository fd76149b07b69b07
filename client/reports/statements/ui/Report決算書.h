#pragma once

#include <QString>

#include "runtime/report/Report.h"
#include "runtime/vb/Event.h"

// The printed financial statements over the six-level print data (決算書印刷データ.h): a cover page
// with the title in a frame of ※ marks, the period and the company; then per department its
// statements, each on pages of its own, with its title, period, company, tax mode and unit, the
// statement blocks, sections and classification groups as headings, one line per row in the inner
// or outer description and amount columns, and the statement's notes at its foot. Amounts print
// with thousands separators and no decimals, 0 as blank; outer descriptions print without "【" and
// "】".
class Report決算書 : public report::Report {
public:
    Report決算書();

    void set会社名(const QString& text);
    void set住所1(const QString& text);
    void set住所2(const QString& text);
    void set期(const QString& text);
    void set自(const QString& text);
    void set至(const QString& text);
    void set税(const QString& text);
    void set現在(const QString& text) { 現在_ = text; }

    // Raised once when the operator closes the report's window.
    vb::Event<> Rclose;

protected:
    void Terminate() override { Rclose.raise(); }

private:
    void setCaption(const QString& band, const QString& label, const QString& text);
    QString 現在_;
};
