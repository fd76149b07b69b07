#include "runtime/jet/LogFolder.h"

#include <sqlite3.h>

namespace jet {

namespace {

// A handle of the folder's own on the file; none when the file cannot be opened now. It finds the
// file's log at its first read.
sqlite3* openForFolds(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
        return db;
    sqlite3_close_v2(db);
    return nullptr;
}

}  // namespace

LogFolder::~LogFolder() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (sqlite3* db : std::as_const(handles_)) sqlite3_close_v2(db);
}

void LogFolder::request(const QString& path) {
    {
        const std::lock_guard lock(mutex_);
        if (waiting_.contains(path)) return;
        waiting_.append(path);
        if (!thread_.joinable()) thread_ = std::thread(&LogFolder::run, this);
    }
    changed_.notify_all();
}

void LogFolder::wait(const QString& path) {
    std::unique_lock lock(mutex_);
    dropAndWait(lock, path);
}

void LogFolder::letGo(const QString& path) {
    std::unique_lock lock(mutex_);
    dropAndWait(lock, path);
    sqlite3_close_v2(handles_.take(path));
}

void LogFolder::dropAndWait(std::unique_lock<std::mutex>& lock, const QString& path) {
    waiting_.removeAll(path);
    changed_.wait(lock, [&] { return folding_ != path; });
}

void LogFolder::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !waiting_.isEmpty(); });
        if (stopping_) return;
        const QString path = waiting_.takeFirst();
        folding_ = path;
        sqlite3* db = handles_.value(path);
        lock.unlock();
        if (!db) db = openForFolds(path);
        // A fold that cannot be made now (another checkpoint running) is made at a later commit's
        // request, or by the file's last close.
        if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        if (db) handles_.insert(path, db);
        folding_.clear();
        changed_.notify_all();
    }
}

}  // namespace jet
