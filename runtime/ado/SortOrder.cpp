#include "runtime/ado/SortOrder.h"

#include <QStringList>

#include "runtime/ado/Errors.h"

namespace ado {

namespace {

// Splits at commas outside brackets.
QStringList splitItems(const QString& text) {
    QStringList items;
    QString current;
    bool inBracket = false;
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
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    }
    err::raise(err::kItemNotFound);
}

}  // namespace

SortOrder SortOrder::parse(const QString& text, const std::vector<FieldDef>& fields) {
    SortOrder order;
    if (text.trimmed().isEmpty()) return order;
    for (QString item : splitItems(text)) {
        item = item.trimmed();
        bool descending = false;
        const QString upper = item.toUpper();
        if (upper.endsWith(u" DESC")) {
            descending = true;
            item.chop(5);
        } else if (upper.endsWith(u" ASC")) {
            item.chop(4);
        }
        item = item.trimmed();
        if (item.startsWith(u'[') && item.endsWith(u']')) item = item.mid(1, item.size() - 2);
        if (item.isEmpty()) err::raise(err::kBadArgument);
        order.keys_.push_back({findField(item, fields), descending});
    }
    return order;
}

bool SortOrder::less(const Row& a, const Row& b) const {
    for (const Key& key : keys_) {
        const int c = compareForSort(a.values[key.column], b.values[key.column]);
        if (c != 0) return key.descending ? c > 0 : c < 0;
    }
    return false;
}

int compareForSort(const vb::Variant& a, const vb::Variant& b) {
    const bool aNull = a.isNull() || a.isEmpty();
    const bool bNull = b.isNull() || b.isEmpty();
    if (aNull || bNull) return int(bNull) - int(aNull);
    if (a.isObject() || b.isObject()) return 0;
    const std::optional<int> c = vb::compare(a, b, vb::CompareMethod::Text);
    return c ? *c : 0;
}

}  // namespace ado
