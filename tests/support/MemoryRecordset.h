#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/ado/Recordset.h"
#include "runtime/vb/Variant.h"

// An open in-memory recordset with the given fields (name and ADO type; a text field holds 50
// characters) and rows, on its first row. Values beyond the fields are left out.
std::shared_ptr<ado::Recordset> memoryRecordset(const std::vector<std::pair<QString, int32_t>>& fields,
                                                const std::vector<std::vector<vb::Variant>>& rows = {});
// memoryRecordset with text fields only.
std::shared_ptr<ado::Recordset> textRecordset(const std::vector<QString>& textFields,
                                              const std::vector<std::vector<vb::Variant>>& rows);

// The values of one field over all rows, in order; leaves the recordset on its first row.
std::vector<vb::Variant> columnValues(ado::Recordset& rst, const QString& field);
