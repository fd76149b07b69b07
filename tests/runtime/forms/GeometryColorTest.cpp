/*
 * Checks the conversions between twips and pixels and between OLE colour numbers and QColor
 * against fixed values.
 */
#include <gtest/gtest.h>

#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"

namespace {

TEST(Twips, ConvertAtFifteenAPixel) {
    struct Case {
        double twips;
        int pixels;
    };
    // At 15 twips a pixel, 7 twips (0.47) give 0 and 8 (0.53) give 1: the result is the nearest
    // pixel, not the one below.
    for (const Case c : {Case{0, 0}, Case{15, 1}, Case{7, 0}, Case{8, 1}, Case{1230, 82}, Case{7245, 483},
                         Case{2370, 158}, Case{-30, -2}}) {
        EXPECT_EQ(forms::twipsToPixels(c.twips), c.pixels) << c.twips;
    }
    EXPECT_EQ(forms::pixelsToTwips(82), 1230);
}

TEST(OleColor, DirectAndSystemColours) {
    struct Case {
        uint32_t ole;
        QColor color;
    };
    // Red is the low byte, so 0x000000FF is red and 0x00FF0000 blue. With the top bit set the
    // number names a system colour instead.
    for (const Case& c : {Case{0x000000FF, QColor(255, 0, 0)}, Case{0x00FF0000, QColor(0, 0, 255)},
                          Case{0x0000FFFF, QColor(255, 255, 0)}, Case{0x00FFFFFF, QColor(255, 255, 255)},
                          Case{0x80000005, QColor(255, 255, 255)}, Case{0x80000008, QColor(0, 0, 0)},
                          Case{0x8000000F, QColor(240, 240, 240)}, Case{0x80000012, QColor(0, 0, 0)}}) {
        EXPECT_EQ(forms::oleToQColor(c.ole), c.color) << std::hex << c.ole;
    }
    EXPECT_EQ(forms::qColorToOle(QColor(0x12, 0x34, 0x56)), 0x00563412u);
    EXPECT_TRUE(forms::isSystemColor(0x8000000F));
    EXPECT_FALSE(forms::isSystemColor(0xFFFF));
}

}  // namespace
