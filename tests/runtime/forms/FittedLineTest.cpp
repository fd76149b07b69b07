#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <functional>

#include "runtime/forms/FittedText.h"
#include "tests/support/widgets/TestApp.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kCanvas(260, 48);

QImage canvas() {
    QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QFont pixelFont(int pixels) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

// The text drawn by drawFittedText, and by a line laid out once and drawn twice, with the same
// painter: the pictures are the same, whether the line keeps its layout or hands the text on.
TEST(FittedLine, DrawsWhatDrawFittedTextDraws) {
    testApp();
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    // A cell of 16 pixels is lower than the Japanese face's line at 12 pixels: the em box is centred.
    // An area of 40 takes the line, which is placed by the flags alone.
    const QRect cell(20, 10, 150, 16);
    const QRect tall(20, 4, 150, 40);
    const struct {
        const char* name;
        QString text;
        int pixels;
        QRect area;
        int flags;
    } cases[] = {
        {"a name left in a cell", u"消耗品費"_s, 12, cell, left},
        {"an amount right in a cell", u"99,999,999,999"_s, 12, cell, right},
        {"a letter centred in a cell", u"小"_s, 12, cell, centre},
        {"an elided name", u"課税売上対応仕入…"_s, 12, cell, left},
        {"Latin and digits", u"Tax 8% (rounded)"_s, 12, cell, left},
        {"a text wider than its area", u"とても長い勘定科目の名前が続いて枠に収まらない"_s, 12, cell, right},
        {"a tall area, centred", u"仕入高"_s, 12, tall, centre},
        {"a tall area, at the top", u"仕入高"_s, 12, tall, Qt::AlignLeft | Qt::AlignTop},
        {"a tall area, at the bottom", u"仕入高"_s, 12, tall, Qt::AlignRight | Qt::AlignBottom},
        {"a larger font", u"買掛金 1,080"_s, 16, cell, right},
        {"a mnemonic", u"A&B"_s, 12, cell, left},
        {"spaces at the ends", u" 前後 "_s, 12, cell, right},
        {"a tab", u"a\tb"_s, 12, cell, left},
        {"a line break", u"上\n下"_s, 12, tall, left},
        {"an empty text", QString(), 12, cell, left},
    };
    for (const auto& c : cases) {
        for (const Qt::LayoutDirection direction : {Qt::LayoutDirectionAuto, Qt::LeftToRight}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(direction == Qt::LeftToRight ? "a widget's painter" : "an image's painter");
            const auto drawnWith = [&](const std::function<void(QPainter&)>& draw) {
                QImage image = canvas();
                QPainter painter(&image);
                painter.setFont(pixelFont(c.pixels));
                painter.setPen(Qt::black);
                painter.setLayoutDirection(direction);
                draw(painter);
                return image;
            };
            const QImage expected = drawnWith(
                [&](QPainter& painter) { forms::drawFittedText(painter, c.area, c.flags, c.text); });
            const forms::FittedLine line(pixelFont(c.pixels), c.area, c.flags, c.text);
            EXPECT_TRUE(line.isFor(pixelFont(c.pixels), c.area, c.flags, c.text));
            EXPECT_EQ(drawnWith([&](QPainter& painter) { line.draw(painter); }), expected);
            EXPECT_EQ(drawnWith([&](QPainter& painter) { line.draw(painter); }), expected);  // drawn again
        }
    }
}

// A line is laid out for its font, area, flags and text; drawn with a painter of another font it
// draws as drawFittedText draws with that font.
TEST(FittedLine, IsForItsOwnFontAreaFlagsAndTextAlone) {
    testApp();
    const QRect area(10, 10, 150, 16);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    const forms::FittedLine line(pixelFont(12), area, flags, u"仕入高"_s);
    EXPECT_FALSE(line.isFor(pixelFont(13), area, flags, u"仕入高"_s));
    EXPECT_FALSE(line.isFor(pixelFont(12), area.adjusted(0, 0, 1, 0), flags, u"仕入高"_s));
    EXPECT_FALSE(line.isFor(pixelFont(12), area, Qt::AlignRight | Qt::AlignVCenter, u"仕入高"_s));
    EXPECT_FALSE(line.isFor(pixelFont(12), area, flags, u"売上高"_s));
    QImage expected = canvas();
    {
        QPainter painter(&expected);
        painter.setFont(pixelFont(16));
        forms::drawFittedText(painter, area, flags, u"仕入高"_s);
    }
    QImage drawn = canvas();
    QPainter painter(&drawn);
    painter.setFont(pixelFont(16));
    line.draw(painter);
    painter.end();
    EXPECT_EQ(drawn, expected);
}

}  // namespace
