/*
 * Prices one transfer by elimination: fee first settles the cases that cost nothing or a flat
 * amount, and only what remains reaches the fee table, where groupOf gives a starting column and
 * tierOf an offset that are added together. sf振込手数料計算 serves callers that hold only numbers: it
 * searches both row collections and hands the rows it finds to fee. Nothing is kept between calls.
 * Cells are read by position, so the arrays must keep the column order of the enums.
 */
#include "client/payables/M振込手数料.h"

#include <QRegularExpression>

#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace payables_fee {

namespace {

bool isGiven(const vb::Variant& v) { return !v.isNull() && !v.isEmpty(); }

vb::Currency money(const vb::Variant& v) { return isGiven(v) ? vb::CCur(v) : vb::Currency(); }

// A bank or branch code as its number; -1 when the text holds none.
int64_t codeNumber(const vb::Variant& v) {
    const QString text = dfNullToStr(v).trimmed();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    return ok ? n : -1;
}

// The first cell of the fee group for the supplier's bank and branch.
int groupOf(const vb::Variant& method, const vb::Variant& supplier) {
    const int64_t bank = codeNumber(supplier(k銀行NO));
    // Two codes without a number both read as -1, so the test for 0 or more keeps them from
    // passing as the same bank. The own bank is settled here, before the affiliated list is looked
    // at.
    if (bank >= 0 && bank == codeNumber(method(k銀行コード)))
        return codeNumber(supplier(k支店NO)) >= 0 &&
                       codeNumber(supplier(k支店NO)) == codeNumber(method(k支店コード))
                   ? k同一支店
                   : k他店;
    return isAffiliated(dfNullToStr(method(k系列銀行コード)), dfNullToStr(supplier(k銀行NO))) ? k系列他行
                                                                                              : k他行;
}

// 0 below 以上1, 1 from 以上1, 2 from 以上2 (when it is set).
int tierOf(const vb::Variant& method, vb::Currency amount) {
    // With 以上1 at 30000 and 以上2 blank, 29999 gives 0 and 30000 or more gives 1. A blank 以上1 counts
    // as 0, so a positive amount then starts at tier 1.
    if (amount < money(method(k以上1))) return 0;
    const vb::Currency second = money(method(k以上2));
    if (second == vb::Currency()) return 1;
    return amount >= second ? 2 : 1;
}

}  // namespace

bool isAffiliated(const QString& affiliatedCodes, const QString& bankCode) {
    bool ok = false;
    const qlonglong bank = bankCode.trimmed().toLongLong(&ok);
    if (!ok) return false;
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    for (auto run = digits.globalMatch(affiliatedCodes); run.hasNext();) {
        const QString codes = run.next().captured();
        // Stepping by four keeps a match from straddling two codes: "00010005" holds 1 and 5 but
        // not 100. A remainder shorter than four digits is ignored.
        for (qsizetype at = 0; at + 4 <= codes.size(); at += 4)
            if (codes.mid(at, 4).toLongLong() == bank) return true;
    }
    return false;
}

vb::Currency fee(const vb::Variant& method, const vb::Variant& supplier, const vb::Variant& amount) {
    return vb::trapValue(vb::Currency(), [&] {
        if (!isGiven(method) || !isGiven(amount)) return vb::Currency();
        const vb::Currency paid = vb::CCur(amount);
        if (paid <= vb::Currency()) return vb::Currency();
        // Decided before the supplier is looked at, so a flat fee applies even when the supplier's
        // row is Empty.
        if (vb::CLng(dfNullToZero(method(k支払区分))) != 3) return money(method(k手数料金額));
        if (!isGiven(supplier)) return vb::Currency();
        if (vb::CLng(dfNullToZero(supplier(k手数料負担))) == 1) return vb::Currency();
        // An amount equal to the limit is still free. A blank limit reads as 0 and never applies,
        // because the amount is above 0 here.
        if (money(supplier(k手数料持ち額)) >= paid) return vb::Currency();
        // For another branch of the same bank and the second tier this reads column 21 + 1 = 22.
        return money(method(groupOf(method, supplier) + tierOf(method, paid)));
    });
}

}  // namespace payables_fee

namespace {

// The first row whose column at `position` holds the number.
vb::Variant rowWith(const vb::CollectionPtr& rows, int position, const vb::Variant& number) {
    if (!rows) return {};
    const double wanted = vb::CDbl(number);
    for (const vb::Variant& row : *rows)
        if (!row(position).isNull() && vb::CDbl(dfNullToZero(row(position))) == wanted) return row;
    return {};
}

}  // namespace

vb::Currency sf振込手数料計算(const vb::CollectionPtr& methods, const vb::CollectionPtr& suppliers,
                              const vb::Variant& code, const vb::Variant& amount,
                              const vb::Variant& methodID) {
    return vb::trapValue(vb::Currency(), [&] {
        if (code.isNull() || code.isEmpty() || vb::CDbl(code) <= 0) return vb::Currency();
        if (methodID.isNull() || methodID.isEmpty()) return vb::Currency();
        const vb::Variant method = rowWith(methods, payables_fee::kMethodID, methodID);
        const vb::Variant supplier = rowWith(suppliers, payables_fee::k順番, code);
        // A supplier that was not found goes on as Empty, and fee decides what that means for the
        // method.
        return payables_fee::fee(method, supplier, amount);
    });
}
