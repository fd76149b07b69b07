#pragma once

#include <QString>
#include <cstdint>

namespace lumeno {

// Whether a key-down leaves the field (raises Out instead of reaching the text box). The shift state and
// the selection length play no part: only the caret, the text length and the display-only flag.
bool isLeavingKey(int16_t keyCode, int selStart, int textLength, bool dispOnly);

// The per-field-type key filter. keyAscii is the character's code in code page 932 as the key-press phase
// reports it (a double-byte character is negative or above 255); text and selStart are as they stood
// before the key. Returns whether the character may reach the text box.
bool keyFilterAccepts(int32_t fieldType, int16_t keyAscii, const QString& text, int selStart, bool mainasuOK);

// Whether a digit typed at selStart (replacing selLength characters) keeps the whole part of the number
// within `digits` digits; a digit of the decimals always does.
bool withinDigits(const QString& text, int selStart, int selLength, int digits);

// The characters of text that occur in allowed, in their order.
QString FilterChars(const QString& text, const QString& allowed);

}  // namespace lumeno
