/*
 * Turns a font into Qt's text description and back, raising a type mismatch when Qt cannot parse
 * the text.
 */
#include "runtime/forms/FontValue.h"

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

vb::Variant fontValue(const QFont& font) { return vb::Variant(font.toString()); }

QFont fontFromValue(const vb::Variant& value) {
    QFont font;
    if (!font.fromString(vb::CStr(value))) throw vb::Error(vb::err::kTypeMismatch);
    return font;
}

}  // namespace forms
