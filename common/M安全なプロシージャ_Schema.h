#pragma once

#include <QString>
#include <memory>

#include "runtime/vb/Variant.h"

namespace ado {
class Connection;
}

// Schema inspection and changes on Jet data files. Names compare exactly (letter case counts).
//
// Column-definition array: a two-dimensional Variant array, the first index the attribute (0 To 5,
// or 0 To 6 with indexes), the second the column (0 To n):
//   0 name, 1 ADO type (202 text, 3 Long, 5 Double; 72 without a size makes a Long),
//   2 defined size (Null/Empty: none), 3 default value (Null/Empty: none), 4 Required,
//   5 AllowZeroLength, 6 index (2 primary key, any other value a plain index; Null/Empty: none).
// Each procedure reads only its own attributes. Each call changes the file in one transaction: a
// failure at any column leaves the table exactly as it was.
//
// Lines: "<procedure>", the error's number and description; "sfCreateTable" -1 "引数エラー" for an
// empty table name or path, -2 "テーブル作成失敗" when the new table cannot be found afterwards;
// "sfCreateColumns" -1 "引数エラー", or the connection's text chained with -2.

// Tables and saved queries alike; false for a closed connection and on any error.
bool dfIsTable(const std::shared_ptr<ado::Connection>& connection, const QString& table);
bool dfIsTableInFile(const QString& path, const QString& table, const QString& password = {});
bool dfIsColumn(const std::shared_ptr<ado::Connection>& connection, const QString& table,
                const QString& column);

// A table without columns, or with the key column: a Long AutoNumber with the primary, unique index
// "NumIndex" on it.
QString sfCreateTable(const vb::Variant& path, const QString& table, const QString& keyColumn,
                      const QString& password = {});
// Appends every column of the array (none is skipped: an entry without a name fails).
QString sfCreateColumns(const QString& path, const QString& table, const vb::Variant& columns,
                        const QString& password = {});
// These skip entries whose name or own attribute is Null or Empty.
QString sfSetDefaultValue(const QString& path, const QString& table, const vb::Variant& columns,
                          const QString& password = {});
QString sfSetRequired(const QString& path, const QString& table, const vb::Variant& columns,
                      const QString& password = {});
QString sfSetAllowZeroLength(const QString& path, const QString& table, const vb::Variant& columns,
                             const QString& password = {});
// An index named like its column on each column with attribute 6.
QString sfSetIndexedOnFiled(const QString& path, const QString& table, const vb::Variant& columns,
                            const QString& password = {});
// Renames the table; refused (table unchanged) when the new name is taken.
QString sfSetTName(const QString& path, const QString& from, const QString& to, const QString& password = {});
