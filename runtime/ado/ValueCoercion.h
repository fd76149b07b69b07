#pragma once

#include <QString>
#include <optional>

#include "runtime/ado/FieldDef.h"
#include "runtime/vb/Variant.h"

namespace ado {

// The value as a field of the definition's type holds it: a text into a number or date field is
// read as one, a number into a text field becomes its text, and so on. Raises error -2147217887
// (err::kMultipleStep) when the value cannot be taken (no number, out of range, a text longer than the
// field's defined size).
vb::Variant coerceToField(const FieldDef& field, const vb::Variant& value);
// The value as the field keeps it when written: coerceToField, and error err::kMultipleStep for a
// field that cannot be written.
vb::Variant keptByField(const FieldDef& field, const vb::Variant& value);

// The text of a value as CStr gives it; Null and Empty give "".
QString textOf(const vb::Variant& value);

// A number text ("12", "-3.5", "1E3") as a Long when it is whole and fits, else a Double.
std::optional<vb::Variant> parseNumberText(const QString& text);

// A date text ("2024/01/31", "2024-01-31 9:05:00", "2024-01-31T09:05:00") as a Date.
std::optional<vb::Variant> parseDateText(const QString& text);

}  // namespace ado
