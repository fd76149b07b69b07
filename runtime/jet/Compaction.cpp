#include "runtime/jet/Compaction.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>

#include "runtime/jet/Database.h"
#include "runtime/jet/HeldWorkFile.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/jet/SharedConnection.h"
#include "runtime/vb/Error.h"

namespace jet {

namespace {

// How long a compaction waits for others to close the file before it refuses.
constexpr int kExclusiveWaitMs = 2000;

WorkCopyHook& beforeReplace() {
    static WorkCopyHook hook = nullptr;
    return hook;
}

[[noreturn]] void inUse(const QString& path) {
    raise(err::kFileInUse, u"'"_qs + path + u"' を使用できません。ファイルは既に使用されています。"_qs);
}

bool isDatabaseFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// A plain SQLite handle on a work copy, closed by scope.
class PlainHandle {
public:
    PlainHandle(const QString& path, int flags) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_close_v2(db_);
            raise(err::kFailed, u"'"_qs + path + u"' を開けません。("_qs + message + u')');
        }
    }
    ~PlainHandle() { sqlite3_close_v2(db_); }
    PlainHandle(const PlainHandle&) = delete;
    PlainHandle& operator=(const PlainHandle&) = delete;
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// The hidden copy a compaction writes before it is complete, ".name.compact-XXXXXX" beside the file
// it becomes, held while the compaction runs.
class WorkCopy {
public:
    explicit WorkCopy(const QString& becomes) : file_(workFilePath(becomes, u"compact-"_qs + randomTag())) {}

    const QString& path() const { return file_.path(); }

    // Puts the copy at the target path with rename(2), which replaces a file there atomically
    // (QFile::rename would refuse). The program lets go of the file it replaces, and that file's
    // log goes with it: left beside the copy it would be read as the copy's.
    void moveTo(const QString& target) {
        const QFileInfo info(target);
        if (info.exists()) {
            SharedConnection::closeUnused(info.canonicalFilePath());
            if (SharedConnection::isOpen(info.canonicalFilePath())) inUse(target);
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(target + QLatin1String(suffix));
        if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(target).constData()) != 0)
            raise(err::kFailed, u"'"_qs + target + u"' を置き換えられません。"_qs);
    }

private:
    static QString randomTag() {
        static const QString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"_qs;
        QString tag;
        for (int i = 0; i < 6; ++i) tag += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
        return tag;
    }

    HeldWorkFile file_;
};

void vacuumInto(sqlite3* db, const QString& target) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &stmt, nullptr) != SQLITE_OK) raiseSqlite(db);
    const QByteArray name = target.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) raiseSqlite(db);
}

// Jet's compaction started each AutoNumber again after the table's largest key: one transaction on
// the handle.
void resetCounters(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'", -1, &stmt,
                           nullptr) != SQLITE_OK)
        raiseSqlite(db);
    const bool hasCounters = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    if (!hasCounters) return;
    QStringList tables;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_sequence", -1, &stmt, nullptr) != SQLITE_OK)
        raiseSqlite(db);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    QString sql = u"BEGIN;"_qs;
    for (const QString& t : tables) {
        sql += u"UPDATE sqlite_sequence SET seq = (SELECT coalesce(max(rowid), 0) FROM "_qs + quoteName(t) +
               u") WHERE name = '"_qs + QString(t).replace(u'\'', u"''"_qs) + u"';"_qs;
    }
    // A failed step leaves the transaction to the handle's closing, which rolls it back.
    execOn(db, (sql + u"COMMIT;"_qs).toUtf8().constData());
}

// Copies every page of the finished copy into the database on the handle, in one write transaction.
void copyPages(sqlite3* into, const QString& copy) {
    if (WorkCopyHook hook = beforeReplace()) hook(copy);
    PlainHandle from(copy, SQLITE_OPEN_READONLY);
    sqlite3_backup* backup = sqlite3_backup_init(into, "main", from.db(), "main");
    if (!backup) raiseSqlite(into);
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        if (sqlite3_errcode(from.db()) != SQLITE_OK) raiseSqlite(from.db());
        raiseSqlite(into);
    }
}

}  // namespace

ExclusiveFile::ExclusiveFile(const QString& path) : path_(path) {
    const QFileInfo info(path);
    if (info.exists()) {
        SharedConnection::closeUnused(info.canonicalFilePath());
        if (SharedConnection::isOpen(info.canonicalFilePath())) inUse(path);
    }
    try {
        db_ = openDataHandle(info.exists() ? info.canonicalFilePath() : path, false);
    } catch (const vb::Error& e) {
        if (e.number() == err::kLocked) inUse(path);  // another compaction holds it
        throw;
    }
    sqlite3_busy_timeout(db_, kExclusiveWaitMs);
    try {
        execOn(db_, "PRAGMA locking_mode=EXCLUSIVE");
        // Every connection that has the file open holds a shared lock on it: the exclusive lock is
        // granted only when there is none, and kept until the handle closes.
        if (sqlite3_exec(db_, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            if ((sqlite3_extended_errcode(db_) & 0xff) == SQLITE_BUSY) inUse(path);
            raiseSqlite(db_);
        }
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

ExclusiveFile::~ExclusiveFile() { sqlite3_close_v2(db_); }

void ExclusiveFile::compact() {
    // The compacted image is built in memory and written once through the write-ahead log, which
    // the handle's closing folds into the file: a kill before the commit leaves the file as it was,
    // one after it the compacted file (the next opening reads the log).
    execOn(db_, "PRAGMA temp_store=MEMORY");
    execOn(db_, "VACUUM");
    resetCounters(db_);
}

void ExclusiveFile::replaceWith(const QString& workPath) {
    // Folds the write-ahead log into the file: the copy goes into the file alone, through its
    // rollback journal.
    execOn(db_, "PRAGMA journal_mode=DELETE");
    copyPages(db_, workPath);
    removeWithSidecars(workPath);
}

void compactDatabase(const QString& source, const QString& target, const QString& /*password*/) {
    if (target.isEmpty()) raise(err::kFailed, u"ファイル名が指定されていません。"_qs);
    const QFileInfo targetInfo(target);
    removeStaleWorkCopies(targetInfo.absolutePath());
    WorkCopy copy(target);
    {
        Database db = Database::open(source);
        if (targetInfo.exists() && targetInfo.canonicalFilePath() == db.path()) inUse(target);
        vacuumInto(db.handle(), copy.path());
    }
    resetCounters(PlainHandle(copy.path(), SQLITE_OPEN_READWRITE).db());
    if (targetInfo.exists() && isDatabaseFile(target)) {
        ExclusiveFile(target).replaceWith(copy.path());
    } else {
        copy.moveTo(target);
    }
}

void compactInto(const QString& source, const HeldWorkFile& work) {
    vacuumInto(Database::open(source).handle(), work.path());
    resetCounters(PlainHandle(work.path(), SQLITE_OPEN_READWRITE).db());
}

void compactInPlace(const QString& path, const QString& workPath, const QString& /*password*/) {
    ExclusiveFile file(path);
    const QFileInfo work(workPath);
    if (!workPath.isEmpty() && work.exists() &&
        work.canonicalFilePath() != QFileInfo(path).canonicalFilePath())
        removeUnlessHeld(workPath);
    removeStaleWorkCopies(QFileInfo(path).absolutePath());
    file.compact();
}

void removeStaleWorkCopies(const QString& folder) {
    static const QRegularExpression workCopy(u"\\..+\\.compact-[A-Za-z0-9]{6}"_qs);
    removeUnheldWorkFiles(folder, workCopy);
}

void changePassword(const QString& path, const QString& /*oldPassword*/, const QString& /*newPassword*/) {
    Database::open(path).close();
}

void setBeforeReplaceForTesting(WorkCopyHook hook) { beforeReplace() = hook; }

}  // namespace jet
