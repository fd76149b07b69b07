#pragma once

#include <QHashFunctions>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/jet/JetType.h"
#include "runtime/jet/SqlValues.h"
#include "runtime/vb/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

class SharedConnection;
class PlainInsert;

// The result columns of a prepared statement as SQLite describes them: read once, and kept with the
// statement while the file keeps it for reuse.
struct QueryColumns {
    std::vector<QString> names, tables, origins, declared;     // filled together at the first need
    std::vector<std::optional<std::optional<JetType>>> types;  // each at its first need
};

// The SQLite text a kept statement is found by, hashed once: the texts of a save's statements are
// long, and each is looked for when its statement is taken and again when it is kept.
struct StatementText {
    QString sql;
    size_t hash = 0;

    StatementText() = default;
    // Hashed with the program's seed: Qt hashes a long text fast only under a seed.
    explicit StatementText(QString text) : sql(std::move(text)), hash(qHash(sql, QHashSeed::globalSeed())) {}
    bool operator==(const StatementText& other) const { return hash == other.hash && sql == other.sql; }
};
inline size_t qHash(const StatementText& text, size_t seed) { return text.hash ^ seed; }

// A prepared statement the file keeps for reuse (SharedConnection).
struct KeptStatement {
    sqlite3_stmt* stmt = nullptr;
    int schemaVersion = -1;  // of the schema it was prepared under
    std::shared_ptr<QueryColumns> columns;
    std::shared_ptr<PlainInsert> plain;  // the INSERT without its checks, when it has such a form
};

// A prepared statement and its rows. Move-only; finalized on destruction.
class Query {
public:
    Query() = default;
    ~Query();
    Query(Query&& other) noexcept;
    Query& operator=(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    int columnCount() const;
    // The result column's name: its alias, else the column's own name.
    QString columnName(int column) const;
    // The declared type of the table column the result column reads ("" for an expression).
    QString declaredType(int column) const;
    // The table and column the result column reads ("" for an expression).
    QString tableName(int column) const;
    QString originName(int column) const;
    // The Jet type of the source column (an AutoNumber key as Counter), nullopt for an expression.
    std::optional<JetType> columnType(int column) const;

    // Binds a parameter (? or @name, 1-based) before the first next(). Into a column of a new row
    // (an INSERT of checked parameters), Null and Empty bind as the column's declared default.
    void bind(int index, const vb::Variant& value);
    // Moves to the next row: false after the last (the statement has then run to its end).
    bool next();
    // The same, calling `whileWorking` about every tenth of a millisecond of SQLite's work until the
    // row comes: from inside SQLite's step, so it must not use any database, and it must be quick.
    // Once it has thrown it is not called again; what it threw is thrown here once the step has ended.
    bool next(const std::function<void()>& whileWorking);
    // The column of the current row, read by its Jet type (Currency, Date, Boolean ...).
    vb::Variant value(int column) const;
    // True when the column of the current row holds exactly what a checked write (jet_store) of the
    // value into the column it reads would store: the value binds as the very value held (storage
    // class and bytes) and the check keeps that value as it is. False says only that it cannot tell.
    bool holdsAsWritten(int column, const vb::Variant& value) const;
    // Every column of the current row as value() reads it.
    void readRow(std::vector<vb::Variant>& row) const;
    // The current row as SQLite holds it, valid until the next step: a pass over many rows reads
    // its values so, without a Variant of each.
    SqlValues row() const;
    // Back before the first row, bindings kept.
    void reset();

private:
    friend class Database;
    friend class Snapshot;
    Query(std::shared_ptr<SharedConnection> shared, sqlite3_stmt* stmt);
    // One sqlite3_step of the statement.
    int step();
    // One step of the plain form of the INSERT in its place, when it writes the same row; else
    // kNotStepped.
    static constexpr int kNotStepped = -1;
    int stepPlain(sqlite3* db);
    // The statement that holds the bindings (the plain form after its step, else the statement),
    // and the bindings moved back to the statement before it runs.
    sqlite3_stmt* boundStatement() const;
    void bindingsToChecked();
    // A statement the file keeps for reuse under its SQLite text when the query ends.
    Query(std::shared_ptr<SharedConnection> shared, KeptStatement statement, StatementText sql);
    void checkColumn(int column) const;
    QueryColumns& columns() const;
    // Binds a parameter known to be there: for a statement with a plain form, as its column's check
    // would have it (bindStored), a Null or Empty bound as the column's declared default.
    void bindAt(int index, const vb::Variant& value);
    // Binds the parameter of that name, looked for at the expected place (1-based) first.
    void bindNamed(const char* name, const vb::Variant& value, int expected = 0);
    void release();

    std::shared_ptr<SharedConnection> shared_;
    sqlite3_stmt* stmt_ = nullptr;
    StatementText kept_;  // empty: finalized when the query ends
    int schemaVersion_ = -1;
    mutable std::shared_ptr<QueryColumns> columns_;
    std::shared_ptr<PlainInsert> plain_;
    // For each parameter of a statement with a plain form: whether the value bound is one its
    // column's check keeps as it is; and how many are not, so that a step asks once.
    std::vector<uint8_t> keptAsBound_;
    size_t unkept_ = 0;
    // The bindings are the plain form's: they stay where the last step ran, moved once for a run of
    // plain rows instead of there and back for every row.
    bool boundOnPlain_ = false;
    // For the writes of a write transaction: the kept types of the statement's handle, and the
    // schema version the statement's last write ran under with the times SQLite had prepared it
    // again by then (read again once that count has changed), and the run those writes belong to.
    struct StoreStamp {
        void* types = nullptr;
        int version = -1;
        int prepared = -1;
        uint64_t run = 0;
    } store_;
};

}  // namespace jet
