#pragma once

#include <memory>
#include <vector>

#include "runtime/ado/Recordset.h"

// An in-memory recordset with text fields of the given names and the given rows (values beyond the
// fields are left out).
inline std::shared_ptr<ado::Recordset> memoryRecordset(const std::vector<QString>& names,
                                                       const std::vector<std::vector<vb::Variant>>& rows) {
    auto rst = std::make_shared<ado::Recordset>();
    for (const QString& name : names) rst->fields().append(name, ado::adVarWChar, 50);
    rst->open();
    for (const auto& row : rows) {
        rst->addNew();
        for (size_t i = 0; i < std::min(row.size(), names.size()); ++i)
            rst->setValue(static_cast<int32_t>(i), row[i]);
        rst->update();
    }
    if (!rows.empty()) rst->moveFirst();
    return rst;
}
