#pragma once

// What the benchmarks on a generated company file share: failing loudly, timing, and the bare SQLite
// handle (with the file's SQL functions and the program's journal settings) whose statements the
// program's results are measured against.

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "runtime/jet/Functions.h"

namespace bench {

[[noreturn]] inline void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(text));
    std::exit(1);
}

inline double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The company file opened straight on SQLite, WAL and synchronous NORMAL as the program opens it.
struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail("open", path);
        jet::registerJetFunctions(db);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    ~Bare() { sqlite3_close_v2(db); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;
    void exec(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_stmt* prepare(const QString& sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
        return stmt;
    }
};

// Steps a statement to its end and counts the values that are not Null, so no read is skipped.
inline int drain(sqlite3_stmt* stmt) {
    int values = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            values += sqlite3_column_type(stmt, c) != SQLITE_NULL;
    sqlite3_reset(stmt);
    return values;
}

// Prepares a statement, lets bind set its parameters, steps it to its end and counts its rows.
inline int countRows(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& bind = {}) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
    if (bind) bind(stmt);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) ++rows;
    sqlite3_finalize(stmt);
    return rows;
}

}  // namespace bench
