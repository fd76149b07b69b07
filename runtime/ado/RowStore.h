#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Row.h"

namespace ado {

class SourceTable;

// The rows and field definitions a recordset and all its clones share. Rows keep the order in
// which they were added; every view (a recordset with its own filter, sort and position) orders
// them by itself. The two version counters tell the views when to rebuild their order.
class RowStore {
public:
    std::vector<FieldDef>& fields() { return fields_; }
    const std::vector<FieldDef>& fields() const { return fields_; }
    // Index of the field of that name, compared without regard to case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    // Appends a field; every row gets Null in it.
    void addField(FieldDef field);

    const std::vector<std::shared_ptr<Row>>& rows() const { return rows_; }
    std::shared_ptr<Row> append(std::vector<vb::Variant> values);
    void remove(const Row* row);
    void clear();
    std::shared_ptr<Row> find(uint64_t id) const;
    bool contains(const Row* row) const;

    // Rows were added or removed.
    uint64_t structureVersion() const { return structureVersion_; }
    // Values of rows were committed.
    uint64_t valueVersion() const { return valueVersion_; }
    void valuesChanged() { ++valueVersion_; }

    // Where committed changes are written; null for rows the recordset owns alone.
    const std::shared_ptr<SourceTable>& source() const { return source_; }
    void setSource(std::shared_ptr<SourceTable> source) { source_ = std::move(source); }

private:
    std::vector<FieldDef> fields_;
    std::vector<std::shared_ptr<Row>> rows_;
    std::unordered_map<uint64_t, std::shared_ptr<Row>> byId_;
    uint64_t nextId_ = 1;
    uint64_t structureVersion_ = 0;
    uint64_t valueVersion_ = 0;
    std::shared_ptr<SourceTable> source_;
};

}  // namespace ado
