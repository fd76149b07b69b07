#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

namespace vb {

// The scripting runtime's Dictionary: key → item pairs in insertion order. Numeric keys match by value
// whatever their subtype (the Integer 1 and the Long 1 are one key) and never match a text ("1");
// texts compare binary, or without regard to case once compareMode is Text. Errors: 457 for adding a
// key that is there, 32811 for removing one that is not, 5 for a Null or array key and for changing
// the compare mode of a dictionary that holds items.
class Dictionary : public Object {
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }

    CompareMethod compareMode() const { return compareMode_; }
    void setCompareMode(CompareMethod mode);

    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    void add(const Variant& key, const Variant& item);
    bool exists(const Variant& key) const;
    // Reading a key that is not there adds it with an Empty item, so a read is never an error.
    const Variant& item(const Variant& key);
    // Replaces the item, or adds the pair when the key is new.
    void setItem(const Variant& key, const Variant& item);
    void remove(const Variant& key);
    void removeAll();
    // Zero-based arrays of Variants, in insertion order.
    Array keys() const;
    Array items() const;

private:
    struct Entry {
        Variant key;
        Variant item;
    };
    QString hashOf(const Variant& key) const;
    void reindex();

    CompareMethod compareMode_ = CompareMethod::Binary;
    std::vector<Entry> entries_;
    QHash<QString, size_t> index_;
};

using DictionaryPtr = std::shared_ptr<Dictionary>;

}  // namespace vb
