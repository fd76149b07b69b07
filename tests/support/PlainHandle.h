#pragma once

#include <sqlite3.h>

#include <QString>

// A plain SQLite handle on a data file, as another program holds one: it waits up to 10 s for a lock.
struct PlainHandle {
    sqlite3* db = nullptr;

    explicit PlainHandle(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_busy_timeout(db, 10000);
    }
    ~PlainHandle() { sqlite3_close_v2(db); }
    PlainHandle(const PlainHandle&) = delete;
    PlainHandle& operator=(const PlainHandle&) = delete;

    int exec(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    const char* error() const { return sqlite3_errmsg(db); }
};
