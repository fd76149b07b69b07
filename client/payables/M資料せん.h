#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}
class CB伝票検索;

// The supplier statement: the journal lines of one main account in a period, with the supplier
// whose number equals the line's sub-account code on the chosen side. The roster (number, name,
// address) is copied from the payables file into the local T_名簿, the report engine fills the local
// T_仕訳データ (output kind 1), and one query joins the two.
namespace statement {

struct Conditions {
    vb::Variant from;  // the period's dates; Empty or Null when not given
    vb::Variant to;
    QString account;   // the main-account number as typed
    QString amount;    // the smallest amount as typed ("" for 0)
    int16_t side = 1;  // 1 借方, any other value 貸方
};

// The answer of a build whose period or account is missing; the screen says it as its own message.
inline const QString kIncomplete = QStringLiteral("条件設定に不備があります");

// Builds the statement's data: opens the payables file (its failure is the answer as it stands),
// copies the roster in one transaction of the local database (a failure leaves the former copy),
// then checks the conditions (kIncomplete, the copy made) and runs the engine. Result string: ""
// done, kIncomplete, the engine's "RecordSet is Empty" or "Cancel", or a failure chain. `copied` is
// told when the roster copy is done.
QString sfデータ作成(const Conditions& conditions, CB伝票検索& engine,
                     const std::function<void()>& copied = {});

// The rows of the list, in date, code and name order, read from the local database.
QString sfRows(const Conditions& conditions, std::shared_ptr<ado::Recordset>& rows);

}  // namespace statement
