#pragma once

#include <QString>

namespace vb {

enum VbStrConv : int {
    vbUpperCase = 1,
    vbLowerCase = 2,
    vbProperCase = 3,
    vbWide = 4,
    vbNarrow = 8,
    vbKatakana = 16,
    vbHiragana = 32,
};

// StrConv with the conversions above, combined by adding them:
// - vbWide: ASCII "!" to "~" to their full-width forms (U+FF01-FF5E), the blank to U+3000, and
//   half-width katakana and signs to full-width ones, a following ﾞ or ﾟ joined to the voiced or
//   semi-voiced letter (ｶﾞ → ガ, ﾊﾟ → パ, ｳﾞ → ヴ);
// - vbNarrow: the reverse, a voiced letter split into letter and mark, and ￥ (U+FFE5) to "\";
//   characters without a half-width form (hiragana, ヵ, ヶ, kanji) stay;
// - vbKatakana / vbHiragana: between the two kana sets; ヴ, ヵ and ヶ stay katakana since their
//   hiragana forms have no Shift-JIS code;
// - vbUpperCase, vbLowerCase, vbProperCase (first letter of every word upper, the rest lower).
// With vbWide the width changes before the kana set, with vbNarrow after it, so ｶﾞ with vbWide +
// vbHiragana gives が and が with vbNarrow + vbKatakana gives ｶﾞ.
// vbWide with vbNarrow, vbKatakana with vbHiragana, and any other bit throw vb::Error 5.
QString StrConv(const QString& text, int conversion);

// Single characters, for comparisons that ignore width or kana set.
QChar narrowChar(QChar c);    // the half-width form of a character that has a one-character one
QChar katakanaChar(QChar c);  // hiragana to katakana, anything else unchanged

}  // namespace vb
