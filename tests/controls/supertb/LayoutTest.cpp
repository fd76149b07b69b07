/*
 * Checks the pure function that computes where a box's caption and text go, without creating a
 * widget. Each row pairs an input with two expected rectangles of left, top, width and height in
 * twips. A rectangle that cannot be computed sensibly keeps its design value, independently of the
 * other one.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "controls/supertb/SuperTBLayout.h"

using namespace lumeno;

namespace {

struct LayoutCase {
    const char* name;
    SuperTBLayoutInput in;
    TwipsRect caption;
    TwipsRect text;
};

// The control's own design before any layout.
const TwipsRect kDesignCaption{120, 120, 2175, 495};
// Differs from every computed rectangle in the table, so finding it in a result means the text box
// was not moved.
const TwipsRect kDesignText{2400, 120, 2175, 495};

// Mode 0 puts the caption above, 1 at the left. Without fit the caption keeps its given size.
SuperTBLayoutInput input(int w, int h, bool captionEmpty, int16_t mode, int16_t capHeight, int16_t capWidth,
                         int16_t capTop, std::optional<TwipsSize> fit = std::nullopt) {
    return {w, h, captionEmpty, mode, capHeight, capWidth, capTop, kDesignCaption, kDesignText, fit};
}

// At the left the box starts at caption width plus 100 and takes the smaller of two widths: up to
// the control's edge, or control minus caption minus 40. With 2415 and a column of 400 that is
// 1915; a caption fitted to 540 gives 1835. A start of 32700 + 100 exceeds 32767, and 420 - 500 is
// negative, so both keep the design.
TEST(SuperTBLayout, PlacesCaptionAndTextBoxInTwips) {
    const LayoutCase cases[] = {
        {"caption above, loaded",
         input(2655, 735, false, 0, 200, 200, 0),
         {0, 0, 2655, 200},
         {0, 200, 2615, 535}},
        {"caption at the left, loaded: the box ends at the control's right edge",
         input(2415, 375, false, 1, 200, 400, 50),
         {0, 50, 400, 375},
         {500, 0, 2415 - 500, 375}},
        {"caption at the left fitted to a text narrower than its column",
         input(2415, 375, false, 1, 200, 400, 50, TwipsSize{300, 180}),
         {0, 50, 300, 180},
         {500, 0, 2415 - 500, 375}},
        {"caption at the left fitted to its text",
         input(2415, 375, false, 1, 200, 400, 50, TwipsSize{540, 180}),
         {0, 50, 540, 180},
         {500, 0, 2415 - 540 - 40, 375}},
        {"caption above fitted to its text",
         input(2655, 735, false, 0, 200, 200, 0, TwipsSize{600, 180}),
         {0, 0, 600, 180},
         {0, 180, 2615, 555}},
        {"empty caption above", input(2655, 735, true, 0, 200, 400, 50), kDesignCaption, {0, 0, 2655, 735}},
        {"empty caption at the left",
         input(2415, 375, true, 1, 300, 900, 50),
         kDesignCaption,
         {0, 0, 2415, 375}},
        {"caption band higher than the control",
         input(2655, 150, false, 0, 200, 200, 0),
         {0, 0, 2655, 200},
         kDesignText},
        {"control narrower than the gap",
         input(30, 735, false, 0, 200, 200, 0),
         {0, 0, 30, 200},
         kDesignText},
        {"negative caption width",
         input(2415, 375, false, 1, 200, -10, 0),
         kDesignCaption,
         {90, 0, 2415 - 2175 - 40, 375}},
        {"caption column too wide for 16 bits",
         input(40000, 375, false, 1, 200, 32700, 0),
         {0, 0, 32700, 375},
         kDesignText},
        {"control narrower than caption and gap",
         input(420, 375, false, 1, 200, 400, 0),
         {0, 0, 400, 375},
         kDesignText},
    };
    for (const auto& c : cases) {
        const auto out = layOutSuperTB(c.in);
        EXPECT_EQ(out.caption, c.caption) << c.name;
        EXPECT_EQ(out.text, c.text) << c.name;
    }
}

}  // namespace
