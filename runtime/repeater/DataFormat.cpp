/*
 * Converts field values to row text and back.
 */
#include "runtime/repeater/DataFormat.h"

#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

namespace repeater {

QString DataFormat::toText(const vb::Variant& value) const {
    if (value.isNull() || value.isEmpty()) return {};
    return isNone() ? vb::CStr(value) : vb::Format(value, pattern_);
}

vb::Variant DataFormat::fromText(const QString& text, bool textField) const {
    // Tested before the blank check, so an unformatted text field keeps "  " as typed; with a
    // pattern the same text becomes Null.
    if (textField && isNone()) return text;
    if (text.trimmed().isEmpty()) return vb::Variant::null();
    return text;
}

}  // namespace repeater
