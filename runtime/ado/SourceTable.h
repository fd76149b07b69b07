#pragma once

#include <vector>

#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Row.h"

namespace ado {

// Where the changes of a recordset opened on one table go: the recordset calls these when a row is
// updated, added or deleted, before it changes its own rows. Each raises vb::Error when the source
// refuses (a duplicate key, a row changed by someone else) and then leaves the row as it was.
class SourceTable {
public:
    virtual ~SourceTable() = default;
    // Writes a new row; `assigned` marks the fields given a value (the others take the table's
    // defaults). Afterwards the row holds what the table stored, its numbered key included.
    virtual void insertRow(Row& row, const std::vector<FieldDef>& fields,
                           const std::vector<bool>& assigned) = 0;
    // Writes the fields marked in `changed`; the row must still be as it was read.
    virtual void updateRow(Row& row, const std::vector<FieldDef>& fields,
                           const std::vector<bool>& changed) = 0;
    virtual void deleteRow(const Row& row, const std::vector<FieldDef>& fields) = 0;
};

}  // namespace ado
