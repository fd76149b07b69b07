/*
 * Turns a Sort text into a list of field indexes with directions, then orders rows by it. The
 * parsed columns fix the layout of a row's keys: one key per sort column, in the same order, so
 * keys may only be compared by the order that made them. A blank text gives no columns, and then
 * all rows compare equal.
 */
#include "runtime/ado/SortOrder.h"

#include <QStringList>

#include "runtime/ado/Errors.h"
#include "runtime/jet/Collation.h"
#include "runtime/jet/Names.h"

namespace ado {

namespace {

// Splits at commas outside brackets.
QStringList splitItems(const QString& text) {
    QStringList items;
    QString current;
    bool inBracket = false;
    // "[a,b] DESC, c" gives "[a,b] DESC" and " c". Empty pieces are kept, so a stray comma reaches
    // the caller as an empty item and raises there.
    for (QChar c : text) {
        if (c == u'[') inBracket = true;
        if (c == u']') inBracket = false;
        if (c == u',' && !inBracket) {
            items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    items << current;
    return items;
}

int findField(const QString& name, const std::vector<FieldDef>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (jet::sameName(fields[i].name, name)) return int(i);
    }
    err::raise(err::kItemNotFound);
}

int compareKey(const SortOrder::Key& a, const SortOrder::Key& b) {
    const bool aNull = a.value.isNull() || a.value.isEmpty();
    const bool bNull = b.value.isNull() || b.value.isEmpty();
    // Null and Empty rank alike: only a Null gives 0 - 1 = -1, both give 0.
    if (aNull || bNull) return int(bNull) - int(aNull);
    if (a.value.isString() && b.value.isString()) {
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (a.value.isObject() || b.value.isObject()) return 0;
    // Numbers of one subtype (a numbering column) compare by value without the general rules.
    const auto order = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    if (a.value.type() == b.value.type()) {
        switch (a.value.type()) {
            case vb::VarType::Double:
                return order(a.value.asDouble(), b.value.asDouble());
            case vb::VarType::Long:
                return order(a.value.asLong(), b.value.asLong());
            case vb::VarType::Integer:
                return order(a.value.asInteger(), b.value.asInteger());
            default:
                break;
        }
    }
    const std::optional<int> c = vb::compare(a.value, b.value, vb::CompareMethod::Text);
    // Values that have no order between them count as equal, leaving the decision to the next sort
    // column.
    return c ? *c : 0;
}

}  // namespace

SortOrder SortOrder::parse(const QString& text, const std::vector<FieldDef>& fields) {
    SortOrder order;
    if (text.trimmed().isEmpty()) return order;
    for (QString item : splitItems(text)) {
        item = item.trimmed();
        bool descending = false;
        const QString upper = item.toUpper();
        // The leading space is part of the match, so a field named just DESC stays a name.
        if (upper.endsWith(u" DESC")) {
            descending = true;
            item.chop(5);
        } else if (upper.endsWith(u" ASC")) {
            item.chop(4);
        }
        item = item.trimmed();
        if (item.startsWith(u'[') && item.endsWith(u']')) item = item.mid(1, item.size() - 2);
        if (item.isEmpty()) err::raise(err::kBadArgument);
        order.columns_.push_back({findField(item, fields), descending});
    }
    return order;
}

SortOrder::Keys SortOrder::keysOf(const Row& row) const {
    Keys keys;
    keys.reserve(columns_.size());
    for (const Column& c : columns_) {
        const vb::Variant& v = row.values[size_t(c.index)];
        // The collation key is made here, once per row, because a sort compares each row many
        // times.
        keys.push_back({v, v.isString() ? jet::collationKey(v.asString()) : QByteArray()});
    }
    return keys;
}

int SortOrder::compare(const Keys& a, const Keys& b) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int c = compareKey(a[i], b[i]);
        // Negating the result reverses Nulls too, so they come last in a descending column.
        if (c != 0) return columns_[i].descending ? -c : c;
    }
    return 0;
}

}  // namespace ado
