#pragma once

#include <QFont>

#include "runtime/vb/Variant.h"

namespace ravisco {

// A font as the property store holds it: its description text, as the other input controls keep it.
vb::Variant fontValue(const QFont& font);
// The font of such a value; error 13 for a value that describes none.
QFont fontFromValue(const vb::Variant& value);

}  // namespace ravisco
