#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "runtime/jet/JetType.h"
#include "runtime/vb/Variant.h"

struct sqlite3_stmt;

namespace jet {

class SharedConnection;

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

    // Binds a parameter (? or @name, 1-based) before the first next().
    void bind(int index, const vb::Variant& value);
    // Moves to the next row: false after the last (the statement has then run to its end).
    bool next();
    // The column of the current row, read by its Jet type (Currency, Date, Boolean ...).
    vb::Variant value(int column) const;
    // Back before the first row, bindings kept.
    void reset();

private:
    friend class Database;
    // kept: the SQLite text under which the file keeps the statement for reuse when the query ends
    // (empty: finalized).
    Query(std::shared_ptr<SharedConnection> shared, sqlite3_stmt* stmt, QByteArray kept = {});
    void checkColumn(int column) const;
    void bindNamed(const char* name, const vb::Variant& value);
    void release();

    std::shared_ptr<SharedConnection> shared_;
    sqlite3_stmt* stmt_ = nullptr;
    QByteArray kept_;
    mutable std::vector<std::optional<std::optional<JetType>>> types_;
};

}  // namespace jet
