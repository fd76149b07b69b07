#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "runtime/ado/Recordset.h"

// An open in-memory recordset with the given fields (name, ADO type) and rows, on its first row.
inline std::shared_ptr<ado::Recordset> memoryRecordset(
    const std::vector<std::pair<QString, int32_t>>& fields,
    const std::vector<std::vector<vb::Variant>>& rows = {}) {
    auto rst = std::make_shared<ado::Recordset>();
    for (const auto& [name, type] : fields)
        rst->fields().append(name, type, type == ado::adVarWChar ? 50 : 0);
    rst->open();
    for (const auto& row : rows) {
        rst->addNew();
        for (size_t i = 0; i < row.size(); ++i) rst->setValue(static_cast<int32_t>(i), row[i]);
        rst->update();
    }
    if (!rows.empty()) rst->moveFirst();
    return rst;
}

// The values of one field over all rows, in order; leaves the recordset on its first row.
inline std::vector<vb::Variant> columnValues(ado::Recordset& rst, const QString& field) {
    std::vector<vb::Variant> values;
    if (rst.recordCount() == 0) return values;
    for (rst.moveFirst(); !rst.eof(); rst.moveNext()) values.push_back(rst.value(field));
    rst.moveFirst();
    return values;
}
