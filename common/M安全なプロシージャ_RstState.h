#pragma once

#include <memory>

#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

// State tests on values and recordsets held in Variants (a std::shared_ptr<ado::Recordset> converts
// to one). None of them fails: each answers a fixed value when anything goes wrong.

// Neither Null nor Empty (an object reference, even to Nothing, is a value).
bool dfIsNotNullEmpty(const vb::Variant& value);
// A recordset positioned on a row (neither BOF nor EOF); false for anything else.
bool dfIsRstHasRecord(const vb::Variant& value);
// True unless EOF or BOF reads false: Nothing, a closed recordset and any value that is not a
// recordset count as empty; so does a recordset without rows. One moved past its last row is not.
bool dfIsEmptyRst(const vb::Variant& value);
// MoveFirst succeeded.
bool dfMoveFirst(const vb::Variant& value);

namespace rst_detail {
// The recordset a Variant holds, found late-bound from what the value holds at run time: error 91 for
// Nothing, 424 for a value that is no object, 438 for an object that is no recordset.
std::shared_ptr<ado::Recordset> recordsetIn(const vb::Variant& value);
}  // namespace rst_detail
