/*
 * Most calls run inside a trap, fetch the server object through serverOf and hand its answer to
 * chained, where an empty text stays success. A series is sfExecuteTransOn, sfExecuteTrans for the
 * statements, then sfExecuteTransOff. A failed step does not roll back here: the caller has to
 * call sfExecuteTransCancel.
 */
#include "Proxy/CProxy.h"
#include "Server/IServer.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

// Free SQL, the transaction series and the edit lock, passed to the proxy's server object with the
// proxy's own line added to a failure. The transaction lives in the server object.

namespace {

// The server object, or error 91 when there is none.
IServer& serverOf(const std::shared_ptr<IServer>& server) {
    // Raised inside the callers' traps, so a missing server comes out as their failure text, or as
    // -1 from dfisSQLRecordCount.
    if (!server) throw vb::Error(vb::err::kObjectNotSet);
    return *server;
}

QString chained(const QString& answer, const QString& procedure, const QString& message) {
    return answer.isEmpty() ? QString() : chainError(answer, procedure, -1, message);
}

}  // namespace

QString CProxy::sfDatasetExecute(const vb::Variant& strSQL) {
    const QString procedure = QStringLiteral("IProxy_sfDatasetExecute ");
    return vb::trap(procedure, [&] {
        // Null is tested first, so CStr never has to convert it.
        if (strSQL.isNull() || vb::CStr(strSQL).isEmpty())
            return chainError(QString(), procedure, -1, QStringLiteral("引数が空です"));
        return chained(serverOf(server_).sfDatasetExecute(strSQL), procedure,
                       QStringLiteral("m_Server.sfDatasetExecuteの呼び出しでエラー"));
    });
}

QString CProxy::sf編集処理(const vb::Variant& strHeadSQL, int16_t 値) {
    const QString procedure = QStringLiteral("IProxy_sf編集処理 ");
    return vb::trap(procedure, [&] {
        const QString answer = serverOf(server_).sf編集処理(strHeadSQL, 値);
        // "NO" is an outcome, not a failure, so it goes back unchanged. An empty answer, success
        // elsewhere, counts as a failure here.
        if (answer == QLatin1String("OK") || answer == QLatin1String("NO")) return answer;
        return chainError(answer, procedure, -1, QStringLiteral("サーバーからデータを受け取れません"));
    });
}

QString CProxy::sfExecuteTransOn() {
    return vb::trap(QStringLiteral("IProxy_sfExecuteTransOn "), [&] {
        // The chained line names the server's procedure; the trap's own name marks errors raised
        // on the way.
        return chained(serverOf(server_).sfExecuteTransOn(), QStringLiteral("m_Server.sfExecuteTransOn "),
                       QStringLiteral("TransOn出来ません"));
    });
}

QString CProxy::sfExecuteTrans(const vb::Variant& strSQL) {
    return vb::trap(QStringLiteral("IProxy_sfExecuteTrans "), [&] {
        return chained(serverOf(server_).sfExecuteTrans(strSQL), QStringLiteral("m_Server.sfExecuteTrans "),
                       QStringLiteral("Execute出来ません"));
    });
}

QString CProxy::sfExecuteTransOff() {
    return vb::trap(QStringLiteral("IProxy_sfExecuteTransOff "), [&] {
        return chained(serverOf(server_).sfExecuteTransOff(), QStringLiteral("m_Server.sfExecuteTransOff "),
                       QStringLiteral("TransOff出来ません"));
    });
}

void CProxy::sfExecuteTransCancel() {
    // Untrapped: an error raised by the server's rollback reaches the caller.
    if (server_) server_->sfExecuteTransCancel();
}

int32_t CProxy::dfisSQLRecordCount(const vb::Variant& strSQL) {
    // -1 cannot be a row count, so 0 still means a SELECT without rows.
    return vb::trapValue(int32_t{-1}, [&] { return serverOf(server_).dfisSQLRecordCount(strSQL); });
}
