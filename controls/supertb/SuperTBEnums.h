#pragma once

#include <cstdint>

namespace lumeno {

// Kinds of value a box holds; the number decides the key filter, the formats and the reading of Text.
enum emunFieldType : int32_t {
    数値 = 0,
    通貨 = 1,
    郵便番号 = 2,
    銀行フリガナ = 3,
    文字 = 4,
    電話番号 = 5,
    カンマ付数値 = 6,
    浮動小数点型 = 7,
    カンマ付浮動小数点型 = 8,
    数字 = 9,
    フリガナ = 10,
};

// Where the caption stands: above the text box or at its left.
enum emunUpDownOrRightLeft : int16_t {
    縦 = 0,
    横 = 1,
};

// Input-method modes of the text box, by the numbers hosts set and forms save.
enum IME : int16_t {
    制御しません = 0,
    オン = 1,
    オフ = 2,
    利用禁止 = 3,
    全角ひらがな = 4,
    全角カタカナ = 5,
    半角カタカナ = 6,
    全角英数 = 7,
    半角英数 = 8,
};

// 0, 1, 6, 7 and 8 share the number rules (filter, limits, reading without separators).
inline bool isNumberType(int32_t fieldType) {
    return fieldType == 数値 || fieldType == 通貨 || fieldType == カンマ付数値 || fieldType == 浮動小数点型 ||
           fieldType == カンマ付浮動小数点型;
}

}  // namespace lumeno
