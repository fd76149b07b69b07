#include "runtime/ado/RowStore.h"

#include <algorithm>

namespace ado {

int RowStore::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

void RowStore::addField(FieldDef field) {
    fields_.push_back(std::move(field));
    for (const auto& row : rows_) row->values.push_back(vb::Variant::null());
}

std::shared_ptr<Row> RowStore::append(std::vector<vb::Variant> values) {
    auto row = std::make_shared<Row>();
    row->id = nextId_++;
    row->values = std::move(values);
    row->values.resize(fields_.size(), vb::Variant::null());
    rows_.push_back(row);
    byId_.emplace(row->id, row);
    ++structureVersion_;
    return row;
}

void RowStore::remove(const Row* row) {
    auto it = std::find_if(rows_.begin(), rows_.end(), [row](const auto& r) { return r.get() == row; });
    if (it == rows_.end()) return;
    byId_.erase((*it)->id);
    rows_.erase(it);
    ++structureVersion_;
}

void RowStore::clear() {
    rows_.clear();
    byId_.clear();
    ++structureVersion_;
}

std::shared_ptr<Row> RowStore::find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

bool RowStore::contains(const Row* row) const {
    auto it = byId_.find(row->id);
    return it != byId_.end() && it->second.get() == row;
}

}  // namespace ado
