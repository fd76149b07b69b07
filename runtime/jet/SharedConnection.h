#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/jet/Query.h"
#include "runtime/jet/Schema.h"

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

struct CopyRowCount;
class LogFolder;

// A file as the file system knows it, whatever path names it.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file the path names now (links followed); none when the path names
// nothing or no regular file.
std::optional<FileIdentity> regularFileIdentity(const QString& path);

// The program's SQLite handles on one data file (keyed by the file's canonical path), kept open while
// the program uses the file (docs/data-runtime.md):
// - the common handle, on which every connection without a transaction of its own runs its
//   statements; it reads what has been committed;
// - the transaction handle, which one connection at a time holds from its begin() to the end of its
//   outermost transaction. A second connection that begins a transaction, or writes through the
//   common handle, while it is held is refused at once with the "in use" error: it neither joins
//   the open transaction nor waits for a lock the program itself holds.
// Other programs reach the file through SQLite's locks: a writer waits up to the busy timeout.
// Internal to the data runtime.
class SharedConnection {
public:
    // The file's handles, opened (WAL, busy handler, Jet functions and collation) when the program
    // keeps none for it, or when the file at the path has been replaced since. The path must name an
    // existing file; `current` is the identity of the file it names, just read (none when it names no
    // regular file). Counts one more open connection.
    static std::shared_ptr<SharedConnection> acquire(const QString& canonicalPath,
                                                     const std::optional<FileIdentity>& current,
                                                     bool allowEmptyFile);
    // True while any connection of the program is open on the file.
    static bool isOpen(const QString& canonicalPath);
    // Closes the kept handles of the file when no connection is open on it (before compaction).
    static void closeUnused(const QString& canonicalPath);
    // Closes the kept handles of every file no connection is open on (company switch, exit).
    static void closeAllUnused();
    // The number of pages the file's log may hold before it is folded back into the file (1,000 unless
    // set): for the handles open now and those opened later, also after the file's handles were closed
    // and opened again. The commit that finds its log past the point asks the program's log folder to
    // fold it (LogFolder.h).
    static void setLogFoldPages(const QString& canonicalPath, int pages);

    ~SharedConnection();
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;

    const QString& path() const { return path_; }
    // One connection fewer.
    void release();

    sqlite3* common() const { return common_; }
    // Begins the outermost transaction of a connection (BEGIN IMMEDIATE) on the transaction handle
    // and lends it the handle; the "in use" error when another connection holds it.
    sqlite3* beginTransaction();
    // Commits the held transaction (COMMIT on the transaction handle; the Jet error when refused,
    // the transaction then left as SQLite leaves it). Whether it changed the file's schema is read
    // first, from the transaction handle's own schema version (no file access under the write lock).
    void commitTransaction();
    // The connection's outermost transaction has ended (committed or rolled back): the handle is free.
    void endTransaction();
    bool transactionHeld() const { return transactionHeld_; }

    // The description of a table: the one kept while the file's schema is unchanged (any change of
    // it, by this program or another, makes it read again), else what `read` gives, kept when it
    // describes the committed schema (a transaction's own schema changes are never kept).
    TableDef tableDescription(const QString& name, sqlite3* handle, const std::function<TableDef()>& read);

    // Prepared statements kept for the next query of the same SQLite text on the same handle: a
    // statement whose query has ended is reset (its read of the file ended), its bindings cleared,
    // and kept while the file's schema as the handle sees it is unchanged. takeStatement gives one
    // kept statement (nullptr when none is); keepStatement takes back one that is no longer used.
    // A statement kept under the version of the schema it was prepared under (schemaVersion() before
    // it was prepared) is given again only while the schema still has that version.
    KeptStatement takeStatement(sqlite3* handle, const StatementText& sql);
    void keepStatement(KeptStatement statement, const StatementText& sql);
    // The schema version as the handle sees it (-1 when it cannot be read).
    int schemaVersion(sqlite3* handle);
    // PRAGMA data_version of the handle: changes with every commit by another handle or program
    // (-1 when it cannot be read).
    int dataVersion(sqlite3* handle);
    // The copy counted on the handle while its statement runs, if any (Database::copyRows): a copy
    // started from within another's call on the same handle hands the handle back to it at its end.
    CopyRowCount*& countedCopyOn(sqlite3* handle) {
        return handle == common_ ? commonCountedCopy_ : transactionCountedCopy_;
    }
    // Different for every SharedConnection the program opens.
    quint64 serial() const { return serial_; }

private:
    SharedConnection(QString path, sqlite3* common);
    bool isReplaced(const std::optional<FileIdentity>& current) const;
    using KeptStatements = QHash<StatementText, KeptStatement>;
    KeptStatements& keptOn(sqlite3* handle) { return handle == common_ ? commonKept_ : transactionKept_; }
    static void finalizeAll(KeptStatements& kept);
    // SQLite's hook after every commit on one of the file's handles, `pages` the log's length.
    static int onCommitted(void* file, sqlite3* handle, const char* schema, int pages);
    // Brings the handle's copy of the schema up to date with the file.
    void refreshSchema(sqlite3* handle);
    // The file was deleted or replaced while the handles were kept: SQLite leaves the log of a file
    // that is gone beside the path, where the new file would read it as its own. Folding it back
    // into the old file empties it.
    void emptyLog();

    QString path_;
    sqlite3* common_;
    sqlite3* transaction_ = nullptr;  // opened at the first transaction, then kept
    bool transactionHeld_ = false;
    int transactionBeganVersion_ = -1;  // the schema version the held transaction began with
    bool commitKeepsSchema_ = false;    // the transaction being committed changed no schema
    int connections_ = 0;
    int logFoldPages_;
    QHash<QString, TableDef> tables_;
    int tablesVersion_ = -1;
    KeptStatements commonKept_;
    KeptStatements transactionKept_;
    sqlite3_stmt* commonVersion_ = nullptr;
    sqlite3_stmt* transactionVersion_ = nullptr;
    sqlite3_stmt* commonDataVersion_ = nullptr;
    sqlite3_stmt* transactionDataVersion_ = nullptr;
    sqlite3_stmt* commonSchemaRead_ = nullptr;
    sqlite3_stmt* transactionSchemaRead_ = nullptr;
    // BEGIN IMMEDIATE and COMMIT, kept prepared on the transaction handle.
    sqlite3_stmt* transactionBegin_ = nullptr;
    sqlite3_stmt* transactionCommit_ = nullptr;
    CopyRowCount* commonCountedCopy_ = nullptr;
    CopyRowCount* transactionCountedCopy_ = nullptr;
    quint64 serial_;
    FileIdentity identity_;
    std::shared_ptr<LogFolder> folder_;  // the program's one, kept until the last file has closed
};

// Runs one statement on a handle; raises the Jet error on failure.
void execOn(sqlite3* db, const char* sql);

// Opens a handle the way every data file is opened (existing file, Jet functions and collation, WAL);
// the caller owns and closes it. Raises the Jet error when the file is no database.
sqlite3* openDataHandle(const QString& path, bool allowEmptyFile);

}  // namespace jet
