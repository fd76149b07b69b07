#pragma once

#include <QString>
#include <vector>

#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Row.h"

namespace ado {

// A Sort text such as "順番", "コード ASC" or "a ASC, [b] DESC" resolved against the fields.
class SortOrder {
public:
    // Raises error 3265 for a field that does not exist and 3001 for a malformed text.
    static SortOrder parse(const QString& text, const std::vector<FieldDef>& fields);

    bool isEmpty() const { return keys_.empty(); }
    // Strict weak order of two rows; Null sorts before every value.
    bool less(const Row& a, const Row& b) const;

private:
    struct Key {
        int column;
        bool descending;
    };
    std::vector<Key> keys_;
};

// The order of two field values used by Sort: Null first, numbers and dates by value, texts without
// regard to case.
int compareForSort(const vb::Variant& a, const vb::Variant& b);

}  // namespace ado
