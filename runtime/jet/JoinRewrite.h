#pragma once

#include "runtime/jet/Tokenizer.h"

namespace jet {

// Rewrites each `L RIGHT [OUTER] JOIN R ON c` of the statement's FROM clauses as
// `R LEFT JOIN (L) ON c`, which returns the same rows. SQLite 3.40 runs a RIGHT JOIN whose other side
// is a nested join by building that nest again for every row; as a LEFT JOIN it reads the nest once,
// through its indexes. A bare `*` in the select list of a rewritten FROM clause becomes `t.*` for each
// table in the order the FROM clause named them, so the columns keep their order.
Tokens withoutRightJoins(const Tokens& tokens);

}  // namespace jet
