#include "runtime/forms/PropertyBag.h"

namespace forms {

namespace {

bool sameKey(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Values are equal as Variant's '=' compares them; values it cannot compare (a text and a number
// that is no text of it, objects) are equal only when identical.
bool equalsDefault(const vb::Variant& value, const vb::Variant& defaultValue) {
    if (value.identical(defaultValue)) return true;
    try {
        return value == defaultValue;
    } catch (...) {
        return false;
    }
}

}  // namespace

vb::Variant PropertyBag::read(const QString& key, const vb::Variant& defaultValue) const {
    for (const Entry& entry : entries_)
        if (sameKey(entry.key, key)) return entry.value;
    return defaultValue;
}

std::vector<vb::Variant> PropertyBag::readAll(const QString& key) const {
    std::vector<vb::Variant> values;
    for (const Entry& entry : entries_)
        if (sameKey(entry.key, key)) values.push_back(entry.value);
    return values;
}

bool PropertyBag::contains(const QString& key) const {
    for (const Entry& entry : entries_)
        if (sameKey(entry.key, key)) return true;
    return false;
}

void PropertyBag::write(const QString& key, const vb::Variant& value, const vb::Variant& defaultValue) {
    if (!defaultValue.isMissing() && equalsDefault(value, defaultValue)) return;
    entries_.push_back({key, value});
}

}  // namespace forms
