/*
 * Answers, from the key, the text and the caret alone, whether a key press leaves the field or may
 * change its text; no state is kept between calls. The filter sorts by field type and hands the
 * number types on to the zero, sign and point rules. The digit limit and the character filter
 * stand apart and judge the text without knowing the field type.
 */
#include "controls/supertb/SuperTBKeys.h"

#include <algorithm>

#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/KeyTranslation.h"

namespace lumeno {

namespace {

constexpr int16_t kCtrlV = 22;
constexpr int16_t kMinus = '-';
constexpr int16_t kPoint = '.';

bool inRange(int code, int low, int high) { return code >= low && code <= high; }

bool isDigit(int code) { return inRange(code, '0', '9'); }

// Zero rules: no second leading zero, and no digit behind a lone zero.
bool passesZeroRules(int code, const QString& text, int selStart) {
    const bool signedZero = text == QLatin1String("+0") || text == QLatin1String("-0");
    if (code == '0') return !(text == QLatin1String("0") || signedZero);
    if (text == QLatin1String("0") && selStart > 0) return false;
    // With "-0" a 5 at caret 2 would make "-05" and is refused; at caret 1 it makes "-50" and
    // passes.
    if (signedZero && selStart > 1) return false;
    return true;
}

bool acceptsNumberChar(int32_t fieldType, int code, const QString& text, int selStart, bool mainasuOK) {
    if (isDigit(code)) return passesZeroRules(code, text, selStart);
    if (code == kMinus) return mainasuOK && selStart == 0;
    if (code == kPoint && (fieldType == 浮動小数点型 || fieldType == カンマ付浮動小数点型))
        return !text.isEmpty() && !text.contains(QLatin1Char('.'));
    return false;
}

bool acceptsBankKana(int code) {
    // The gap from 167 to 175 holds the small kana of code page 932, so these are refused.
    return inRange(code, 32, 57) || inRange(code, 65, 90) || inRange(code, 97, 126) ||
           inRange(code, 161, 166) || inRange(code, 176, 223);
}

bool isControlChar(int code) { return inRange(code, 0, 31); }

}  // namespace

bool isLeavingKey(int16_t keyCode, int selStart, int textLength, bool dispOnly) {
    switch (keyCode) {
        case forms::keys::Up:
        case forms::keys::Down:
        case forms::keys::Return:
        case forms::keys::Tab:
            return true;
        case forms::keys::Left:
            return dispOnly || selStart == 0;
        case forms::keys::Right:
            return dispOnly || selStart == textLength;
        default:
            return false;
    }
}

bool keyFilterAccepts(int32_t fieldType, int16_t keyAscii, const QString& text, int selStart,
                      bool mainasuOK) {
    const int code = keyAscii;
    const bool listedType = (fieldType >= 数値 && fieldType <= フリガナ) && fieldType != 文字;
    if (!listedType) return true;
    // Comes before the control-character test, which would let 22 through with the rest of 0 to
    // 31.
    if (code == kCtrlV) return false;
    if (isControlChar(code)) return true;
    switch (fieldType) {
        case 郵便番号:
            return isDigit(code) || code == kMinus;
        case 数字:
            return isDigit(code);
        case 銀行フリガナ:
            return acceptsBankKana(code);
        case 電話番号:
            return isDigit(code) || code == '(' || code == ')' || code == kMinus;
        case フリガナ:
            return code == ' ' || inRange(code, 176, 223);
        default:
            return acceptsNumberChar(fieldType, code, text, selStart, mainasuOK);
    }
}

bool withinDigits(const QString& text, int selStart, int selLength, int digits) {
    QString kept = text;
    // The selection goes first because the digit replaces it: with a limit of 3, "123" takes a
    // digit over one selected character (2 < 3) but not at a bare caret (3 < 3).
    kept.remove(selStart, selLength);
    const qsizetype point = kept.indexOf(u'.');
    // In "12.5" the point is at 2, so caret 3 is among the decimals and caret 2 still in the whole
    // part.
    if (point >= 0 && selStart > point) return true;
    const QString whole = point < 0 ? kept : kept.left(point);
    const auto typed =
        std::count_if(whole.begin(), whole.end(), [](QChar ch) { return isDigit(ch.unicode()); });
    return typed < digits;
}

QString FilterChars(const QString& text, const QString& allowed) {
    QString kept;
    for (const QChar ch : text) {
        if (allowed.contains(ch)) kept.append(ch);
    }
    return kept;
}

}  // namespace lumeno
