/*
 * Writes the bank transfer file of one stored payment and change-locks that payment. The lines
 * with their payees' accounts are read first, then come the folder check and the operator's
 * questions, then the payer's account from the payment method. Only a build without problems
 * reaches the transaction, which sets the lock and writes the file. A stop by the operator or the
 * setup gives an empty result, while a failure comes back as text.
 */
#include "client/payables/M振込データ作成.h"

#include <QDate>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/PayablesData.h"
#include "client/payables/data/ZenginFile.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace payables_transfer {

namespace {

using payables_data::eachRow;

// Null becomes empty text here because CStr raises an error on Null.
QString text(const ado::Recordset& row, const char16_t* column) {
    const vb::Variant v = row.value(QString::fromUtf16(column));
    return v.isNull() ? QString() : vb::CStr(v);
}

QString text(const jet::Query& row, int column) {
    const vb::Variant v = row.value(column);
    return v.isNull() ? QString() : vb::CStr(v);
}

// The payment's lines with their payees' accounts, read in one query straight from the file.
std::vector<zengin::PayeeLine> payeeLines(const vb::Variant& id) {
    std::vector<zengin::PayeeLine> lines;
    jet::Database db = jet::Database::open(g取引先MDBPath, gDBPassword);
    // The LEFT JOIN keeps a line whose supplier is not in T_名簿, so that it arrives with empty
    // account fields instead of silently missing from the payment.
    jet::Query q = db.query(QStringLiteral(
        "SELECT T_支払明細.取引先名, T_支払明細.差引金額, T_名簿.取引先ID, T_名簿.銀行NO, T_名簿.支店NO, "
        "T_名簿.預金区分, T_名簿.口座番号, T_名簿.取引先名ｶﾅ FROM T_支払明細 LEFT JOIN T_名簿 ON "
        "T_支払明細.取引先ID = T_名簿.取引先ID WHERE T_支払明細.支払ID = ? ORDER BY T_支払明細.順番, "
        "T_支払明細.支払明細ID"));
    q.bind(1, id);
    while (q.next()) {
        zengin::PayeeLine line;
        // Counts the rows as read, so the first line is 1 whatever its stored 順番.
        line.line = int(lines.size()) + 1;
        line.取引先名 = text(q, 0);
        if (const vb::Variant amount = q.value(1); !amount.isNull()) line.差引金額 = vb::CCur(amount);
        // The joined 取引先ID is Null exactly when T_名簿 has no row for the line.
        line.registered = !q.value(2).isNull();
        line.銀行NO = text(q, 3);
        line.支店NO = text(q, 4);
        line.預金区分 = text(q, 5);
        line.口座番号 = text(q, 6);
        line.取引先名ｶﾅ = text(q, 7);
        lines.push_back(line);
    }
    return lines;
}

// The payment's method; 振込TYPE stays Null when the payment names no stored method.
zengin::Requester requesterOf(const QString& id, vb::Variant& transferType) {
    zengin::Requester r;
    eachRow(QStringLiteral(
                "SELECT T_支払方法.* FROM T_支払 INNER JOIN T_支払方法 ON T_支払.支払方法ID = T_支払方法.ID "
                "WHERE T_支払.支払ID = %1;")
                .arg(id),
            [&](const ado::Recordset& row) {
                transferType = row.value(QStringLiteral("振込TYPE"));
                // The braces fill the fields by position, so this order must match the declaration
                // of zengin::Requester.
                r = {text(row, u"銀行採番コード"), text(row, u"口座名義"),   text(row, u"銀行コード"),
                     text(row, u"銀行名カナ"),     text(row, u"支店コード"), text(row, u"支店名カナ"),
                     text(row, u"預金区分"),       text(row, u"口座番号")};
            });
    return r;
}

// Whether the payment is change-locked: an earlier transfer file of it was written.
bool lockedAlready(const QString& id) {
    const vb::Variant lock = payables_data::scalar(
        QStringLiteral("SELECT T_支払.変更ロック FROM T_支払 WHERE T_支払.支払ID = %1;").arg(id));
    // Only the value 1 means locked; a Null lock counts as unlocked.
    return dfNullToLong(lock) == 1;
}

}  // namespace

QString sf振込データ作成(const vb::Variant& 支払ID, const QString& dateText, I振込データ確認& ask) {
    const QString name = QStringLiteral("sf振込データ作成 ");
    return vb::trap(name, [&]() -> QString {
        // This literal goes into the SQL texts of the helpers and of the lock update, while
        // payeeLines binds the number as a parameter.
        const QString id = payables_data::numberLiteral(支払ID);
        const std::vector<zengin::PayeeLine> lines = payeeLines(vb::CLng(dfNullToZero(支払ID)));
        if (lines.empty()) return QString();
        if (g全銀データPath.isEmpty()) {
            ask.stopped(QStringLiteral("ファイルを保存するフォルダーが登録されていません"));
            return QString();
        }
        // The question is put only for a locked payment, because && skips yesNo when lockedAlready
        // gives false.
        if (lockedAlready(id) &&
            !ask.yesNo(QStringLiteral("この支払は振込データを作成済みです。もう一度作成しますか")))
            return QString();
        if (!ask.confirm(dateText + QStringLiteral("で処理します"))) return QString();
        // The operator confirms the text as given, before it is parsed. A date that does not
        // exist, such as 2024/02/30, parses as invalid and ends with the message below.
        const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy/MM/dd"));
        if (!date.isValid()) return QStringLiteral("振込日が日付ではありません(%1)").arg(dateText);
        vb::Variant transferType;
        const zengin::Requester requester = requesterOf(id, transferType);
        if (transferType.isNull()) return QStringLiteral("支払方法が登録されていません");
        // A 振込TYPE other than 2 is told through `ask` and gives an empty result, unlike the
        // missing method above, which is returned as a failure.
        if (vb::CLng(transferType) != 2) {
            ask.stopped(QStringLiteral("振込TYPEが違います"));
            return QString();
        }
        const zengin::Built built = zengin::buildTransferFile(requester, date, lines);
        // Problems are returned one a line, before the lock or the file is touched.
        if (!built.ok()) return QStringLiteral("振込データを作成できません\n") + built.problems.join(u'\n');
        QString failed;
        // The lock is set before the file is written, so an error in the update leaves no file
        // behind. The callback returns false when writing fails, and `failed` carries the reason
        // out of the lambda.
        payables_data::inTransaction([&](jet::Database& db) {
            db.execute(
                QStringLiteral("UPDATE T_支払 SET T_支払.変更ロック = 1 WHERE T_支払.支払ID = %1;").arg(id));
            failed = zengin::writeTransferFile(g全銀データPath, built.bytes);
            return failed.isEmpty();
        });
        if (!failed.isEmpty()) return failed;
        // Told only once the transaction is over and the file written; a total of 1234567 shows as
        // 1,234,567.
        ask.notice(QStringLiteral("振込データを作成しました(%1件 %2円)。この支払は変更ロックしました")
                       .arg(built.count)
                       .arg(vb::Format(vb::Variant(built.total), QStringLiteral("#,##0"))));
        return QString();
    });
}

}  // namespace payables_transfer
