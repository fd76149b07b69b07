#pragma once

#include <QFont>

#include "runtime/vb/Variant.h"

namespace lumeno {

// A font as the property store and the member-by-name access hold it: its description text.
vb::Variant fontValue(const QFont& font);
// The font of such a value; error 13 for a value that describes none.
QFont fontFromValue(const vb::Variant& value);

}  // namespace lumeno
