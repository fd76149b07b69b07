// A single line of text in a box lower than the face's line: the letters show whole inside the box.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "runtime/report/Page.h"
#include "runtime/report/PagePainter.h"

namespace {

// A page of the one text painted at one pixel per five twips.
QImage pictureOf(const report::PageText& text) {
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(0.2, 0.2);
        report::Page page;
        page.texts.push_back(text);
        report::TwipsFonts fonts;
        report::paintPage(painter, page, fonts);
    }
    return image;
}

// The rows holding ink of the text's picture.
struct Ink {
    int top = -1;
    int bottom = -1;
};

Ink inkOf(const report::PageText& text) {
    const QImage image = pictureOf(text);
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                break;
            }
    return ink;
}

TEST(PagePainter, ALineTallerThanItsBoxShowsWholeInsideIt) {
    report::PageText free;
    free.rect = QRect(100, 100, 2000, 1000);
    free.text = QStringLiteral("Page : 12");
    free.overflows = false;
    report::PageText tight = free;
    tight.rect.setHeight(200);  // 9 points in a 10-point box, as the layouts give page numbers
    tight.overflows = true;
    const Ink whole = inkOf(free);
    const Ink shown = inkOf(tight);
    ASSERT_GE(whole.top, 0);
    ASSERT_GE(shown.top, 0);
    EXPECT_EQ(shown.bottom - shown.top, whole.bottom - whole.top) << "no letter cut, the g's tail included";
    EXPECT_GE(shown.top, 100 / 5);
    EXPECT_LT(shown.bottom, 300 / 5);
}

// Dark pixels of the text's picture outside its box.
int inkOutsideTheBox(const report::PageText& text) {
    const QImage image = pictureOf(text);
    const QRect box(text.rect.left() / 5, text.rect.top() / 5, text.rect.width() / 5, text.rect.height() / 5);
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160 && !box.adjusted(-1, -1, 1, 1).contains(x, y)) ++outside;
    return outside;
}

// A text whose ink would reach over its box's edges is cut there, however it overflows.
TEST(PagePainter, WhatOverflowsTheBoxIsCutAtItsEdges) {
    struct Case {
        const char* name;
        QRect rect;
        const char* text;
        double points;
    };
    for (const Case& c : {Case{"wider than its box", {100, 100, 400, 240}, "WWWWWWWWWW", 9},
                          Case{"ink taller than its box", {100, 100, 2000, 120}, "Page", 12},
                          Case{"two lines in a box of one", {100, 100, 2000, 240}, "Page\nPage", 9},
                          Case{"inside its box", {100, 100, 2000, 240}, "Page : 12", 9}}) {
        report::PageText text;
        text.rect = c.rect;
        text.text = QString::fromLatin1(c.text);
        text.font.size = c.points;
        text.overflows = true;
        EXPECT_EQ(inkOutsideTheBox(text), 0) << c.name;
    }
}

}  // namespace
