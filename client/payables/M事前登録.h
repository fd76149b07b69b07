#pragma once

#include <QString>
#include <memory>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

// The pre-registered templates of the transaction screen: the list its picker offers and the copy
// of a chosen template's lines into the record being entered, and the covering-letter text.
namespace templates {

// The templates of the kind ("費用" or "支払") numbered above 0, each an array [順番, メモ] in number
// order; "登録データがありません" when there is none.
QString sfGet登録データ(const QString& kind, vb::CollectionPtr& list);

// What the copy leaves for the screen's 件数 and 合計金額: `set` false leaves both boxes empty.
struct Totals {
    bool set = false;
    vb::Currency total;
    int32_t count = 0;
};

// What the copy needs of the record on the screen.
struct Target {
    QString kind;                           // "費用" or "支払"
    vb::Variant recordNumber;               // the record's 順番 as typed
    vb::Variant recordKey;                  // the record's key (its link column on the lines)
    std::shared_ptr<ado::Recordset> lines;  // the record's lines
    vb::CollectionPtr methods;              // T_支払方法 rows as arrays by column
    vb::CollectionPtr suppliers;            // T_名簿 rows as arrays by column
    vb::Variant methodID;                   // 支払: the method chosen on the screen (Null: none)
};

// Copies the lines of template `number` into the record: lines without a supplier go, the template's
// lines follow the kept ones, numbered from 1. On a payment the template's lines get the fee the
// chosen method gives a typed line (0 without a method) and the amount less it as their net amount;
// a bank transfer works out every line's fee and net amount again. The totals are set (on a payment
// once a method is chosen). Nothing happens for a
// record or template number not above 0 or a template without lines. `notice` receives a text the
// screen shows ("支払方法の登録がない"). Result string.
QString sf登録データ利用2(const Target& target, int32_t number, Totals& totals, QString& notice);

// The covering-letter text of row `number` of T_拝送文面; empty when there is none or on any failure.
QString sfGet拝送文面(int32_t number);

}  // namespace templates
