/*
 * Turns typed codes and collection entries into the text the rows look up or show, without keeping
 * any state.
 */
#include "rows/AccountKeys.h"

#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

namespace accountkeys {

QString format0000(const QString& code) {
    const auto number = vb::parseNumber(code);
    if (!number) return code;
    // The pattern sets a minimum width: "12345" keeps its five digits.
    return vb::Format(vb::Variant(*number), QStringLiteral("0000"));
}

QString entryText(const vb::Variant& entry, int i) {
    const vb::Variant value = entry(i);
    return value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
}

}  // namespace accountkeys
