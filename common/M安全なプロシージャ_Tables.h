#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Connection;
}

// Table operations on Jet data files, each on a connection of its own that it gives up before it
// returns. The data-source kind is the data source's M_MDBorSQL_Kaimo: only 0 (a Jet file) is served,
// any other kind is answered "mdbのみ対応"; an empty SQL text, path or table name "str値 が空".
// Table names are written into the statements as they are.

// Runs one statement (no transaction). Lines: "sfCnExecute" -1 "sfGetConnect Err", or the error met.
QString sfCnExecute(const QString& sql, int16_t kind, const QString& path, const QString& password = {});

// Reads the rows of the query into a new Collection (refusals leave `collection` as it was): each item
// an array 0 .. n-1 of the row's values as read. With a key column each item is stored under the text
// of its value there; a key met twice shows a message (showToolkitMessage) and ends the reading with
// "strKeyが重複しています", the items before it kept. Lines: -1 "sfGetConnect Err", -2
// "sfOpenRecordsetBySQL Err", or the error met (94 for a Null key).
QString sfCreateCollectionBySQL(const QString& sql, int16_t kind, const QString& path,
                                const QString& keyColumn, vb::CollectionPtr& collection,
                                const QString& password = {});

// Whether the query returns a row. A query that cannot be answered is false with its failure text in
// `failure` ("" when the query ran), so that "no rows" and "could not ask" stay apart.
bool dfExistence(const QString& sql, int16_t kind, const QString& path, QString& failure,
                 const QString& password = {});

// Empties the table in one transaction; with a numbering column (a name; "", Empty or Null for none)
// the table's automatic numbering starts again at 1, and a column the table lacks (3265) rolls the
// emptying back.
// Lines: -1 "Can not cn.Open", or the error met.
QString sfClearTableinJet(const QString& path, const QString& table, const vb::Variant& numberingColumn,
                          const QString& password = {});

// Replaces the rows of the table in the target file by those of the same table in the source file
// (fields matched by name), emptying it as sfClearTableinJet does, all in one transaction of the
// target: on any failure the target table keeps the rows it had. Lines: -1 "sfGetConnect Err",
// -1 "sfClearTableinJet Err" (clearing or opening failed), the copy's text chained with -2
// "sfCopyRecordset の呼び出しでエラー", or the error met.
QString sfCnCopyRecordsetData(int16_t kind, const QString& sourcePath, const QString& targetPath,
                              const QString& table, const vb::Variant& numberingColumn,
                              const QString& password = {});

// Drops the table; true also when it did not exist, false on any failure.
bool dfDeleteTable(const QString& path, const QString& table, const QString& password = {});

// The largest value of the column plus 1 (1 for an empty table) on the caller's connection; 0 on failure.
vb::Variant dfGetNewNo(const std::shared_ptr<ado::Connection>& connection, const QString& table,
                       const QString& column);
