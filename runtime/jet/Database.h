#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/jet/Query.h"

struct sqlite3;

namespace jet {

class SharedConnection;
struct TableDef;

// What a connection reads from its file is the same while its stamp is: the same kept handles
// (a file replaced on disk is opened anew), the same schema, no commit by another handle or
// program (PRAGMA data_version) and no row changed through the handle itself (total changes).
struct DataStamp {
    quint64 file = 0;
    int schema = -1;
    int data = -1;
    qint64 changes = 0;
    bool operator==(const DataStamp&) const = default;
};
struct Translation;
struct ParameterizedTranslation;

// A connection to one data file: the Jet dialect on SQLite.
//
// The program keeps the file's SQLite handles open while it uses the file and shares them between
// its connections (docs/data-runtime.md). A connection's transaction is its own: it runs on the
// file's transaction handle, which no other connection uses meanwhile, so other connections read
// only what has been committed, and a write of theirs is refused with the "in use" error
// (err::kLocked) instead of joining the transaction. Other programs reach the file through
// SQLite's own locking (WAL mode, busy timeout).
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
    // Rolls back the transactions this connection began and still holds. The file's handles stay
    // open for the next connection until closeUnusedFiles() or a compaction closes them.
    void close();
    // The file's canonical path.
    QString path() const;

    // Runs one Jet statement and returns the number of rows it inserted, changed or deleted (SELECT
    // and DDL: 0). SELECT ... INTO creates the table and returns the number of rows copied.
    int execute(const QString& jetSql);
    // The same for a statement translateWithoutLiterals() has translated.
    int execute(const ParameterizedTranslation& translated);
    // Prepares one Jet SELECT for reading. Other statements run when prepared (the query has no rows).
    Query query(const QString& jetSql);
    // The same for a statement translateWithoutLiterals() has translated.
    Query query(const ParameterizedTranslation& translated);
    // The rows of such a SELECT whose result column of that name holds one of the whole numbers,
    // in the statement's own order: the file is asked for those rows only, so a few rows of a large
    // table are found by the table's index on the column instead of reading and sorting them all.
    Query queryWhereIn(const ParameterizedTranslation& translated, const QString& column,
                       const std::vector<int64_t>& numbers);

    // SQLite's own dialect, untranslated (the runtime's own statements and tests).
    void executeNative(const QString& sqliteSql);
    Query queryNative(const QString& sqliteSql);
    // SQLite text the translator wrote: a name that differs from the file's only in case or width
    // (FAX番号 for the column ＦＡＸ番号) is read as the file spells it.
    Query queryTranslated(const QString& sqliteSql);
    // The same for a text hashed before (a statement its caller keeps the text of for its next use).
    Query queryTranslated(const StatementText& sqlite);

    // Copies the rows of a Jet SELECT on another data file into this file's table by one statement
    // inside SQLite: the other file is attached to this connection's handle (its path bound, never
    // written into SQL) and only read, every table the SELECT names is read from it, and each value
    // goes into the table's column of the same name (source columns the table lacks are skipped),
    // checked as every INSERT checks it (jet_store): a value the column cannot take fails the
    // statement and nothing is written. `parameters` are bound to the SELECT's own parameters in
    // their order. `eachRow`, when given, is called with the number copied so far after the first
    // row, then from time to time (a ledger's copy: every tenth of a millisecond or so); the copy
    // keeps the rows up to the first call that answers false. Returns the number of rows written.
    // Inside a transaction the file stays attached until the transaction ends; outside one it is
    // detached when the copy ends. Its uncommitted rows are not seen, as by any other connection.
    //
    // `keyed` names tables of the file (table, key column) that the SELECT joins by their key: where
    // a JOIN names one whose every key is a whole number, it is read through a copy in the handle's
    // temp schema with the key as its rowid (one lookup a join instead of the key's index and then
    // the row); the copy's columns have the table's declared types and collations, so every value,
    // comparison and row is the same. The copy lives as long as the statement.
    //
    // `whileNoRow`, when given with `eachRow`, is called whenever the statement has worked as long as
    // a tenth of a millisecond or so without giving a row (a sort, a grouping, the lines a condition
    // passes over): from inside SQLite's step, so it must not use any database, and it must be
    // quick. What it throws stops the copy as a false answer of eachRow would, and is thrown again by
    // copyRows once the statement has ended.
    int copyRows(const QString& table, const QString& sourcePath, const QString& jetSelect,
                 const std::vector<vb::Variant>& parameters = {},
                 const std::function<bool(int)>& eachRow = nullptr,
                 const std::vector<std::pair<QString, QString>>& keyed = {},
                 const std::function<void()>& whileNoRow = nullptr);

    // Copies the rows of a SELECT in SQLite's own dialect on another data file into this file's
    // table by one statement, by copyRows' rules: the file is attached as `jet_source` (also when
    // it is this file itself), and the SELECT names its tables there itself (`jet_source.T`); each
    // value goes into the table's column of the same name through jet_store; a source that is no
    // SELECT (or WITH ... SELECT) is refused. `parameters` are bound to the SELECT's parameters by
    // their numbers. Returns the number of rows written.
    int copyRowsNative(const QString& table, const QString& sourcePath, const QString& sqliteSelect,
                       const std::vector<vb::Variant>& parameters = {});

    // The rowid of the last row inserted through the handle of this connection's last statement.
    qint64 lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE on the handle of this connection's last statement.
    int changes() const;

    // BeginTrans / CommitTrans / RollbackTrans. begin() returns the nesting level of this connection:
    // the first is BEGIN IMMEDIATE on the file's transaction handle (error kLocked at once when
    // another connection of the program holds it; after the busy timeout when another program
    // does), the others savepoints. commit() and rollback() end the innermost level (error 3034
    // when there is none).
    int begin();
    void commit();
    void rollback();
    int transactionLevel() const;

    // The handle this connection's statements run on: its transaction's, else the file's common one.
    sqlite3* handle() const;
    // The stamp of what the connection reads now; none inside its own transaction (a rollback undoes
    // its changes without a trace in the counters) or when the versions cannot be read.
    std::optional<DataStamp> dataStamp();

private:
    friend class Catalog;
    explicit Database(std::shared_ptr<SharedConnection> shared);
    // The catalog's description of a table through the file's kept descriptions (SharedConnection).
    TableDef describeTable(const QString& name, const std::function<TableDef()>& read) const;
    SharedConnection& shared() const;
    // SQLite text, untranslated, whose statement is kept for the next query of the same text.
    Query queryNative(const StatementText& sqlite);
    Query queryKept(const StatementText& text);
    // Prepares one statement on the handle: a text of more than one is refused.
    sqlite3_stmt* prepareOn(sqlite3* db, const QString& sqliteSql);
    // The statement prepare() gives; when it finds no name, prepared again with the names as the
    // file spells them (queryTranslated).
    template <class Prepare>
    Query spelledAsFile(const QString& sqliteSql, Prepare prepare);
    using LiteralValues = std::vector<std::pair<QByteArray, vb::Variant>>;
    // The statement with the values of its named parameters bound (parameterizeLiterals).
    Query queryBound(const QString& sqliteSql, const LiteralValues& values);
    int run(const Translation& tr, const LiteralValues& values = {});
    int selectInto(const Translation& tr);
    // SQLite ends a transaction by itself after some failures; the connection follows it.
    void forgetIfEnded();
    void endTransaction();
    // Detaches the source file a copy attached to the handle, if any.
    static void detachSource(sqlite3* handle);
    // The source file of a copy attached to the handle as jet_source (CopyRows.cpp).
    class AttachedSource;
    // Writes the rows of a SELECT in SQLite's dialect into the table by one INSERT inside SQLite,
    // each value checked against its column (jet_store): the copies' common part.
    int insertSelected(const QString& table, const QString& select, bool limited,
                       const std::vector<vb::Variant>& parameters, const LiteralValues& literals,
                       const std::function<bool(int)>& eachRow, const std::function<void()>& whileNoRow);

    std::shared_ptr<SharedConnection> shared_;
    sqlite3* transaction_ = nullptr;  // the file's transaction handle while this connection holds it
    int depth_ = 0;
    sqlite3* last_ = nullptr;  // the handle of the last statement prepared
};

// Whether a statement of this SQLite text is worth keeping prepared for its next use: queries and
// row changes (their verb in any case, after any white space), not schema changes, pragmas or
// transaction control.
bool isReusable(QStringView sql);

// Closes the kept handles of every data file no connection is open on: when the program switches
// to another company and when it ends.
void closeUnusedFiles();
// Closes the kept handles of one file (its write-ahead log folded into it) so that it can be renamed,
// copied or deleted; a connection still open on it keeps it open.
void closeFile(const QString& path);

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
