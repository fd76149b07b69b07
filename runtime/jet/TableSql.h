#pragma once

#include <QSet>
#include <QString>

#include "runtime/jet/Schema.h"

namespace jet {

// The SQLite text of the catalog's tables and indexes, and what is read back from it.
namespace tablesql {

// The collation of every text column (registered by Functions.cpp).
inline constexpr char16_t kCollation[] = u"JETTEXT";
// The column a table without columns carries until it gets its first real ones.
inline constexpr char16_t kPlaceholder[] = u"__jet_placeholder";

QString createTable(const TableDef& table, const QString& sqlName);
QString columnDefinition(const ColumnDef& column);
QString createIndex(const QString& table, const IndexDef& index);
// The SQLite name of a Jet index: "table.name", "table.name.pk" for the primary key.
QString indexSqlName(const QString& table, const IndexDef& index);
// The Jet name of a SQLite index of the table, and whether it is the primary key.
IndexDef indexFromSqlName(const QString& table, const QString& sqlName);

// Names of the columns whose definition in the CREATE TABLE text forbids zero-length texts.
QSet<QString> columnsWithoutZeroLength(const QString& createSql);
// Whether the CREATE TABLE text declares AUTOINCREMENT.
bool hasAutoIncrement(const QString& createSql);

}  // namespace tablesql
}  // namespace jet
