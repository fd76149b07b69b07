#include "runtime/jet/SharedConnection.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QHash>

#include "runtime/jet/Functions.h"
#include "runtime/jet/JetError.h"

namespace jet {

namespace {

constexpr int kBusyTimeoutMs = 10000;

QHash<QString, std::weak_ptr<SharedConnection>>& registry() {
    static QHash<QString, std::weak_ptr<SharedConnection>> handles;
    return handles;
}

[[noreturn]] void notADatabase(const QString& path) {
    raise(err::kFailed, u"データベースの形式を認識できません。('"_qs + path + u"')"_qs);
}

sqlite3* openHandle(const QString& path, bool allowEmptyFile) {
    if (!allowEmptyFile && QFileInfo(path).size() == 0) notADatabase(path);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    auto fail = [&](bool format) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        if (format) notADatabase(path);
        raise(err::kFailed, u"データベース '"_qs + path + u"' を開けません。("_qs + message + u')');
    };
    if (rc != SQLITE_OK) fail(false);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Texts in double quotes are never names: the translator has made them single-quoted strings.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Reading the schema is what tells a database from any other file.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail((sqlite3_extended_errcode(db) & 0xff) == SQLITE_NOTADB);
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) fail(false);
    registerJetFunctions(db);
    return db;
}

}  // namespace

std::shared_ptr<SharedConnection> SharedConnection::acquire(const QString& canonicalPath,
                                                            bool allowEmptyFile) {
    auto& handles = registry();
    if (auto existing = handles.value(canonicalPath).lock()) return existing;
    std::shared_ptr<SharedConnection> shared(
        new SharedConnection(openHandle(canonicalPath, allowEmptyFile), canonicalPath));
    handles.insert(canonicalPath, shared);
    return shared;
}

bool SharedConnection::isOpen(const QString& canonicalPath) {
    return !registry().value(canonicalPath).expired();
}

SharedConnection::~SharedConnection() {
    if (!frames_.isEmpty()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    auto& handles = registry();
    if (handles.value(path_).expired()) handles.remove(path_);
}

void SharedConnection::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) raiseSqlite(db_);
}

// SQLite ends a transaction by itself after some failures; the stack follows it.
void SharedConnection::forgetIfEnded() {
    if (sqlite3_get_autocommit(db_)) frames_.clear();
}

int SharedConnection::begin(const void* owner) {
    forgetIfEnded();
    Frame frame{owner, {}};
    if (frames_.isEmpty()) {
        exec("BEGIN IMMEDIATE");
    } else {
        frame.savepoint = "jet_sp" + QByteArray::number(++savepointCounter_);
        exec(("SAVEPOINT " + frame.savepoint).constData());
    }
    frames_.append(frame);
    return depth(owner);
}

qsizetype SharedConnection::topFrameOf(const void* owner) const {
    for (qsizetype i = frames_.size() - 1; i >= 0; --i)
        if (frames_[i].owner == owner) return i;
    return -1;
}

void SharedConnection::commit(const void* owner) {
    forgetIfEnded();
    const qsizetype i = topFrameOf(owner);
    if (i < 0) raise(err::kNoTransaction, u"トランザクションが開始されていません。"_qs);
    const Frame frame = frames_[i];
    exec(frame.savepoint.isEmpty() ? "COMMIT" : ("RELEASE " + frame.savepoint).constData());
    frames_.resize(i);
}

void SharedConnection::rollback(const void* owner) {
    forgetIfEnded();
    const qsizetype i = topFrameOf(owner);
    if (i < 0) raise(err::kNoTransaction, u"トランザクションが開始されていません。"_qs);
    const Frame frame = frames_[i];
    frames_.resize(i);
    if (frame.savepoint.isEmpty()) {
        exec("ROLLBACK");
    } else {
        exec(("ROLLBACK TO " + frame.savepoint).constData());
        exec(("RELEASE " + frame.savepoint).constData());
    }
}

int SharedConnection::depth(const void* owner) const {
    int n = 0;
    for (const Frame& f : frames_) n += f.owner == owner ? 1 : 0;
    return n;
}

void SharedConnection::transferOwner(const void* from, const void* to) {
    for (Frame& f : frames_)
        if (f.owner == from) f.owner = to;
}

void SharedConnection::abandon(const void* owner) {
    while (depth(owner) > 0) {
        try {
            rollback(owner);
        } catch (...) {
            frames_.clear();  // the handle is in autocommit again after a failed rollback
        }
    }
}

}  // namespace jet
