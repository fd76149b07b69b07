#pragma once

#include <QString>
#include <memory>

#include "runtime/jet/Query.h"

struct sqlite3;

namespace jet {

class SharedConnection;
struct Translation;

// A connection to one data file: the Jet dialect on SQLite.
//
// Connections to the same file inside the program share one SQLite handle (docs/data-runtime.md):
// a statement run on a second connection while a transaction is open on the first runs inside that
// transaction, so it sees the uncommitted rows and never waits for the program's own lock.
// Other programs reach the file through SQLite's own locking (WAL mode, busy timeout).
//
// Every operation raises vb::Error on failure (numbers in JetError.h). Not thread-safe: one thread.
class Database {
public:
    Database() = default;  // closed
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing data file. A missing file, a folder, an empty file and a file that is not a
    // database raise error err::kFailed with a message naming the path. The password is accepted
    // and checked against nothing: SQLite files have no password.
    static Database open(const QString& path, const QString& password = {});
    // Creates a new, empty data file (owner-only permissions) and opens it; error when the path exists.
    static Database create(const QString& path);

    bool isOpen() const { return shared_ != nullptr; }
    // Rolls back the transactions this connection began and still holds; the file is closed when
    // the last connection of the program to it closes.
    void close();
    // The file's canonical path.
    QString path() const;

    // Runs one Jet statement and returns the number of rows it inserted, changed or deleted (SELECT
    // and DDL: 0). SELECT ... INTO creates the table and returns the number of rows copied.
    int execute(const QString& jetSql);
    // Prepares one Jet SELECT for reading. Other statements run when prepared (the query has no rows).
    Query query(const QString& jetSql);

    // SQLite's own dialect, untranslated (the runtime's own statements and tests).
    void executeNative(const QString& sqliteSql);
    Query queryNative(const QString& sqliteSql);
    // SQLite text the translator wrote: a name that differs from the file's only in case or width
    // (FAX番号 for the column ＦＡＸ番号) is read as the file spells it.
    Query queryTranslated(const QString& sqliteSql);

    // The rowid of the last row inserted through this file's handle (an AutoNumber key).
    qint64 lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE on this file's handle.
    int changes() const;

    // BeginTrans / CommitTrans / RollbackTrans. begin() returns the nesting level of this connection.
    // commit() and rollback() end this connection's innermost open transaction (error 3034 when it
    // has none) and every transaction another connection began on the file after it.
    int begin();
    void commit();
    void rollback();
    int transactionLevel() const;

    sqlite3* handle() const;

private:
    explicit Database(std::shared_ptr<SharedConnection> shared);
    SharedConnection& shared() const;
    int run(const Translation& tr);
    int selectInto(const Translation& tr);

    std::shared_ptr<SharedConnection> shared_;
};

// A transaction scope: begins on construction, rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& db_;
    bool open_ = true;
};

}  // namespace jet
