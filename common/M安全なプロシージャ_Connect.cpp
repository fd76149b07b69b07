/*
 * Opens Jet data files by path and optional password, either as a trial or to hand the open
 * connection on. Both entry points refuse an empty path, build and prepare a new connection inside
 * an error trap, and only then open it. An error while preparing comes back as a line named after
 * the entry point, a failed opening as one fixed line shared by both.
 */
#include "common/M安全なプロシージャ_Connect.h"

#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ConnectionString.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/vb/Error.h"

namespace connect_detail {

QString jetConnectionString(const QString& path) { return ado::ConnectionString::forJetFile(path); }

void prepare(ado::Connection& connection, const QString& path, const QString& password) {
    connection.setConnectionString(jetConnectionString(path));
    if (!password.isEmpty()) connection.setProperty(QStringLiteral("Jet OLEDB:Database Password"), password);
}

}  // namespace connect_detail

namespace {

QString notOpened() {
    return dfSemCreate(QStringLiteral("sfOpenLocal "), -1, QStringLiteral("データベースが開けません"),
                       QString());
}

}  // namespace

QString sfConnectOK(const QString& path, const QString& password) {
    if (path.isEmpty()) return QStringLiteral("sfConnectOK Pathが空です");
    // Declared outside the lambda because the connection is still needed after the trap, for
    // opening and closing.
    std::shared_ptr<ado::Connection> connection;
    const QString prepared = vb::trap(QStringLiteral("sfConnectOK "), [&] {
        connection = std::make_shared<ado::Connection>();
        connect_detail::prepare(*connection, path, password);
        return QString();
    });
    if (!prepared.isEmpty()) return prepared;
    if (!ado::openQuietly(*connection)) return notOpened();
    connection->close();
    return {};
}

QString sfGetConnect(std::shared_ptr<ado::Connection>& connection, const QString& path,
                     const QString& password) {
    if (path.isEmpty()) return QStringLiteral("sfGetConnect Pathが空です");
    const QString prepared = vb::trap(QStringLiteral("sfGetConnect "), [&] {
        // After this assignment the caller's earlier pointer is replaced, even if prepare or the
        // opening then fails.
        connection = std::make_shared<ado::Connection>();
        connect_detail::prepare(*connection, path, password);
        return QString();
    });
    if (!prepared.isEmpty()) return prepared;
    return ado::openQuietly(*connection) ? QString() : notOpened();
}
