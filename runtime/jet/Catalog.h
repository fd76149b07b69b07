#pragma once

#include <QString>
#include <QStringList>

#include "runtime/jet/Schema.h"
#include "runtime/vb/Variant.h"

namespace jet {

class Database;

// The schema of one data file, as Jet's catalogs (ADOX, DAO) showed it: tables and saved queries,
// columns with type, size, default, required and allow-zero-length, indexes with their per-table
// names. Every change is one transaction (nested in the caller's when one is open): it happens
// completely or not at all. How the Jet properties live in SQLite is told in docs/data-runtime.md.
//
// Errors raise vb::Error: err::kNoSuchTable for a missing table, 3265 for a missing column or
// index, err::kFailed for the rest (a name in use, data that breaks a new constraint ...).
class Catalog {
public:
    explicit Catalog(Database& db) : db_(db) {}

    // Tables, then saved queries (views) when asked, each in the order they were created.
    QStringList tableNames(bool withViews = true) const;
    // Names compare exactly (letter case counts); saved queries count as tables.
    bool hasTable(const QString& name) const;
    bool hasColumn(const QString& table, const QString& column) const;
    TableDef table(const QString& name) const;

    // A table without columns is allowed (it gets its first columns from addColumns).
    void createTable(const TableDef& table);
    void dropTable(const QString& name);
    // Indexes keep their Jet names; saved queries that named the old table are not rewritten.
    void renameTable(const QString& from, const QString& to);

    void addColumns(const QString& table, const QList<ColumnDef>& columns);
    // Replaces the column of the same name (type, size, default, required, allow-zero-length).
    void alterColumn(const QString& table, const ColumnDef& column);
    void renameColumn(const QString& table, const QString& from, const QString& to);
    // Refused while an index uses the column, as Jet refused it.
    void dropColumn(const QString& table, const QString& column);
    // Makes the table match the definition: columns matched by name keep their values (converted
    // by the new type's affinity), the AutoNumber keeps counting from where it was. Data that
    // breaks the new definition (Null in a required column, a duplicate in a unique index) fails the
    // whole change.
    void rebuildTable(const TableDef& table);

    // A second primary key, a key column holding Null and duplicates in a unique index are refused.
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& name);

    // The next AutoNumber value becomes the largest key + 1 (1 for an empty table).
    void resetAutoNumber(const QString& table);

    void apply(const SchemaChange& change);

    // The SQLite literal of a default value given as a Variant (as DAO's DefaultValue took it):
    // numbers and Booleans as numbers, dates as ISO text, texts quoted (a text already in quotes is
    // taken as the quoted text). Empty and Null give "" (no default).
    static QString defaultLiteral(const vb::Variant& value);

private:
    TableDef readTable(const QString& name) const;

    Database& db_;
};

}  // namespace jet
