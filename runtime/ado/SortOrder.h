#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Row.h"

namespace ado {

// A Sort text such as "順番", "コード ASC" or "a ASC, [b] DESC" resolved against the fields.
//
// Values compare as the data files' columns do: Null before every value, numbers and dates by value,
// texts by the text columns' collation (Latin letters without regard to case, the rest by their
// Shift-JIS codes), so that a sorted recordset agrees with ORDER BY. A row's sort keys are computed
// once per change of the row (the text collation is costly).
class SortOrder {
public:
    struct Key {
        vb::Variant value;
        QByteArray text;  // collation key of a text value
    };
    using Keys = std::vector<Key>;

    // Raises error 3265 for a field that does not exist and 3001 for a malformed text.
    static SortOrder parse(const QString& text, const std::vector<FieldDef>& fields);

    bool isEmpty() const { return columns_.empty(); }
    Keys keysOf(const Row& row) const;
    // <0, 0 or >0 by the sort columns alone.
    int compare(const Keys& a, const Keys& b) const;

private:
    struct Column {
        int index;
        bool descending;
    };
    std::vector<Column> columns_;
};

}  // namespace ado
