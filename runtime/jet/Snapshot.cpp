#include "runtime/jet/Snapshot.h"

#include <sqlite3.h>

#include "runtime/jet/JetError.h"
#include "runtime/jet/SharedConnection.h"

namespace jet {

Snapshot::Snapshot(const QString& path) : db_(openDataHandle(path, false)) {
    try {
        // A deferred transaction takes its view of the file at its first read, and keeps it to its end.
        execOn(db_, "BEGIN");
        execOn(db_, "SELECT count(*) FROM sqlite_master");
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

Snapshot::~Snapshot() {
    // Ending the read transaction lets the file's log be folded back again.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

Query Snapshot::query(const QString& sqliteSql) {
    const QByteArray sql = sqliteSql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        raiseSqlite(db_);
    return Query(nullptr, stmt);
}

}  // namespace jet
