#pragma once

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

// The bank-transfer fee of one payment line. A payment method that is not a transfer costs its flat
// fee; a transfer costs nothing when the paying company bears the fee or the amount is within the
// supplier's 手数料持ち額, else the cell of the method's fee table for the supplier's bank (same
// branch, same bank, affiliated bank, other bank) and the amount's tier (below 以上1, from 以上1,
// from 以上2 when 以上2 is set). Bank and branch codes are compared as numbers; 系列銀行コード is read
// as four-digit bank codes. A missing row, a code or amount not above 0 and an empty cell give 0.
namespace payables_fee {

// Positions in a T_支払方法 row (an array of its column values in table order).
enum Method {
    kMethodID = 0,
    k支払区分 = 3,
    k銀行コード = 4,
    k支店コード = 7,
    k以上1 = 16,
    k以上2 = 17,
    k同一支店 = 18,
    k他店 = 21,
    k他行 = 24,
    k系列銀行コード = 27,
    k系列他行 = 28,
    k手数料金額 = 38,
};
// Positions in a T_名簿 row.
enum Supplier {
    k順番 = 1,
    k銀行NO = 5,
    k支店NO = 6,
    k手数料負担 = 55,
    k手数料持ち額 = 62,
};

// The fee for the method's row, the supplier's row (Empty when the line names no known supplier)
// and the amount.
vb::Currency fee(const vb::Variant& method, const vb::Variant& supplier, const vb::Variant& amount);

// Whether the bank code is one of the four-digit codes in the text of 系列銀行コード.
bool isAffiliated(const QString& affiliatedCodes, const QString& bankCode);

}  // namespace payables_fee

// The fee of a line: the method whose ID is given in the method rows and the supplier whose 順番
// is the line's code in the supplier rows (both collections of row arrays).
vb::Currency sf振込手数料計算(const vb::CollectionPtr& methods, const vb::CollectionPtr& suppliers,
                              const vb::Variant& code, const vb::Variant& amount,
                              const vb::Variant& methodID);
