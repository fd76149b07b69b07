#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "runtime/vb/Variant.h"

namespace ado {

// One record of a recordset, shared by the recordset and its clones. The id is the record's
// bookmark: unique within its store and never reused.
struct Row {
    uint64_t id = 0;
    std::vector<vb::Variant> values;
    // What the source needs to find the record again (the values as read from the database).
    std::any sourceKey;
};

}  // namespace ado
