#pragma once

#include <memory>

#include "runtime/ado/Recordset.h"

namespace common_ui_detail {

// True when the recordset is missing, closed, or at both BOF and EOF; never fails. The toolkit's
// own recordset state test takes Variants; these procedures hold typed recordsets.
inline bool isEmptyRst(const std::shared_ptr<ado::Recordset>& rst) {
    try {
        return !rst || (rst->eof() && rst->bof());
    } catch (...) {
        return true;
    }
}

}  // namespace common_ui_detail
