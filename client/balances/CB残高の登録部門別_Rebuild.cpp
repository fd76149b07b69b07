#include <array>

#include "Proxy/CProxy.h"
#include "client/balances/CB残高の登録部門別.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/Transaction.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Error.h"

namespace {

// The statements of the rebuild, in the order they run. The departments are the rows of T_部門 with
// グループ 0 (never the root 0): the file itself, not a list in memory that may be stale or empty. No
// value is spliced into them; they compare the tables with each other.
const std::array<QString, 6> kRebuildSql = {
    // Rows of accounts that no longer exist.
    QStringLiteral("DELETE T_主科目残高.*, T_主科目残高.主科目ID, T_主科目.主科目ID "
                   "FROM T_主科目残高 LEFT JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID "
                   "WHERE (((T_主科目.主科目ID) Is Null));"),
    QStringLiteral("DELETE T_副科目残高.*, T_副科目残高.副科目ID, T_副科目.副科目ID "
                   "FROM T_副科目残高 LEFT JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID "
                   "WHERE (((T_副科目.副科目ID) Is Null));"),
    // Rows of departments that are gone, turned into folders, or the root.
    QStringLiteral("DELETE T_主科目残高.* FROM T_主科目残高 WHERE T_主科目残高.部門ID NOT IN "
                   "(SELECT T_部門.ID FROM T_部門 WHERE T_部門.グループ = 0 AND T_部門.ID <> 0);"),
    QStringLiteral("DELETE T_副科目残高.* FROM T_副科目残高 WHERE T_副科目残高.部門ID NOT IN "
                   "(SELECT T_部門.ID FROM T_部門 WHERE T_部門.グループ = 0 AND T_部門.ID <> 0);"),
    // Every (department, main account) pair without a row.
    QStringLiteral(
        "INSERT INTO T_主科目残高 ( 主科目ID, 部門ID, 期首残高, 期末残高, Enabled ) "
        "SELECT T_主科目.主科目ID, T_部門.ID, 0, 0, 1 FROM T_部門, T_主科目 "
        "WHERE T_部門.グループ = 0 AND T_部門.ID <> 0 AND NOT EXISTS "
        "(SELECT * FROM T_主科目残高 AS R WHERE R.部門ID = T_部門.ID AND R.主科目ID = T_主科目.主科目ID) "
        "ORDER BY T_部門.順番, T_主科目.主科目の順番;"),
    // Every (department, sub-account) pair without a row, whatever its account's 副科目設定.
    QStringLiteral(
        "INSERT INTO T_副科目残高 ( 副科目ID, 部門ID, 主科目ID, 期首残高, 期末残高, Enabled ) "
        "SELECT T_副科目.副科目ID, T_部門.ID, T_副科目.主科目ID, 0, 0, 1 "
        "FROM T_部門, T_副科目 INNER JOIN T_主科目 ON T_副科目.主科目ID = T_主科目.主科目ID "
        "WHERE T_部門.グループ = 0 AND T_部門.ID <> 0 AND NOT EXISTS "
        "(SELECT * FROM T_副科目残高 AS R WHERE R.部門ID = T_部門.ID AND R.副科目ID = T_副科目.副科目ID) "
        "ORDER BY T_部門.順番, T_主科目.主科目の順番, T_副科目.順番;"),
};

const QString kEmpty = QStringLiteral("Recordset is Empty");

bool noMainAccounts() { return !gCol主科目 || gCol主科目->count() <= 0; }

QString refuseNoMainAccounts(const QString& name) {
    return QStringLiteral(" | ") + dfSemCreate(name, -1, QStringLiteral("col主科目.Count <= 0"), QString());
}

// Ends the proxy's series on every path; an open series left by a failure is rolled back.
class SeriesEnd {
public:
    explicit SeriesEnd(IProxy& proxy) : proxy_(proxy) {}
    ~SeriesEnd() {
        if (!done_) proxy_.sfExecuteTransOff();
    }
    SeriesEnd(const SeriesEnd&) = delete;
    SeriesEnd& operator=(const SeriesEnd&) = delete;
    // Commits the series: its result is the commit's.
    QString commit() {
        done_ = true;
        return proxy_.sfExecuteTransOff();
    }

private:
    IProxy& proxy_;
    bool done_ = false;
};

}  // namespace

QString CB残高の登録部門別::sfMake残高テーブル() {
    const QString name = QStringLiteral("sfMake残高テーブル ");
    if (noMainAccounts()) return refuseNoMainAccounts(name);
    return vb::trap(name, [&]() -> QString {
        std::shared_ptr<ado::Connection> connection;
        sfGetConnect(connection, gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        ado::ScopedConnection scope(connection);
        if (!connection || !connection->isOpen())
            return dfSemCreate(name, -1, QStringLiteral("ServerCn Open Err"), QString());
        ado::Transaction transaction(*connection);
        for (const QString& sql : kRebuildSql) connection->execute(sql);
        transaction.commit();
        return QString();
    });
}

QString CB残高の登録部門別::sfMake残高テーブル2() {
    const QString name = QStringLiteral("sfMake残高テーブル2 ");
    if (noMainAccounts()) return refuseNoMainAccounts(name);
    return vb::trap(name, [&]() -> QString {
        IProxy& proxy = *proxyAll_;
        SeriesEnd series(proxy);
        proxy.sfSetType(enumAll);
        QString r = proxy.sfDataSetCriate(
            vb::Variant::null(),
            QStringLiteral("SELECT T_主科目.主科目ID FROM T_主科目 Where (((T_主科目.主科目ID) = 0)) "),
            proxyAllRstSubNo_[0], vb::Array::of({}));
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
        vb::Variant list = QStringLiteral("SELECT T_主科目.主科目ID FROM T_主科目");
        r = proxy.sfDataSetLoad(vb::Variant::null(), list, proxyAllRstSubNo_[0], 0);
        if (r == kEmpty) return r;
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        r = proxy.sfExecuteTransOn();
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfExecuteTransOn の呼び出しでエラー"));
        int32_t step = -4;
        for (const QString& sql : kRebuildSql) {
            r = proxy.sfExecuteTrans(sql);
            if (!r.isEmpty())
                return chainError(r, name, step, QStringLiteral("Proxy.sfExecuteTrans の呼び出しでエラー"));
            --step;
        }
        r = series.commit();
        if (!r.isEmpty())
            return chainError(r, name, step, QStringLiteral("Proxy.sfExecuteTransOff の呼び出しでエラー"));
        return QString();
    });
}
