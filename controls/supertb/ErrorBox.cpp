/*
 * Builds the fixed refusal errors, checks 16-bit narrowing and shows message texts; the three
 * refusal functions only return their error, so the caller has to throw it.
 */
#include "controls/supertb/ErrorBox.h"

#include <limits>

#include "runtime/forms/MessageBox.h"

namespace lumeno::errorbox {

vb::Error writeNotAtRunTime() {
    return vb::Error(382, QStringLiteral("実行時にはこのプロパティを設定できません。"));
}

vb::Error writeNotPermitted() { return vb::Error(387, QStringLiteral("このプロパティは設定できません。")); }

vb::Error readNotAtRunTime() {
    return vb::Error(393, QStringLiteral("実行時にはこのプロパティを取得できません。"));
}

int16_t narrow(int32_t value) {
    // Checked before the cast: 32767 passes, while 32768 throws.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw vb::Error(vb::err::kOverflow);
    return static_cast<int16_t>(value);
}

void show(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }

}  // namespace lumeno::errorbox
