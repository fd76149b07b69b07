/*
 * Turns field values into printable text, with or without a format.
 */
#include "runtime/report/FieldText.h"

#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

namespace report {

QString fieldText(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    return vb::CStr(value);
}

QString formattedText(const vb::Variant& value, const QString& format) {
    // Null and Empty skip the format, so a format such as "0" cannot turn a missing value into a
    // printed one.
    if (format.isEmpty() || value.isNull() || value.isEmpty()) return fieldText(value);
    return vb::Format(value, format);
}

}  // namespace report
