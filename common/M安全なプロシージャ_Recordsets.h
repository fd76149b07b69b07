#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/vb/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

// Opening, editing and copying recordsets. Recordset arguments are Variants holding the recordset
// (a std::shared_ptr<ado::Recordset> converts to one).

// Opens the closed recordset on the SQL text over the open connection with the lock and cursor type
// given (1 and 0 to read, 3 and 1 to change). The caller closes it. Lines: "dfOpenRecordsetBySQL",
// -1 when the connection is not open; "sfOpenRecordsetBySQL" with the error met otherwise.
QString sfOpenRecordsetBySQL(const std::shared_ptr<ado::Connection>& connection, const vb::Variant& recordset,
                             int32_t lockType, int32_t cursorType, const vb::Variant& sql);

// Writes the value into the field (a name or an index) of the current row, without Update. Checked in
// this order, each with its own "sfEditField" line: no recordset -1, not a recordset -2, read-only
// -3, not on a row -4, field not updatable -5; then any error met (unknown field, refused value).
QString sfEditField(const vb::Variant& recordset, const vb::Variant& field, const vb::Variant& value);
// The same on a recordset in hand, the field given by its position: the checks from read-only (-3)
// on, with the same lines. For callers that write many fields of a row.
QString sfEditField(ado::Recordset& recordset, int field, const vb::Variant& value);

// Copies the source rows over the target rows, field by field to the target field of exactly the
// same name, skipping the fields named in `excluded` (an array of names; any other value copies
// all). A source without rows empties the target. Surplus target rows are deleted; missing ones appended (all
// appended when the target cannot count its rows). Ends on the target's first row. "FromRst Is Nothing" /
// "ToRst Is Nothing" when a recordset is missing; a failure of sfEditField as it stands; other errors as the
// "sfCopyRecordsetData" line, the rows written so far staying written.
QString sfCopyRecordsetData(const vb::Variant& source, const vb::Variant& target,
                            const vb::Variant& excluded);

// A disconnected in-memory copy of the source (its fields and rows) in the target; an open recordset
// the target held is closed first. The last row copied stays current, still being added.
QString sfCopyRecordset(const vb::Variant& source, vb::Variant& target);
QString sfCopyRecordset(const vb::Variant& source, std::shared_ptr<ado::Recordset>& target);

// A new, unopened recordset with the source's fields (name, type, size, attributes); nullptr on error.
std::shared_ptr<ado::Recordset> dfCloneFieldsRst(const vb::Variant& source);

// The largest value of the field over all rows (Null counting as 0), without moving the caller's
// row; 0 for no rows or on error.
vb::Variant dfGetMaxValue(const std::shared_ptr<ado::Recordset>& recordset, const QString& fieldName);
