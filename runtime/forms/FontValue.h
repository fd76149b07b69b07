#pragma once

#include <QFont>

#include "runtime/vb/Variant.h"

// A font as property bags and the by-name member access hold it: the text that describes it.
namespace forms {

vb::Variant fontValue(const QFont& font);
// The font such a value describes; error 13 when it describes none.
QFont fontFromValue(const vb::Variant& value);

}  // namespace forms
