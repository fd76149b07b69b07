/*
 * Converts text to half-width form one UTF-16 unit at a time. Each unit is tried against the kana
 * table, then the sign map, then the full-width ASCII block, and passes through unchanged if none
 * fits.
 */
#include "schema/KanaWidth.h"

#include <QHash>

namespace orvanta::schema {

namespace {

// Half-width forms of the katakana ァ (U+30A1) to ヶ (U+30F6), in code order; a second character
// is the voicing mark.
const char16_t* const kKatakana[] = {
    u"ｧ",  u"ｱ",  u"ｨ",  u"ｲ",  u"ｩ",  u"ｳ",  u"ｪ",  u"ｴ", u"ｫ",  u"ｵ",  u"ｶ",  u"ｶﾞ", u"ｷ",  u"ｷﾞ", u"ｸ",
    u"ｸﾞ", u"ｹ",  u"ｹﾞ", u"ｺ",  u"ｺﾞ", u"ｻ",  u"ｻﾞ", u"ｼ", u"ｼﾞ", u"ｽ",  u"ｽﾞ", u"ｾ",  u"ｾﾞ", u"ｿ",  u"ｿﾞ",
    u"ﾀ",  u"ﾀﾞ", u"ﾁ",  u"ﾁﾞ", u"ｯ",  u"ﾂ",  u"ﾂﾞ", u"ﾃ", u"ﾃﾞ", u"ﾄ",  u"ﾄﾞ", u"ﾅ",  u"ﾆ",  u"ﾇ",  u"ﾈ",
    u"ﾉ",  u"ﾊ",  u"ﾊﾞ", u"ﾊﾟ", u"ﾋ",  u"ﾋﾞ", u"ﾋﾟ", u"ﾌ", u"ﾌﾞ", u"ﾌﾟ", u"ﾍ",  u"ﾍﾞ", u"ﾍﾟ", u"ﾎ",  u"ﾎﾞ",
    u"ﾎﾟ", u"ﾏ",  u"ﾐ",  u"ﾑ",  u"ﾒ",  u"ﾓ",  u"ｬ",  u"ﾔ", u"ｭ",  u"ﾕ",  u"ｮ",  u"ﾖ",  u"ﾗ",  u"ﾘ",  u"ﾙ",
    u"ﾚ",  u"ﾛ",  u"ﾜ",  u"ﾜ",  u"ｲ",  u"ｴ",  u"ｦ",  u"ﾝ", u"ｳﾞ", u"ｶ",  u"ｹ",
};
// The table is indexed by the distance from this code, so it must hold one entry for each code up
// to kLastKatakana, 86 in all.
constexpr char16_t kFirstKatakana = 0x30A1;
constexpr char16_t kLastKatakana = 0x30F6;

const QHash<char16_t, char16_t>& signs() {
    static const QHash<char16_t, char16_t> map{
        {u'ー', u'ｰ'}, {u'・', u'･'}, {u'「', u'｢'}, {u'」', u'｣'}, {u'。', u'｡'},
        {u'、', u'､'}, {u'゛', u'ﾞ'}, {u'゜', u'ﾟ'}, {u'　', u' '}, {u'－', u'-'},
    };
    return map;
}

}  // namespace

QString toHalfWidthKana(const QString& text) {
    QString out;
    // No unit yields more than two, so the string need not grow again.
    out.reserve(text.size() * 2);
    for (const QChar qc : text) {
        char16_t c = qc.unicode();
        if (c >= 0x3041 && c <= 0x3096) c += 0x60;  // hiragana to katakana
        if (c >= kFirstKatakana && c <= kLastKatakana) {
            // が (U+304C) was shifted to ガ (U+30AC) above, and index 11 gives ｶﾞ.
            out += QString::fromUtf16(kKatakana[c - kFirstKatakana]);
        } else if (const auto it = signs().constFind(c); it != signs().constEnd()) {
            out += QChar(*it);
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            // Ａ (U+FF21) gives A (U+0041).
            out += QChar(char16_t(c - 0xFEE0));
        } else {
            out += QChar(c);
        }
    }
    return out;
}

}  // namespace orvanta::schema
