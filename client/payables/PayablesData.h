#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}
namespace jet {
class Database;
}

// What the payables business classes share: argument arrays for the proxy, the failure chain of a
// callee, number literals, and reading the payables file on a connection of their own.
namespace payables_data {

// A String array (0-based) of the texts.
vb::Variant texts(std::initializer_list<QString> items);
// The empty array of extra fields.
vb::Variant noExtras();
// The callee's failure, " | " and the caller's line: its name, the step and "<callee>の呼び出しでエラー".
QString chain(const QString& inner, const QString& procedure, int step, const QString& callee);
// A whole number as an SQL literal; Empty and Null as NULL, which matches no row. Raises error 13
// for a value that is no number, so that typed text never reaches a statement.
QString numberLiteral(const vb::Variant& value);
// The first column of the first row of a query on the payables file (g取引先MDBPath); raises on failure.
vb::Variant scalar(const QString& sql);
// Reads the query's rows on a connection of its own, forward only, handing each to `read`; raises
// on failure.
void eachRow(const QString& sql, const std::function<void(const ado::Recordset&)>& read);
// Runs `work` on the payables file (g取引先MDBPath) in one transaction, committed when it returns
// true and rolled back when it returns false or raises.
void inTransaction(const std::function<bool(jet::Database&)>& work);
// The values of the current row, by column.
std::vector<vb::Variant> rowValues(const ado::Recordset& row);
// For a save of an existing row: "" when the stored row (the query reads it by its key) still holds
// the values loaded, "他で削除されています" when it is gone, else the text that it was changed. The
// column `ignored` (the edit lock, which the screen itself sets) is not compared.
QString staleRow(const QString& sql, const std::vector<vb::Variant>& loaded, const QString& ignored = {});
// The rows a query reads, each as its values by column, in no particular order.
std::vector<std::vector<vb::Variant>> rowsOf(const QString& sql);
// For a save of existing lines: "" when the query still reads the rows loaded (in any order), else
// the text that they were changed.
QString staleRows(const QString& sql, const std::vector<std::vector<vb::Variant>>& loaded);

}  // namespace payables_data
