#pragma once

#include <QString>
#include <QStringList>

#include "runtime/report/Report.h"

// The printed tax computation statement over the parent/child print data of T_消費税計算書: the
// period with the deduction method and the statement's summary under the title, one group per
// section title in section order with a block per category (net amount, tax, tax-included sum,
// national part) and the group's "税額4%の合計" ("#,##0", 0 prints 0). Amounts print as
// "#,###,###": 0 and empty print nothing.
class Report消費税計算書 : public report::Report {
public:
    Report消費税計算書();

    void set期間(const QString& text);
    void set説明(const QString& text);
    // The rate of the row of 順番 n printed as the n-th name; a row without one prints its percent.
    void set税率(const QStringList& byOrder) { rates_ = byOrder; }

private:
    QStringList rates_;
};
