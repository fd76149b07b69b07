#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Row.h"

namespace ado {

// A criteria text of Filter and Find, resolved against the fields: comparisons of a field with a
// literal joined by AND, OR, NOT and parentheses, as in "[コード]=5", "主科目ID = 12",
// "[部門の順番]=3 and [Type]=1", "主副コード = 'A01'", "日付 >= #2024/01/31#", "名 LIKE 'ab*'",
// "[摘要] = Null". Field names may stand in brackets and are matched without regard to case.
//
// A literal meets the field's value in the field's own kind: a text literal against a number or
// date field is read as a number or date, a number against a text field as its text. Texts compare
// as the data files' text columns do (Latin letters without regard to case); LIKE takes * and % for
// any run of characters. A Null field matches only
// "= Null" (or "Is Null"); a literal that cannot be read in the field's kind matches nothing.
class Criteria {
public:
    // Raises error 3265 for a field that does not exist and 3001 for a malformed text.
    static Criteria parse(const QString& text, const std::vector<FieldDef>& fields);

    bool matches(const Row& row) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

}  // namespace ado
