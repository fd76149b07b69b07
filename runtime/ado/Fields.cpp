#include "runtime/ado/Fields.h"

#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ValueCoercion.h"
#include "runtime/jet/Names.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace ado {

int Fields::indexOf(const QString& name) const {
    for (const Found& f : found_)
        if (f.index >= 0 && f.name.constData() == name.constData() && f.name.size() == name.size())
            return f.index;
    const int index = lookUp(name);
    if (index >= 0 && !name.isEmpty()) found_[nextFound_++ % found_.size()] = {name, index};
    return index;
}

int Fields::lookUp(const QString& name) const {
    const int known = knownIndexOf(name);
    if (known >= 0 && jet::sameName(owner_->fieldDef(known).name, name)) return known;
    for (int i = 0; i < count_; ++i) {
        if (jet::sameName(owner_->fieldDef(i).name, name)) return i;
    }
    return -1;
}

// A recordset whose fields are looked for by name again and again uses its store's index of their
// names (shared with its clones); other spellings are looked for one by one.
int Fields::knownIndexOf(const QString& name) const {
    constexpr int kLookupsBeforeIndexing = 16;
    if (count_ == 0) return -1;
    const RowStore& store = *owner_->store_;
    if (!store.namesIndexed() && ++lookups_ < kLookupsBeforeIndexing) return -1;
    return store.knownFieldIndex(name);
}

int Fields::resolve(const vb::Variant& nameOrIndex) const {
    int index = -1;
    if (nameOrIndex.isString()) {
        index = indexOf(nameOrIndex.asString());
    } else if (nameOrIndex.isNumber()) {
        const int32_t i = vb::trapValue<int32_t>(-1, [&] { return vb::CLng(nameOrIndex); });
        if (i >= 0 && i < count_) index = i;
    }
    if (index < 0) err::raise(err::kItemNotFound);
    return index;
}

Field& Fields::operator[](int index) const {
    if (index < 0 || index >= count()) err::raise(err::kItemNotFound);
    return *made()[size_t(index)];
}

Field& Fields::item(const vb::Variant& nameOrIndex) const {
    const int index = resolve(nameOrIndex);
    return *made()[size_t(index)];
}

std::shared_ptr<Field> Fields::itemObject(const vb::Variant& nameOrIndex) const {
    const int index = resolve(nameOrIndex);
    return made()[size_t(index)];
}

vb::Variant Fields::kept(int index, const vb::Variant& value) const {
    if (index < 0 || index >= count()) err::raise(err::kItemNotFound);
    return keptByField(owner_->fieldDef(index), value);
}

void Fields::append(const QString& name, int32_t type, int32_t definedSize, int32_t attributes) {
    FieldDef def;
    def.name = name;
    def.type = type;
    def.definedSize = definedSize > 0 ? definedSize : fixedSizeOf(type);
    def.attributes =
        (attributes == adFldUnspecified ? 0 : attributes) | adFldUpdatable | adFldIsNullable | adFldMayBeNull;
    owner_->appendField(std::move(def));
}

void Fields::rebuild(int fieldCount) {
    items_.clear();
    count_ = fieldCount;
    lookups_ = 0;
    found_ = {};
}

const std::vector<std::shared_ptr<Field>>& Fields::made() const {
    if (!items_.empty() || count_ == 0) return items_;
    // One allocation for all the fields: a recordset is opened, and cloned, far more often than its
    // fields are held apart from it. A field held apart keeps the block alive.
    auto block = std::make_shared<std::vector<Field>>();
    block->reserve(size_t(count_));
    items_.reserve(size_t(count_));
    for (int i = 0; i < count_; ++i) {
        block->emplace_back(owner_, i);
        items_.push_back(std::shared_ptr<Field>(block, &block->back()));
    }
    return items_;
}

}  // namespace ado
