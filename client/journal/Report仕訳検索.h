#pragma once

#include <QString>
#include <memory>

#include "runtime/report/Report.h"

namespace ado {
class Recordset;
}

// The journal list report: the lines of T_仕訳データ by month (a heading "4 月度", a month total and a
// new page after each month) and by slip (a heading with date, number, journal and slip type, and a
// subtotal), each line on two rows: debit side, credit side, description. Amounts print as
// "#,###,###" (0 and Null print nothing); the totals as ¥ and "#,##0".
class Report仕訳検索 : public report::Report {
public:
    Report仕訳検索();

    // The three-level set the report shows: months (rst仕訳), their slips (rst仕訳GrID) and the
    // slips' lines (rst仕訳明細), read from T_仕訳データ of the local database. "RecordSet is Empty"
    // when the table has no rows.
    static QString sf仕訳検索データ(std::shared_ptr<ado::Recordset>& rst);
};

// The names the journal reports print for the stored codes; other values print unchanged.
QString df仕訳タイプ名(const vb::Variant& code);
QString df伝票タイプ名(const vb::Variant& code);
