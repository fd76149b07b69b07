/*
 * Keeps entries in insertion order in entries_ and finds them through index_, which maps a text
 * form of each key to its position. Lookups and changes go through hashOf, so that text alone
 * decides whether two keys are equal. Positions must match entries_ after every change: add
 * appends to both, and remove rebuilds the index.
 */
#include "runtime/vb/Dictionary.h"

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace vb {

// The leading letter keeps kinds apart: the string "1" is "s1" while the number 1 is "n1",
// whatever its numeric type. Null and arrays throw, even from exists.
QString Dictionary::hashOf(const Variant& key) const {
    switch (key.type()) {
        case VarType::Null:
        case VarType::Array:
            throw Error(err::kInvalidCall);
        case VarType::Empty:
            return QStringLiteral("e");
        case VarType::String:
            return u's' +
                   (compareMode_ == CompareMethod::Text ? key.asString().toCaseFolded() : key.asString());
        case VarType::Date:
            // 17 significant digits are enough to tell any two different doubles apart.
            return u'd' + QString::number(key.asDateSerial(), 'g', 17);
        case VarType::Object:
            // Objects are compared by address, so two objects with equal contents are different
            // keys.
            return u'o' + QString::number(reinterpret_cast<quintptr>(key.asObject().get()), 16);
        default:
            return u'n' + QString::number(CDbl(key), 'g', 17);
    }
}

void Dictionary::reindex() {
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.insert(hashOf(entries_[i].key), i);
}

void Dictionary::setCompareMode(CompareMethod mode) {
    // The stored index texts depend on the mode, so it may change only while there are none.
    if (!entries_.empty()) throw Error(err::kInvalidCall);
    compareMode_ = mode;
}

void Dictionary::add(const Variant& key, const Variant& item) {
    const QString hash = hashOf(key);
    if (index_.contains(hash)) throw Error(err::kDuplicateKey);
    // The size before the append is the position the new entry will get.
    index_.insert(hash, entries_.size());
    entries_.push_back({key, item});
}

bool Dictionary::exists(const Variant& key) const { return index_.contains(hashOf(key)); }

const Variant& Dictionary::item(const Variant& key) {
    const QString hash = hashOf(key);
    const auto found = index_.constFind(hash);
    if (found != index_.constEnd()) return entries_[found.value()].item;
    // Reading a missing key adds it with a default Variant. The returned reference points into
    // entries_, so use it before the dictionary changes again.
    add(key, Variant());
    return entries_.back().item;
}

void Dictionary::setItem(const Variant& key, const Variant& item) {
    const auto found = index_.constFind(hashOf(key));
    if (found == index_.constEnd()) {
        add(key, item);
    } else {
        // The entry keeps its position and its original key, including the letter case under Text
        // comparison.
        entries_[found.value()].item = item;
    }
}

void Dictionary::remove(const Variant& key) {
    const auto found = index_.constFind(hashOf(key));
    if (found == index_.constEnd()) throw Error(err::kElementNotFound);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found.value()));
    // Erasing moves each later entry down by one, so their indexed positions are rebuilt, at a
    // cost that grows with the number of entries.
    reindex();
}

void Dictionary::removeAll() {
    entries_.clear();
    index_.clear();
}

Array Dictionary::keys() const {
    std::vector<Variant> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.key);
    return Array::of(keys);
}

Array Dictionary::items() const {
    std::vector<Variant> items;
    items.reserve(entries_.size());
    for (const Entry& e : entries_) items.push_back(e.item);
    return Array::of(items);
}

}  // namespace vb
