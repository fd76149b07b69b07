#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// Building the fields of an in-memory recordset (a Variant holding an unopened ado::Recordset).

// Sets the lock and cursor types and appends one field per group of four of the field description
// (name, ADO type, defined size, attributes).
QString sfMakeRstFieldsByテーブル(const vb::Variant& rst, int32_t LockType, int32_t CursorType,
                                  const vb::Variant& テーブル);
// Appends the extra fields: each element an array of name and type [, defined size [, attributes]].
QString sfMakeRstFields(const vb::Variant& rst, const vb::Variant& FName);
// Appends one field; size and attributes may be left out (Missing).
QString sfMakeRstFieldsSub(const vb::Variant& rst, const vb::Variant& Name, const vb::Variant& Type,
                           const vb::Variant& DefinedSize = vb::Variant::missing(),
                           const vb::Variant& Attrib = vb::Variant::missing());
