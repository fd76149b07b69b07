#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "tests/support/widgets/TestApp.h"

namespace {

QImage pictureOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

// The program's style keeps the window icons it reads (title bars, a menu bar's extension); each must
// still be the Windows style's own icon for the button and direction asked for, and every other icon
// the style's answer as before.
TEST(Painting, StandardIconsAreTheWindowsStylesOwn) {
    testApp();
    QStyle* program = QApplication::style();
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(u"Windows"_qs));
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    QStyleOption leftToRight;
    leftToRight.direction = Qt::LeftToRight;
    for (int icon = QStyle::SP_TitleBarMenuButton; icon <= int(QStyle::SP_TabCloseButton); ++icon) {
        const auto asked = QStyle::StandardPixmap(icon);
        for (const QStyleOption* option :
             {static_cast<const QStyleOption*>(nullptr), static_cast<const QStyleOption*>(&leftToRight),
              static_cast<const QStyleOption*>(&rightToLeft)}) {
            const QImage expected = pictureOf(windows->standardIcon(asked, option));
            // Asked twice: the second answer comes from what the first kept.
            EXPECT_EQ(pictureOf(program->standardIcon(asked, option)), expected) << icon;
            EXPECT_EQ(pictureOf(program->standardIcon(asked, option)), expected) << icon;
        }
    }
}

}  // namespace
