#pragma once

#include <cstdint>
#include <optional>

namespace lumeno {

// A place and size in twips, relative to the control.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

struct TwipsSize {
    int width = 0;
    int height = 0;
};

struct SuperTBLayoutInput {
    int innerWidth = 0;  // the control's drawable area
    int innerHeight = 0;
    bool captionEmpty = true;
    int16_t upDownOrRightLeft = 0;
    int16_t captionHeight = 200;
    int16_t captionWidth = 200;
    int16_t captionTop = 0;
    TwipsRect caption;                    // where the caption stands now
    TwipsRect text;                       // where the text box stands now
    std::optional<TwipsSize> captionFit;  // set once the caption fits its own text
};

struct SuperTBLayoutResult {
    TwipsRect caption;
    TwipsRect text;
};

// Places caption and text box. A placement whose size would be negative, or whose left overflows 16 bits,
// is skipped and leaves that part where it was; the next placement still runs with the part's actual size.
SuperTBLayoutResult layOutSuperTB(const SuperTBLayoutInput& in);

}  // namespace lumeno
