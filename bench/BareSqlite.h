#pragma once

// What the benchmarks on a generated company file share: failing loudly, timing, and the bare SQLite
// handle (with the file's SQL functions and the program's journal settings) whose statements the
// program's results are measured against.

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/jet/Functions.h"

namespace bench {

[[noreturn]] inline void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(text));
    std::exit(1);
}

inline double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The company file opened straight on SQLite, WAL and synchronous NORMAL as the program opens it;
// `flags` may add SQLITE_OPEN_NOMUTEX, as the program's handles are opened.
struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& path, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) fail("open", path);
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
    // The file's log folded back into it: the start and the end of a timed span of writes, so that
    // the span pays for its own writes' checkpoint and for no one else's. The program folds its logs
    // on a thread of its own, and a checkpoint cannot be made beside another: this one waits for the
    // program's to end. A reader holding part of the log back would leave that part to the next
    // span: the bench fails instead.
    void foldLog() const {
        int log = 0, folded = 0;
        QElapsedTimer waited;
        waited.start();
        int rc;
        while ((rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &folded)) ==
                   SQLITE_BUSY &&
               waited.elapsed() < 10000)
            std::this_thread::yield();
        if (rc != SQLITE_OK) fail("checkpoint", QString::fromUtf8(sqlite3_errmsg(db)));
        if (folded != log) fail("checkpoint", QStringLiteral("a reader held the log back"));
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

// Rows as the program stored them, read back so that the bare side of a write bench writes the same
// columns with the same values and storage types as the program: the rows a SELECT reads, without
// the columns named in `except` (an AutoNumber key SQLite assigns again).
class StoredRows {
public:
    StoredRows(sqlite3* db, const QString& select, const QStringList& except = {},
               const std::function<void(sqlite3_stmt*)>& bind = {}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, select.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
        if (bind) bind(stmt);
        std::vector<int> kept;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
            if (except.contains(name)) continue;
            kept.push_back(c);
            names_ << name;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<sqlite3_value*> row;
            for (int c : kept) row.push_back(sqlite3_value_dup(sqlite3_column_value(stmt, c)));
            rows_.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
    }
    ~StoredRows() {
        for (auto& row : rows_)
            for (sqlite3_value* value : row) sqlite3_value_free(value);
    }
    StoredRows(const StoredRows&) = delete;
    StoredRows& operator=(const StoredRows&) = delete;

    int size() const { return int(rows_.size()); }
    // The parameter number of a column in the statements below.
    int parameter(const QString& column) const {
        const int index = int(names_.indexOf(column));
        if (index < 0) fail("stored rows", column);
        return index + 1;
    }
    // INSERT INTO table (the columns) VALUES (?1, ?2, ...).
    QString insertSql(const QString& table) const {
        QStringList numbers;
        for (int p = 1; p <= names_.size(); ++p) numbers << u'?' + QString::number(p);
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names_.join(u',') +
               QStringLiteral(") VALUES (") + numbers.join(u',') + u')';
    }
    // Binds a row's values to their parameters.
    void bind(sqlite3_stmt* stmt, int row) const {
        for (size_t c = 0; c < rows_[size_t(row)].size(); ++c)
            sqlite3_bind_value(stmt, int(c) + 1, rows_[size_t(row)][c]);
    }

private:
    QStringList names_;
    std::vector<std::vector<sqlite3_value*>> rows_;
};

}  // namespace bench
