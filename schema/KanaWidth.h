#pragma once

#include <QString>

namespace orvanta::schema {

// The text in half-width characters, as bank transfer records write names: katakana (and hiragana)
// become half-width katakana, a voiced or semi-voiced kana its base kana followed by ﾞ or ﾟ,
// full-width Latin letters, digits and signs their ASCII forms, the ideographic space a blank.
// Characters without a half-width form stay as they are.
QString toHalfWidthKana(const QString& text);

}  // namespace orvanta::schema
