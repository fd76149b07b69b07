#pragma once

#include <cstdint>

namespace pallumo {

// Input-method modes of the box (MultiLineTB::IMEMode), as the forms runtime numbers them. Kept out of
// the widget headers: moc cannot read Japanese names.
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

}  // namespace pallumo
