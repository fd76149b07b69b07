#pragma once

#include <QString>
#include <memory>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

// The questions the payment creation puts to the operator.
class I支払データ確認 {
public:
    virtual ~I支払データ確認() = default;
    // Yes gives true, No false.
    virtual bool yesNo(const QString& question) = 0;
    // The text the operator confirmed; the empty text when the operator cancels.
    virtual QString inputBox(const QString& prompt, const QString& proposed) = 0;
};

namespace payment_creation {

// What the creation reads of the expense shown on the screen.
struct Expense {
    vb::Variant id;                         // 費用ID; not above 0 for a record not yet saved
    std::shared_ptr<ado::Recordset> lines;  // the expense's lines (read through a clone of their own)
    QString date;                           // the screen's date text, proposed as the payment date
    vb::CollectionPtr methods;              // T_支払方法 rows as arrays by column
    vb::CollectionPtr suppliers;            // the mode's T_名簿 rows as arrays by column
};

// Turns the expense into payments of the payables file (g取引先MDBPath): one T_支払 per payment
// method of its lines, numbered after the highest 順番 of the table, dated as the operator answers,
// with the method's fee accounts; one T_支払明細 per line with a method, numbered 1, 2 … in the
// expense's order over all payments, with its transfer fee and the net amount; each payment's
// 件数 and 合計金額 (the sum of the gross amounts). The payments made earlier from the expense are
// replaced, after two questions, in the same transaction: nothing changes unless all of it is written.
//
// The empty text when the payments were made and when the operator stopped it (No, a cancelled or
// wrong date) or the expense is not saved; "支払定義エラー" when a line names a method that is not
// listed; a refusal naming each earlier payment that is change-locked or posted (they are not
// replaced); otherwise the failure line.
QString sf支払データ作成(const Expense& expense, I支払データ確認& ask);

}  // namespace payment_creation
