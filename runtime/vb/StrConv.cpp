/*
 * Converts text between full and half width, between katakana and hiragana, and between letter
 * cases. StrConv checks the requested flags and then runs the chosen steps one after another, each
 * on the result of the last. The width steps rest on one table of half-width kana plus arithmetic
 * on the code order of katakana, where voiced letters directly follow their plain ones. narrowChar
 * and katakanaChar work on single characters and keep the length, whereas widen can shorten a text
 * and narrow can lengthen it.
 */
#include "runtime/vb/StrConv.h"

#include "runtime/vb/Error.h"

namespace vb {

namespace {

// Half-width katakana and signs U+FF61-FF9F with their full-width forms, in code order.
constexpr char16_t kFullOfHalf[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};
constexpr char16_t kFirstHalfKana = 0xFF61;
constexpr char16_t kLastHalfKana = 0xFF9F;
constexpr char16_t kHalfVoiced = 0xFF9E;
constexpr char16_t kHalfSemiVoiced = 0xFF9F;

constexpr char16_t kFullBlank = 0x3000;
constexpr char16_t kFullYen = 0xFFE5;
// The two ASCII ranges run in parallel: "A" is 0x41 and its full-width form 0x41 + 0xFEE0 =
// 0xFF21.
constexpr char16_t kAsciiOffset = 0xFF01 - 0x21;

bool isHalfKana(char16_t c) { return c >= kFirstHalfKana && c <= kLastHalfKana; }

// c must pass isHalfKana first, as the index is not checked: ｶ (U+FF76) gives index 21, カ.
char16_t fullOfHalf(char16_t c) { return kFullOfHalf[c - kFirstHalfKana]; }

// Searches the table backwards from value to code; 0 means there is no half-width form.
char16_t halfOfFull(char16_t c) {
    for (char16_t h = kFirstHalfKana; h <= kLastHalfKana; ++h) {
        if (fullOfHalf(h) == c) return h;
    }
    return 0;
}

// Katakana that take a voicing mark: カ-チ and ツ-ト (every other code, ッ breaks the run), ハ-ホ
// (every third code, the semi-voiced form follows the voiced one) and ウ.
bool takesVoicing(char16_t full) {
    if (full >= u'カ' && full <= u'チ') return (full - u'カ') % 2 == 0;
    if (full >= u'ツ' && full <= u'ト') return (full - u'ツ') % 2 == 0;
    if (full >= u'ハ' && full <= u'ホ') return (full - u'ハ') % 3 == 0;
    return full == u'ウ';
}

bool takesSemiVoicing(char16_t full) { return full >= u'ハ' && full <= u'ホ' && (full - u'ハ') % 3 == 0; }

// Valid only for letters that pass takesVoicing: カ + 1 is ガ, but ヴ lies far from ウ and needs its
// own case.
char16_t voiced(char16_t full) { return full == u'ウ' ? u'ヴ' : char16_t(full + 1); }

// The unvoiced letter and the mark (0 when none) of a full-width katakana.
std::pair<char16_t, char16_t> splitVoicing(char16_t c) {
    if (c == u'ヴ') return {u'ウ', kHalfVoiced};
    // ウ is voiced as ヴ, so the code after it (ェ) is a letter of its own.
    if (c != u'ェ' && takesVoicing(char16_t(c - 1))) return {char16_t(c - 1), kHalfVoiced};
    // パ is ハ + 2. The voiced test above has already refused it, because its neighbour バ takes no
    // mark.
    if (takesSemiVoicing(char16_t(c - 2))) return {char16_t(c - 2), kHalfSemiVoiced};
    return {c, 0};
}

QString widen(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            result += QChar(kFullBlank);
        } else if (c >= 0x21 && c <= 0x7E) {
            result += QChar(char16_t(c + kAsciiOffset));
        } else if (isHalfKana(c)) {
            const char16_t full = fullOfHalf(c);
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            // A mark that joins is consumed by the extra ++i. One that cannot join stays a
            // character of its own, so ｱﾞ becomes ア゛.
            if (next == kHalfVoiced && takesVoicing(full)) {
                result += QChar(voiced(full));
                ++i;
            } else if (next == kHalfSemiVoiced && takesSemiVoicing(full)) {
                result += QChar(char16_t(full + 2));
                ++i;
            } else {
                result += QChar(full);
            }
        } else {
            result += QChar(c);
        }
    }
    return result;
}

QString narrow(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar qc : text) {
        // The letter is split first because the table has no voiced forms: ガ gives カ and a mark,
        // written as two characters. Without a half-width base the original character goes to
        // narrowChar.
        const auto [base, mark] = splitVoicing(qc.unicode());
        const char16_t half = halfOfFull(base);
        if (half != 0) {
            result += QChar(half);
            if (mark != 0) result += QChar(mark);
        } else {
            result += narrowChar(qc);
        }
    }
    return result;
}

QString toKatakana(const QString& text) {
    QString result = text;
    for (QChar& c : result) c = katakanaChar(c);
    return result;
}

QString toHiragana(const QString& text) {
    QString result = text;
    for (QChar& qc : result) {
        const char16_t c = qc.unicode();
        // ヴ, ヵ and ヶ lie inside the range and have to be excluded by name.
        if (c >= u'ァ' && c <= u'ヶ' && c != u'ヴ' && c != u'ヵ' && c != u'ヶ') {
            qc = QChar(char16_t(c - 0x60));
        } else if (c == u'ヽ' || c == u'ヾ') {
            qc = QChar(char16_t(c - 0x60));
        }
    }
    return result;
}

QString properCase(const QString& text) {
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isLetter()) {
            if (wordStart) c = c.toUpper();
            wordStart = false;
        } else {
            // A digit does not open a word, so "2nd" stays "2nd", while other signs do: "o'neil"
            // becomes "O'Neil".
            wordStart = !c.isDigit();
        }
    }
    return result;
}

}  // namespace

QChar narrowChar(QChar qc) {
    const char16_t c = qc.unicode();
    if (c == kFullBlank) return QChar(u' ');
    if (c >= 0xFF01 && c <= 0xFF5E) return QChar(char16_t(c - kAsciiOffset));
    // ￥ lies outside the shifted ASCII block, hence its own case.
    if (c == kFullYen) return QChar(u'\\');
    const char16_t half = halfOfFull(c);
    // A voiced letter such as ガ would need two characters and therefore stays as it is.
    return half != 0 ? QChar(half) : qc;
}

QChar katakanaChar(QChar qc) {
    const char16_t c = qc.unicode();
    // The range includes ゔ, ゕ and ゖ, which become ヴ, ヵ and ヶ; toHiragana does not turn those back.
    if ((c >= u'ぁ' && c <= u'ゖ') || c == u'ゝ' || c == u'ゞ') return QChar(char16_t(c + 0x60));
    return qc;
}

QString StrConv(const QString& text, int conversion) {
    const int known = vbProperCase | vbWide | vbNarrow | vbKatakana | vbHiragana;
    if ((conversion & ~known) != 0 || (conversion & (vbWide | vbNarrow)) == (vbWide | vbNarrow) ||
        (conversion & (vbKatakana | vbHiragana)) == (vbKatakana | vbHiragana)) {
        throw Error(err::kInvalidCall);
    }
    QString result = text;
    // The kana steps know only full-width letters, so widening must come first; narrow finds
    // half-width forms only for katakana, so it must come last.
    if (conversion & vbWide) result = widen(result);
    if (conversion & vbKatakana) result = toKatakana(result);
    if (conversion & vbHiragana) result = toHiragana(result);
    if (conversion & vbNarrow) result = narrow(result);
    // Upper plus lower equals proper case (1 + 2 = 3), so the two bits are compared together;
    // testing them singly would mistake 3 for upper case.
    switch (conversion & vbProperCase) {
        case vbUpperCase:
            result = result.toUpper();
            break;
        case vbLowerCase:
            result = result.toLower();
            break;
        case vbProperCase:
            result = properCase(result);
            break;
        default:
            break;
    }
    return result;
}

}  // namespace vb
