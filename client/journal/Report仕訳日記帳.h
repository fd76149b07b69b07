#pragma once

#include <QString>
#include <memory>

#include "runtime/report/Report.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

// The journal daybook: the live slips of a period straight from the company file, each with its
// live lines on two rows (debit side, credit side, description), a subtotal per slip and a grand
// total; amounts in the company's amount format (0 prints "0", a Null tax nothing), totals with ¥.
class Report仕訳日記帳 : public report::Report {
public:
    Report仕訳日記帳();

    // The period of month button i (0-11) of a fiscal year that starts on `start`: from start + i
    // months to the day before start + i + 1 months (the calendar month when the year starts on the
    // 1st, whole days otherwise).
    static void df月の期間(const vb::Variant& start, int i, vb::Variant& from, vb::Variant& to);
    // The two-level set the report shows: the slips (rst仕訳伝票) of the period and their live lines
    // (rst仕訳伝票明細), read from the open company file. "RecordSet is Empty" when no live slip lies
    // in the period.
    static QString sfRst印刷データ設定(const vb::Variant& from, const vb::Variant& to,
                                       std::shared_ptr<ado::Recordset>& rst);
};
