/*
 * Keeps the installed receiver in one function-local static, created at first use; installing
 * swaps the pointer and passes the old one back.
 */
#include "client/context/ICDRCTSetCol.h"

#include <utility>

namespace {

std::shared_ptr<ICDRCTSetCol>& installed() {
    static std::shared_ptr<ICDRCTSetCol> receiver;
    return receiver;
}

}  // namespace

ICDRCTSetCol* CDRCTSetCol() { return installed().get(); }

std::shared_ptr<ICDRCTSetCol> setCDRCTSetCol(std::shared_ptr<ICDRCTSetCol> receiver) {
    return std::exchange(installed(), std::move(receiver));
}
