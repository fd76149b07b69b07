/*
 * Tests the state of recordsets held in Variants. recordsetIn does the unwrapping and raises a
 * distinct error for each kind of wrong value; the tests run inside traps that turn such errors
 * into fixed answers.
 */
#include "common/M安全なプロシージャ_RstState.h"

#include "runtime/ado/Recordset.h"
#include "runtime/vb/Error.h"

namespace rst_detail {

std::shared_ptr<ado::Recordset> recordsetIn(const vb::Variant& value) {
    if (!value.isObject()) throw vb::Error(vb::err::kObjectRequired);
    if (value.isNothing()) throw vb::Error(vb::err::kObjectNotSet);
    auto rst = value.objectAs<ado::Recordset>();
    if (!rst) throw vb::Error(vb::err::kNotSupported);
    return rst;
}

}  // namespace rst_detail

bool dfIsNotNullEmpty(const vb::Variant& value) { return !value.isNull() && !value.isEmpty(); }

bool dfIsRstHasRecord(const vb::Variant& value) {
    return vb::trapValue(false, [&] {
        if (!dfIsNotNullEmpty(value)) return false;
        const auto rst = value.objectAs<ado::Recordset>();
        if (!rst) return false;
        return !rst->eof() && !rst->bof();
    });
}

// Not the opposite of dfIsRstHasRecord: past the last row EOF is true and BOF false, so both
// answer false.
bool dfIsEmptyRst(const vb::Variant& value) {
    return vb::trapValue(true, [&] {
        const auto rst = rst_detail::recordsetIn(value);
        if (!rst->eof()) return false;
        return rst->bof();
    });
}

bool dfMoveFirst(const vb::Variant& value) {
    return vb::trapValue(false, [&] {
        rst_detail::recordsetIn(value)->moveFirst();
        return true;
    });
}
