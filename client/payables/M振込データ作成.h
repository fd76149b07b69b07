#pragma once

#include <QString>

#include "runtime/vb/Variant.h"

// The questions the transfer-file command puts to the operator.
class I振込データ確認 {
public:
    virtual ~I振込データ確認() = default;
    virtual void notice(const QString& text) = 0;
    // Why the setup stops the file (no folder, a method that is no 総合振込): told as a notice.
    virtual void stopped(const QString& why) { notice(why); }
    // OK gives true, Cancel false.
    virtual bool confirm(const QString& text) = 0;
    // Yes gives true, No false; No is the preselected answer.
    virtual bool yesNo(const QString& question) = 0;
};

namespace payables_transfer {

// Writes the transfer file 全銀協データ支払.txt of the stored payment 支払ID into g全銀データPath,
// its payees' accounts read from T_名簿 in one query, and then sets the payment's 変更ロック to 1 so
// that it is not sent twice; a payment already locked is written again only when the operator says
// so. The empty text when the file was written or the operator or the setup stopped it (no line, no
// folder, No to writing a locked payment again, Cancel on the date, a method that is no 総合振込);
// otherwise the failure, which for bad fields lists every bad line and field, with nothing written.
QString sf振込データ作成(const vb::Variant& 支払ID, const QString& dateText, I振込データ確認& ask);

}  // namespace payables_transfer
