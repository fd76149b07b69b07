// A progress bar that copies its kept paintings must show, on the screen's own buffer, exactly what
// the style paints for a plain progress bar in the same place, whatever changed in between.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProxyStyle>
#include <QTabWidget>

#include "runtime/forms/KeptProgressBar.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// The style of the application, counting the bars it draws.
class CountingStyle : public QProxyStyle {
public:
    // One painting of a bar asks for CE_ProgressBar once, while its groove and contents are
    // elements of their own, so counting only this element counts whole bars.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ProgressBar) ++bars;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl is const in QStyle.
    mutable int bars = 0;
};

// A window with a plain bar and a kept one in the same place over a tab page; one of them shows.
class Bars {
public:
    // With a size of 300 by 12 the part behind is 340 by 42 and the bar, at (17, 11), ends well
    // inside it, so all that shows through the bar comes from that part. It is made before the
    // bars and so lies under them.
    explicit Bars(QSize size) {
        tabs.resize(size.width() + 60, size.height() + 80);
        auto* page = new QWidget;
        tabs.addTab(page, QStringLiteral("条件"));
        behind = new QWidget(page);  // under the bars, with colours of its own
        behind->setGeometry(0, 0, size.width() + 40, size.height() + 30);
        behind->setAutoFillBackground(true);
        plain = new QProgressBar(page);
        kept = new forms::KeptProgressBar(page);
        for (QProgressBar* bar : {plain, kept}) {
            // Both bars share the one counting style, so a test must read the count between
            // painting the plain bar and painting the kept one.
            bar->setStyle(&style);
            bar->setTextVisible(false);
            bar->setGeometry(17, 11, size.width(), size.height());
        }
        // Hidden before the window first shows, so the kept bar has painted nothing when a test
        // begins.
        kept->hide();
        tabs.show();
        QApplication::processEvents();
    }
    // Makes the same change to both bars, so that they differ only in how they are painted.
    template <class Change>
    void set(Change change) {
        change(*plain);
        change(*kept);
    }
    // The window's buffer with the given bar shown, once painted.
    QImage shown(QProgressBar* bar) {
        (bar == plain ? kept : plain)->hide();
        bar->show();
        // Paints the whole bar even if it was already showing and had nothing left to update.
        bar->repaint();
        QApplication::processEvents();
        const QImage* buffer = screenshot::bufferOf(tabs);
        // A deep copy, because the window goes on painting into the same buffer while the caller
        // holds the image for comparison.
        return buffer ? buffer->copy() : QImage();
    }

    // Declared before the tabs and so destroyed after them: setStyle does not take ownership, and
    // the bars, which go with the tabs, use the style until then.
    CountingStyle style;
    QTabWidget tabs;
    QWidget* behind = nullptr;
    QProgressBar* plain = nullptr;
    QProgressBar* kept = nullptr;
};

TEST(KeptProgressBar, PaintsWhatTheStylePaintsAndCopiesItWhenNothingChanged) {
    testApp();
    struct Case {
        const char* name;
        QSize size;
        int maximum;
        bool enabled;
        bool inverted;
    };
    for (const Case& c :
         {Case{"condition screen's steps", {812, 12}, 9, true, false},
          Case{"copy window's percentage", {440, 24}, 100, true, false},
          Case{"disabled", {200, 12}, 9, false, false}, Case{"inverted", {200, 12}, 9, true, true}}) {
        Bars bars(c.size);
        bars.set([&](QProgressBar& b) {
            b.setMaximum(c.maximum);
            b.setEnabled(c.enabled);
            b.setInvertedAppearance(c.inverted);
        });
        // For a maximum of 9 these are 0, 1, 3, 4, 8 and 9; for 100 they are 0, 1, 33, 50, 99 and
        // 100. Both ends and their neighbours are covered, and no value comes twice in a round.
        const std::vector<int> values = {0, 1, c.maximum / 3, c.maximum / 2, c.maximum - 1, c.maximum};
        for (int round = 0; round < 2; ++round) {
            for (int value : values) {
                bars.set([&](QProgressBar& b) { b.setValue(value); });
                const QImage expected = bars.shown(bars.plain);
                ASSERT_FALSE(expected.isNull()) << "the offscreen buffer is an image";
                // Read after the plain bar was painted, as that painting raised the count too.
                const int drawn = bars.style.bars;
                EXPECT_EQ(bars.shown(bars.kept), expected) << c.name << ", value " << value;
                // The second time round every value is copied, not drawn by the style again.
                if (round == 1) {
                    // Five other values were shown since this one was last painted, so a bar that
                    // kept only its latest painting would fail here.
                    EXPECT_EQ(bars.style.bars, drawn) << c.name << ", value " << value;
                }
            }
        }
    }
}

TEST(KeptProgressBar, DrawsAgainWhenWhatItIsDrawnFromOrOverChanges) {
    testApp();
    Bars bars({300, 12});
    bars.set([](QProgressBar& b) {
        b.setMaximum(9);
        b.setValue(4);
    });
    // Gives the kept bar a painting to copy; without it the first change would be tested against a
    // bar that had nothing kept.
    bars.shown(bars.kept);
    // Outlives the changes below, one of which holds it by reference.
    QWidget other;
    struct Change {
        const char* name;
        std::function<void(Bars&)> apply;
    };
    // The changes add up: each is made to the same two bars on top of those before it, so their
    // order is part of the test.
    const Change changes[] = {
        {"what lies behind the bar",
         [](Bars& b) {
             QPalette p = b.behind->palette();
             p.setColor(QPalette::Window, QColor(0x40, 0x80, 0xC0));
             b.behind->setPalette(p);
         }},
        // Compared to its last byte: the pixel under the bar's last corner.
        {"one pixel behind the bar's last corner",
         [](Bars& b) {
             // The bar covers x 17 to 316 and y 11 to 22, so this widget sits at (316, 22).
             // Stacking it under the plain bar puts it under the kept one as well, which was made
             // later and lies higher. As a child added to a visible page it stays hidden until
             // shown.
             auto* corner = new QWidget(b.plain->parentWidget());
             corner->setGeometry(QRect(b.plain->geometry().bottomRight(), QSize(1, 1)));
             corner->setAutoFillBackground(true);
             QPalette p = corner->palette();
             p.setColor(QPalette::Window, QColor(0x10, 0xA0, 0x30));
             corner->setPalette(p);
             corner->stackUnder(b.plain);
             corner->show();
         }},
        {"the bar's colours",
         [](Bars& b) {
             b.set([](QProgressBar& bar) {
                 QPalette p = bar.palette();
                 p.setColor(QPalette::Highlight, QColor(0xC0, 0x20, 0x20));
                 bar.setPalette(p);
             });
         }},
        {"the bar's size", [](Bars& b) { b.set([](QProgressBar& bar) { bar.resize(280, 14); }); }},
        {"the bar's range", [](Bars& b) { b.set([](QProgressBar& bar) { bar.setMaximum(8); }); }},
        {"the bar's text",
         [](Bars& b) {
             b.set([](QProgressBar& bar) {
                 bar.setTextVisible(true);
                 bar.setFormat(QStringLiteral("%p%"));
             });
         }},
        {"another window taking the activation",
         [&other](Bars&) {
             // The window of the bars is no longer the active one, which can change the colours a
             // style paints with though no property of the bar changed.
             other.show();
             other.activateWindow();
             QApplication::processEvents();
         }},
    };
    for (const Change& change : changes) {
        bars.shown(bars.plain);  // the kept bar, hidden, is not painted as the change is made
        change.apply(bars);
        const QImage expected = bars.shown(bars.plain);
        const int drawn = bars.style.bars;
        EXPECT_EQ(bars.shown(bars.kept), expected) << change.name;
        // More than before rather than exactly one more, since showing the bar and repainting it
        // may each draw it.
        EXPECT_GT(bars.style.bars, drawn) << change.name;
    }
}

TEST(KeptProgressBar, APartOfTheBarPaintedAgainMatchesToo) {
    testApp();
    Bars bars({300, 12});
    bars.set([](QProgressBar& b) {
        b.setMaximum(9);
        b.setValue(5);
    });
    const QImage expected = bars.shown(bars.plain);
    bars.shown(bars.kept);
    // The left end, a strip inside the bar that touches none of its edges, and the right end. At 5
    // of 9 the fill ends near x 167, within the middle strip's 150 to 189.
    for (const QRect part : {QRect(0, 0, 20, 12), QRect(150, 2, 40, 6), QRect(280, 0, 20, 12)}) {
        bars.kept->repaint(part);
        QApplication::processEvents();
        const QImage* buffer = screenshot::bufferOf(bars.tabs);
        ASSERT_NE(buffer, nullptr);
        // The whole window is compared, not just the part, so a piece copied from the wrong offset
        // or painted outside its bounds shows up too.
        EXPECT_EQ(*buffer, expected) << part.x();
    }
}

}  // namespace
