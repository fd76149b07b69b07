/*
 * Turns typed report conditions into ordered ranges: department codes from two boxes, and dates
 * and types from a journal-type range. The date rules take the fiscal year from g会社, which must
 * hold the company beforehand.
 */
#include "client/reports/試算表条件.h"

#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/vb/Convert.h"

namespace {
bool inPeriod(int16_t type) { return type == 8 || type == 9 || type == 10; }
QDate dateOf(const vb::Variant& v) { return vb::toQDate(v); }
}  // namespace

void set部門範囲(検索条件DataType& r, const QString& fromCode, const QString& toCode) {
    if (!fromCode.isEmpty()) {
        r.部門From = fromCode;
        r.部門To = toCode.isEmpty() ? fromCode : toCode;
    } else if (!toCode.isEmpty()) {
        r.部門From = toCode;
        r.部門To = toCode;
    }
    // Codes are compared as numbers: 20 to 5 becomes 5 to 20, although as text "20" sorts before
    // "5".
    if (!r.部門From.isNull() && vb::Val(vb::CStr(r.部門To)) < vb::Val(vb::CStr(r.部門From)))
        std::swap(r.部門From, r.部門To);
}

QDate df中間決算日() {
    const QDate start = dateOf(g会社.会計期間開始日);
    // A year starting on 1 April gives 1 September here and 30 September as the result.
    const QDate month = QDate(start.year(), start.month(), 1).addMonths(5);
    return month.addDays(month.daysInMonth() - 1);
}

仕訳タイプ期間 apply仕訳タイプ(int16_t first, int16_t last, QDate from, QDate to) {
    const QDate start = dateOf(g会社.会計期間開始日);
    const QDate end = dateOf(g会社.会計期間終了日);
    仕訳タイプ期間 p{from, to, first, last};
    if (first == 1) p.from = start;
    // The order of these tests matters, since later ones overwrite dates set earlier.
    if (last == 1) p.from = p.to = start;
    if (first == 4) p.from = df中間決算日();
    if (last == 4) p.to = df中間決算日();
    if (first == 7) p.from = p.to = end;
    if (last == 7) p.to = end;
    // Comes after the date rules, because the type is derived from the final date.
    if (inPeriod(first)) p.type = df期間区分(vb::Variant::date(p.from));
    if (inPeriod(last)) p.typeTo = df期間区分(vb::Variant::date(p.to));
    return p;
}
