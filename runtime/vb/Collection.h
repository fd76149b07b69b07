#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

namespace vb {

// Collection: items in insertion order, positions 1 to count, optional text keys that
// compare without regard to letter case. An index argument is a position when it is a number and a
// key when it is a text. Errors: 9 for a position outside 1..count, 5 for a key that no item has (and
// for a key that is neither text nor number), 457 for adding a key that is already there.
class Collection : public Object {
public:
    QString typeName() const override { return QStringLiteral("Collection"); }

    int32_t count() const { return static_cast<int32_t>(entries_.size()); }

    // Add item [, key] [, before | after]: before/after name an existing item by position or key
    // (both at once is error 5). Missing leaves the argument out.
    void add(const Variant& item, const Variant& key = Variant::missing(),
             const Variant& before = Variant::missing(), const Variant& after = Variant::missing());
    // The item (an object item as a reference to the same object).
    const Variant& item(const Variant& index) const;
    const Variant& operator()(const Variant& index) const { return item(index); }
    void remove(const Variant& index);

    // For Each, in order.
    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

private:
    struct Entry {
        Variant item;
        std::optional<QString> key;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    static QString folded(const QString& key) { return key.toCaseFolded(); }
    // The 0-based position the index names (errors as above).
    size_t positionOf(const Variant& index) const;

    std::vector<EntryPtr> entries_;
    QHash<QString, EntryPtr> byKey_;

public:
    class const_iterator {
    public:
        using value_type = Variant;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        explicit const_iterator(std::vector<EntryPtr>::const_iterator it) : it_(it) {}
        const Variant& operator*() const { return (*it_)->item; }
        const Variant* operator->() const { return &(*it_)->item; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++it_;
            return before;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        std::vector<EntryPtr>::const_iterator it_;
    };
};

inline Collection::const_iterator Collection::begin() const { return const_iterator(entries_.begin()); }
inline Collection::const_iterator Collection::end() const { return const_iterator(entries_.end()); }

using CollectionPtr = std::shared_ptr<Collection>;

}  // namespace vb
