#include "runtime/ado/Fields.h"

#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Names.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace ado {

int Fields::indexOf(const QString& name) const {
    const int known = knownIndexOf(name);
    if (known >= 0 && jet::sameName(items_[size_t(known)]->name(), name)) return known;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (jet::sameName(items_[i]->name(), name)) return int(i);
    }
    return -1;
}

// A recordset whose fields are looked for by name again and again keeps each field's own name with
// the first field of the same name (names are the same exactly when their folded forms are); it is
// made again when the definitions the fields read are others. Other spellings are looked for one by one.
int Fields::knownIndexOf(const QString& name) const {
    constexpr int kLookupsBeforeIndexing = 16;
    if (items_.empty()) return -1;
    const QString* first = &items_.front()->name();
    if (first != indexedFirst_ || indexedCount_ != items_.size()) {
        byName_.clear();
        indexedFirst_ = first;
        indexedCount_ = items_.size();
        lookups_ = 0;
    }
    if (byName_.isEmpty()) {
        if (++lookups_ < kLookupsBeforeIndexing) return -1;
        QHash<QString, int> byFolded;
        byFolded.reserve(qsizetype(items_.size()));
        byName_.reserve(qsizetype(items_.size()));
        for (size_t i = 0; i < items_.size(); ++i) {
            const QString folded = jet::foldName(items_[i]->name());
            auto same = byFolded.constFind(folded);
            if (same == byFolded.cend()) same = byFolded.insert(folded, int(i));
            if (!byName_.contains(items_[i]->name())) byName_.insert(items_[i]->name(), *same);
        }
    }
    return byName_.value(name, -1);
}

int Fields::resolve(const vb::Variant& nameOrIndex) const {
    int index = -1;
    if (nameOrIndex.isString()) {
        index = indexOf(nameOrIndex.asString());
    } else if (nameOrIndex.isNumber()) {
        const int32_t i = vb::trapValue<int32_t>(-1, [&] { return vb::CLng(nameOrIndex); });
        if (i >= 0 && i < int32_t(items_.size())) index = i;
    }
    if (index < 0) err::raise(err::kItemNotFound);
    return index;
}

Field& Fields::operator[](int index) const {
    if (index < 0 || index >= count()) err::raise(err::kItemNotFound);
    return *items_[size_t(index)];
}

Field& Fields::item(const vb::Variant& nameOrIndex) const { return *items_[size_t(resolve(nameOrIndex))]; }

std::shared_ptr<Field> Fields::itemObject(const vb::Variant& nameOrIndex) const {
    return items_[size_t(resolve(nameOrIndex))];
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
    byName_.clear();
    indexedFirst_ = nullptr;
    indexedCount_ = 0;
    for (int i = 0; i < fieldCount; ++i) items_.push_back(std::make_shared<Field>(owner_, i));
}

}  // namespace ado
