#include "controls/supertb/SuperTBLayout.h"

#include <algorithm>
#include <limits>

namespace lumeno {

namespace {

// Gap between the text box and the control's right edge.
constexpr int kRightGap = 40;
// Gap between the caption column and the text box when the caption is at the left.
constexpr int kCaptionGap = 100;

// Moving a part: refused when the size is negative; a caption that fits its text keeps its own size.
void place(TwipsRect& part, TwipsRect target, const std::optional<TwipsSize>& fit = std::nullopt) {
    if (target.width < 0 || target.height < 0) return;
    if (fit) {
        target.width = fit->width;
        target.height = fit->height;
    }
    part = target;
}

}  // namespace

SuperTBLayoutResult layOutSuperTB(const SuperTBLayoutInput& in) {
    SuperTBLayoutResult out{in.caption, in.text};
    if (in.captionEmpty) {
        place(out.text, {0, 0, in.innerWidth, in.innerHeight});
        return out;
    }
    if (in.upDownOrRightLeft == 0) {
        place(out.caption, {0, 0, in.innerWidth, in.captionHeight}, in.captionFit);
        const int below = out.caption.height;
        place(out.text, {0, below, in.innerWidth - kRightGap, in.innerHeight - below});
        return out;
    }
    place(out.caption, {0, in.captionTop, in.captionWidth, in.innerHeight}, in.captionFit);
    const int textLeft = in.captionWidth + kCaptionGap;
    if (textLeft > std::numeric_limits<int16_t>::max()) return out;
    // The width the caption leaves would carry the box past the control's right edge whenever the
    // caption is narrower than its column plus the gaps; the box ends at that edge instead, so that
    // its right border shows.
    const int width = std::min(in.innerWidth - out.caption.width - kRightGap, in.innerWidth - textLeft);
    place(out.text, {textLeft, 0, width, in.innerHeight});
    return out;
}

}  // namespace lumeno
