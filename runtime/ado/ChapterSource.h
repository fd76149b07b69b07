#pragma once

#include <memory>

#include "runtime/ado/Row.h"

namespace ado {

class Recordset;

// The child level of a chapter column: gives the recordset of the child rows related to a parent
// row. Parent/child sets (ShapeCommand) provide it.
class ChapterSource {
public:
    virtual ~ChapterSource() = default;
    virtual std::shared_ptr<Recordset> childrenOf(const Row& parent) = 0;
};

}  // namespace ado
