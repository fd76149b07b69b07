/*
 * Builds ADO recordsets in memory from plain lists, so tests need no database behind them, and
 * reads a column back as a list. textRecordset only supplies the field type and leaves the work to
 * memoryRecordset.
 */
#include "tests/support/MemoryRecordset.h"

#include <algorithm>

#include "runtime/ado/Constants.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"

std::shared_ptr<ado::Recordset> memoryRecordset(const std::vector<std::pair<QString, int32_t>>& fields,
                                                const std::vector<std::vector<vb::Variant>>& rows) {
    auto rst = std::make_shared<ado::Recordset>();
    // Fields have to be defined before the recordset is opened.
    for (const auto& [name, type] : fields)
        rst->fields().append(name, type, type == ado::adVarWChar ? 50 : 0);
    rst->open();
    for (const auto& row : rows) {
        rst->addNew();
        // A row shorter than the field list leaves its remaining fields unset.
        for (size_t i = 0; i < std::min(row.size(), fields.size()); ++i)
            rst->setValue(static_cast<int32_t>(i), row[i]);
        rst->update();
    }
    // Adding rows leaves the last one current. With no rows there is nothing to move to, and the
    // step is skipped.
    if (!rows.empty()) rst->moveFirst();
    return rst;
}

std::shared_ptr<ado::Recordset> textRecordset(const std::vector<QString>& textFields,
                                              const std::vector<std::vector<vb::Variant>>& rows) {
    std::vector<std::pair<QString, int32_t>> fields;
    for (const QString& name : textFields) fields.emplace_back(name, ado::adVarWChar);
    return memoryRecordset(fields, rows);
}

// Walks the caller's own recordset, so a position held before the call is lost.
std::vector<vb::Variant> columnValues(ado::Recordset& rst, const QString& field) {
    std::vector<vb::Variant> values;
    if (rst.recordCount() == 0) return values;
    for (rst.moveFirst(); !rst.eof(); rst.moveNext()) values.push_back(rst.value(field));
    rst.moveFirst();
    return values;
}
