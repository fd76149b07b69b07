#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

// Scoped access to one data file through a SQLite handle of its own (the Jet functions and the text
// collation registered), for the year-end work that reads another file ATTACHed beside it. Every
// value goes in bound, never written into the statement. Raises vb::Error.
namespace yearend {

class FileHandle {
public:
    explicit FileHandle(const QString& path);
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    void exec(const QString& sql, const QVariantList& values = {});
    // The first column of the first row; an invalid QVariant when there is no row.
    QVariant value(const QString& sql, const QVariantList& values = {});
    // The column names of the table in the schema ("main" or an attached name).
    QStringList columns(const QString& schema, const QString& table);
    // Attaches the file under the schema name (outside a transaction).
    void attach(const QString& path, const QString& schema);
    // "ok" when the file passed SQLite's integrity check.
    QString integrity();

private:
    sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE on the handle; rolled back on destruction unless committed.
class HandleTransaction {
public:
    explicit HandleTransaction(FileHandle& handle);
    ~HandleTransaction();
    HandleTransaction(const HandleTransaction&) = delete;
    HandleTransaction& operator=(const HandleTransaction&) = delete;
    void commit();

private:
    FileHandle& handle_;
    bool open_ = true;
};

// Runs one statement with bound values on a handle the caller owns (the local database's).
void execBound(sqlite3* db, const QString& sql, const QVariantList& values = {});

// SQLite's quoting of a table name (for names the program made, such as the statement work table).
QString quoted(const QString& name);

// Writes the file's content to the disk (fsync) and, for a folder, its entries.
void flushToDisk(const QString& path);

}  // namespace yearend
