#pragma once

#include <QString>
#include <vector>

#include "runtime/vb/Variant.h"

// A control's persisted design on its host: ordered entries of key and value. Keys match without
// regard to case; a key written twice is kept twice, in order; a read of a missing key gives the
// default, and a write of a value equal to its default stores nothing.
namespace forms {

class PropertyBag {
public:
    struct Entry {
        QString key;
        vb::Variant value;
    };

    // The first stored value under the key, else the default.
    vb::Variant read(const QString& key, const vb::Variant& defaultValue = vb::Variant()) const;
    // Every value stored under the key, in order.
    std::vector<vb::Variant> readAll(const QString& key) const;
    bool contains(const QString& key) const;

    // Appends the entry unless the value equals the default (a missing default stores always).
    void write(const QString& key, const vb::Variant& value,
               const vb::Variant& defaultValue = vb::Variant::missing());

    const std::vector<Entry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace forms
