/*
 * Each entry is held by shared pointer in a vector, which gives the order, and, if it has a key,
 * also in a hash from the folded key. Adding and removing must change both containers, or a keyed
 * lookup would find an item that is no longer in the order. Position lookups convert the index
 * with CLng, so a fraction is rounded first.
 */
#include "runtime/vb/Collection.h"

#include <algorithm>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace vb {

namespace {

bool given(const Variant& v) { return !v.isMissing(); }

}  // namespace

size_t Collection::positionOf(const Variant& index) const {
    if (index.isString()) {
        const auto found = byKey_.constFind(folded(index.asString()));
        if (found == byKey_.constEnd()) throw Error(err::kInvalidCall);
        // The hash yields the entry but not its place, so the vector is searched for the same
        // pointer, in time that grows with the count.
        const auto at = std::find(entries_.begin(), entries_.end(), found.value());
        return static_cast<size_t>(at - entries_.begin());
    }
    if (!index.isNumber() && !index.isDate() && !index.isObject()) throw Error(err::kInvalidCall);
    const int32_t position = CLng(index);
    if (position < 1 || position > count()) throw Error(err::kSubscript);
    return static_cast<size_t>(position - 1);
}

void Collection::add(const Variant& item, const Variant& key, const Variant& before, const Variant& after) {
    if (given(before) && given(after)) throw Error(err::kInvalidCall);
    std::optional<QString> keyText;
    if (given(key)) {
        if (key.isNull() || key.isArray()) throw Error(err::kTypeMismatch);
        keyText = CStr(key);
        if (byKey_.contains(folded(*keyText))) throw Error(err::kDuplicateKey);
    }
    // Positions are resolved before either container changes, so an error here leaves the
    // collection as it was.
    size_t at = entries_.size();
    if (given(before)) at = positionOf(before);
    if (given(after)) at = positionOf(after) + 1;

    auto entry = std::make_shared<Entry>(Entry{item, keyText});
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    if (keyText) byKey_.insert(folded(*keyText), entry);
}

const Variant& Collection::item(const Variant& index) const {
    // A key finds its entry without looking for its position.
    if (index.isString()) {
        const auto found = byKey_.constFind(folded(index.asString()));
        if (found == byKey_.constEnd()) throw Error(err::kInvalidCall);
        return found.value()->item;
    }
    return entries_[positionOf(index)]->item;
}

void Collection::remove(const Variant& index) {
    const size_t at = positionOf(index);
    // This refers into the vector, so the key has to leave the hash before the erase below.
    const EntryPtr& entry = entries_[at];
    if (entry->key) byKey_.remove(folded(*entry->key));
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace vb
