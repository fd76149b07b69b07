#pragma once

#include <QString>

#include "runtime/vb/Variant.h"

namespace report {

// The text a box prints for a value: nothing for Null and Empty, else the value's text form.
QString fieldText(const vb::Variant& value);
// The same through a format text (none: as fieldText).
QString formattedText(const vb::Variant& value, const QString& format);

}  // namespace report
