#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QScrollBar>

#include "runtime/repeater/KeptScrollBar.h"
#include "tests/support/widgets/TestApp.h"

using namespace Qt::StringLiterals;

// A kept scroll bar looks as the scroll bar its style paints, pixel for pixel, whether its look is
// painted for the first time or copied from the picture kept of it, over a background of its own.

namespace {

struct Case {
    const char* name;
    Qt::Orientation orientation;
    int length;
    int minimum;
    int maximum;
    int value;
    int pageStep;
    bool disabled = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QString styleSheet = {};  // one with a transparent groove is not opaque: painted by the style
};

const Case kCases[] = {
    {"vertical_one_more", Qt::Vertical, 216, 0, 1, 0, 5},
    {"vertical_at_end", Qt::Vertical, 216, 0, 1, 1, 5},
    {"vertical_long", Qt::Vertical, 216, 0, 95, 40, 5},
    {"vertical_short_bar", Qt::Vertical, 60, 0, 3, 2, 1},
    {"vertical_disabled", Qt::Vertical, 216, 0, 4, 0, 5, true},
    {"horizontal_wide", Qt::Horizontal, 951, 0, 120, 0, 937},
    {"horizontal_scrolled", Qt::Horizontal, 951, 0, 120, 120, 937},
    {"horizontal_right_to_left", Qt::Horizontal, 300, 0, 50, 10, 100, false, Qt::RightToLeft},
    {"horizontal_empty_range", Qt::Horizontal, 400, 0, 0, 0, 400},
    {"sheet_transparent", Qt::Vertical, 150, 0, 10, 3, 2, false, Qt::LeftToRight,
     u"QScrollBar { background: transparent; width: 14px; }"_s},
};

// The bar on a magenta background, so that any pixel the bar leaves unpainted shows.
struct Holder {
    QWidget window;
    QScrollBar* bar;
    Holder(const Case& c, bool kept) {
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::magenta);
        window.setPalette(palette);
        bar = kept ? new repeater::KeptScrollBar(c.orientation, &window)
                   : new QScrollBar(c.orientation, &window);
        const QSize hint = bar->sizeHint();
        bar->setGeometry(QRect(QPoint(3, 3), c.orientation == Qt::Vertical ? QSize(hint.width(), c.length)
                                                                           : QSize(c.length, hint.height())));
        bar->setLayoutDirection(c.direction);
        if (!c.styleSheet.isEmpty()) bar->setStyleSheet(c.styleSheet);
        set(c);
        window.resize(bar->geometry().bottomRight().x() + 4, bar->geometry().bottomRight().y() + 4);
    }
    void set(const Case& c) {
        bar->setRange(c.minimum, c.maximum);
        bar->setPageStep(c.pageStep);
        bar->setValue(c.value);
        bar->setEnabled(!c.disabled);
    }
    QImage picture() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

QString pngPath(const QString& name) {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath(u"png"_s);
    return dir.filePath(u"png/kept_scroll_bar_%1.png"_s.arg(name));
}

}  // namespace

class KeptScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
};

TEST_F(KeptScrollBarTest, LooksAsTheStylePaintsItFirstAndWhenCopied) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Holder plain(c, false);
        Holder kept(c, true);
        const QImage byStyle = plain.picture();
        const QImage first = kept.picture();
        const QImage copied = kept.picture();
        byStyle.save(pngPath(QString::fromLatin1(c.name)));
        EXPECT_TRUE(first == byStyle) << "painted first";
        EXPECT_TRUE(copied == byStyle) << "copied";
    }
}

// A bar moved through several looks and back shows each look as the style paints it.
TEST_F(KeptScrollBarTest, ALookComingBackIsTheLookOfTheBarAsItStandsNow) {
    const Case start = kCases[0];
    Holder plain(start, false);
    Holder kept(start, true);
    for (const Case& c : {kCases[0], kCases[1], kCases[2], kCases[0], kCases[4], kCases[1], kCases[0]}) {
        if (c.orientation != Qt::Vertical || c.length != start.length) continue;
        SCOPED_TRACE(c.name);
        plain.set(c);
        kept.set(c);
        EXPECT_TRUE(kept.picture() == plain.picture());
    }
}
