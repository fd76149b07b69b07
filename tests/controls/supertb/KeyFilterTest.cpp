#include <gtest/gtest.h>

#include "controls/supertb/SuperTBEnums.h"
#include "controls/supertb/SuperTBKeys.h"

using namespace lumeno;

namespace {

struct LeaveCase {
    int16_t keyCode;
    int selStart;
    int length;
    bool dispOnly;
    bool leaves;
};

TEST(LeavingKeys, ByKeyCaretAndDisplayOnly) {
    const LeaveCase cases[] = {
        {38, 2, 5, false, true},   // Up, anywhere
        {40, 2, 5, false, true},   // Down
        {13, 2, 5, false, true},   // Enter
        {9, 2, 5, false, true},    // Tab
        {37, 0, 5, false, true},   // Left at the start
        {37, 1, 5, false, false},  // Left inside
        {37, 3, 5, true, true},    // Left inside, display only
        {39, 5, 5, false, true},   // Right at the end
        {39, 4, 5, false, false},  // Right inside
        {39, 0, 5, true, true},    // Right, display only
        {37, 0, 0, false, true},   // empty text: Left ...
        {39, 0, 0, false, true},   // ... and Right both leave
        {46, 0, 0, true, false},   // Delete never leaves
        {8, 0, 0, false, false},   // Backspace never leaves
        {36, 0, 3, false, false},  // Home
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLeavingKey(c.keyCode, c.selStart, c.length, c.dispOnly), c.leaves)
            << "key " << c.keyCode << " caret " << c.selStart << " length " << c.length << " dispOnly "
            << c.dispOnly;
    }
}

struct FilterCase {
    int32_t fieldType;
    int16_t keyAscii;
    const char16_t* text;
    int selStart;
    bool mainasuOK;
    bool accepted;
};

constexpr int16_t kHiraganaA = -32096;  // "あ" in code page 932 (0x82A0)

TEST(KeyFilter, ByFieldTypeCharacterTextCaretAndMinusFlag) {
    const FilterCase cases[] = {
        // digits and the zero rules of the number types
        {数値, '5', u"", 0, false, true},
        {数値, '0', u"", 0, false, true},
        {数値, '0', u"0", 0, false, false},  // "0" refused whenever the text is exactly "0"
        {数値, '0', u"0", 1, false, false},
        {数値, '0', u"-0", 0, true, false},
        {数値, '0', u"+0", 2, false, false},
        {数値, '5', u"0", 1, false, false},  // no digit behind a lone zero
        {数値, '5', u"0", 0, false, true},   // in front of it: "50"
        {通貨, '5', u"-0", 1, true, true},   // between sign and zero
        {通貨, '5', u"-0", 2, true, false},
        {カンマ付数値, '7', u"1,234", 5, false, true},
        // the minus rule
        {数値, '-', u"", 0, false, false},
        {数値, '-', u"", 0, true, true},
        {数値, '-', u"12", 1, true, false},
        {カンマ付浮動小数点型, '-', u"12", 0, true, true},
        // the decimal rule
        {浮動小数点型, '.', u"", 0, false, false},
        {浮動小数点型, '.', u"12", 2, false, true},
        {浮動小数点型, '.', u"1.2", 3, false, false},
        {カンマ付浮動小数点型, '.', u"1,234", 3, false, true},
        {数値, '.', u"12", 2, false, false},
        {通貨, '.', u"12", 2, false, false},
        {カンマ付数値, '.', u"12", 2, false, false},
        // signs and letters in number types
        {通貨, '+', u"", 0, true, false},
        {数値, 'a', u"", 0, false, false},
        {数値, kHiraganaA, u"", 0, false, false},
        // postal codes and digit strings
        {郵便番号, '-', u"123", 3, false, true},
        {郵便番号, '7', u"0", 1, false, true},  // no zero rules
        {郵便番号, '.', u"", 0, false, false},
        {数字, '0', u"0", 1, false, true},
        {数字, '-', u"", 0, true, false},
        // telephone numbers
        {電話番号, '(', u"", 0, false, true},
        {電話番号, ')', u"", 0, false, true},
        {電話番号, '-', u"03", 2, false, true},
        {電話番号, ' ', u"", 0, false, false},
        // bank kana: ASCII ranges and the half-width kana without the small ones
        {銀行フリガナ, ' ', u"", 0, false, true},
        {銀行フリガナ, '/', u"", 0, false, true},
        {銀行フリガナ, ':', u"", 0, false, false},
        {銀行フリガナ, 'A', u"", 0, false, true},
        {銀行フリガナ, '~', u"", 0, false, true},
        {銀行フリガナ, 127, u"", 0, false, false},
        {銀行フリガナ, 161, u"", 0, false, true},   // half-width full stop
        {銀行フリガナ, 166, u"", 0, false, true},   // ｦ
        {銀行フリガナ, 167, u"", 0, false, false},  // ｧ, small
        {銀行フリガナ, 175, u"", 0, false, false},  // ｯ, small
        {銀行フリガナ, 176, u"", 0, false, true},   // ｰ
        {銀行フリガナ, 223, u"", 0, false, true},   // ﾟ
        {銀行フリガナ, kHiraganaA, u"", 0, false, false},
        // kana readings
        {フリガナ, ' ', u"", 0, false, true},
        {フリガナ, 177, u"", 0, false, true},  // ｱ
        {フリガナ, 166, u"", 0, false, false},
        {フリガナ, 'A', u"", 0, false, false},
        // free text takes everything
        {文字, kHiraganaA, u"", 0, false, true},
        {文字, '+', u"", 0, false, true},
        {42, kHiraganaA, u"", 0, false, true},  // an unnamed type behaves as free text
        // control characters, and Ctrl+V (22) only in free text
        {数値, 8, u"12", 2, false, true},
        {フリガナ, 3, u"", 0, false, true},
        {数字, 22, u"", 0, false, false},
        {通貨, 22, u"", 0, false, false},
        {銀行フリガナ, 22, u"", 0, false, false},
        {文字, 22, u"", 0, false, true},
        {42, 22, u"", 0, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            keyFilterAccepts(c.fieldType, c.keyAscii, QString::fromUtf16(c.text), c.selStart, c.mainasuOK),
            c.accepted)
            << "type " << c.fieldType << " code " << c.keyAscii << " text \""
            << QString::fromUtf16(c.text).toStdString() << "\" caret " << c.selStart;
    }
}

TEST(FilterChars, KeepsAllowedCharactersInOrder) {
    EXPECT_EQ(FilterChars(u"a1-2b3"_qs, u"0123456789"_qs), u"123"_qs);
    EXPECT_EQ(FilterChars(QString(), u"0123456789"_qs), QString());
    EXPECT_EQ(FilterChars(u"１２3"_qs, u"0123456789"_qs), u"3"_qs);  // full-width digits are other characters
}

}  // namespace
