#include "Server/CServer.h"
#include "Server/ServerTrap.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"

namespace {

const QString kLockName = QStringLiteral("IServer_sf編集処理 ");

// Writes the value into 編集中 of the first row the SELECT returns, in the SELECT's own order, and
// answers "OK", or "NO" when it returns no row. Test and set are one step: the transaction takes the
// file's write lock before the SELECT is read, so of two users racing for a free record the second
// reads only after the first has committed its mark, finds the record taken and is told "NO".
QString markFirstRow(const std::shared_ptr<ado::Connection>& cn, const QString& sql, int16_t value) {
    jet::Transaction transaction(cn->database());
    auto rs = std::make_shared<ado::Recordset>();
    const bool opened = vb::trapValue(false, [&] {
        rs->open(sql, cn, ado::adOpenKeyset, ado::adLockOptimistic);
        return true;
    });
    if (!opened)
        return dfSemCreate(kLockName, -2, QStringLiteral("sfOpenRecordsetBySQLの呼び出しでエラー"),
                           QString());
    rs->fields().item(QStringLiteral("編集中"));  // a SELECT without the column is refused (3265)
    if (rs->bof() && rs->eof()) return QStringLiteral("NO");
    rs->setValue(QStringLiteral("編集中"), value);
    rs->update();
    transaction.commit();
    return QStringLiteral("OK");
}

}  // namespace

QString CServer::sf編集処理(const vb::Variant& strHeadSQL, int16_t 値) {
    if (dbPath_.isEmpty())
        return dfSemCreate(kLockName, -1, QStringLiteral("strDBPath がありません"), QString());
    if (mdbOrSql_ != 0) return QString();
    return trapNamed(kLockName, [&] {
        ado::ScopedConnection cn(newConnection());
        return cn.open() ? markFirstRow(cn.shared(), vb::CStr(strHeadSQL), 値)
                         : dfSemCreate(kLockName, -4, QStringLiteral("Can not cn.Open"), QString());
    });
}
