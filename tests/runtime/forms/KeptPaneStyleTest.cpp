// Tab strips and frames copy the parts of their panes their style kept: on the screen's own buffer
// they must show exactly what the same controls painted by the application's style show in the same
// place, whatever changed between.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <vector>

#include "runtime/forms/Frame.h"
#include "runtime/forms/SSTab.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A window with a tab strip painted by the application's style (plain) and one painted by its own
// style (kept) in the same place, each with a progress bar across its first page, over a part with
// colours of its own; one of the two shows. Only the bars are painted again, as a run's steps paint
// them.
class Strips {
public:
    Strips() {
        window.resize(460, 300);
        behind = new QWidget(&window);
        behind->setGeometry(0, 0, 440, 280);
        behind->setAutoFillBackground(true);
        plain = new forms::SSTab(&window);
        plain->setStyle(QApplication::style());
        kept = new forms::SSTab(&window);
        for (QTabWidget* strip : {plain, kept}) {
            strip->setGeometry(13, 9, 420, 260);
            auto* page = new QWidget;
            auto* bar = new QProgressBar(page);
            bar->setTextVisible(false);
            bar->setRange(0, 9);
            bar->setGeometry(6, 200, 400, 12);
            strip->addTab(page, QStringLiteral("帳面"));
            strip->addTab(new QWidget, QStringLiteral("集計表"));
            bars.push_back(bar);
        }
        kept->hide();
        window.show();
        QApplication::processEvents();
    }
    QProgressBar* barOf(QTabWidget* strip) { return strip == plain ? bars[0] : bars[1]; }
    // The window's buffer with the given strip shown and then only its bar painted at the value.
    QImage stepped(QTabWidget* strip, int value) {
        (strip == plain ? kept : plain)->hide();
        strip->show();
        QApplication::processEvents();
        barOf(strip)->setValue(value);
        barOf(strip)->repaint();
        QApplication::processEvents();
        return buffer() ? buffer()->copy() : QImage();
    }
    QImage* buffer() { return screenshot::bufferOf(window); }

    QWidget window;
    QWidget* behind = nullptr;
    forms::SSTab* plain = nullptr;
    forms::SSTab* kept = nullptr;
    std::vector<QProgressBar*> bars;
};

TEST(KeptPaneStyle, ATabPaneUnderAStepLooksAsTheApplicationsStylePaintsItDrawnOrCopied) {
    testApp();
    Strips strips;
    for (int round = 0; round < 2; ++round) {  // drawn and kept, then copied from what was kept
        for (int value : {0, 1, 5, 9, 0}) {
            const QImage expected = strips.stepped(strips.plain, value);
            ASSERT_FALSE(expected.isNull()) << "the offscreen buffer is an image";
            EXPECT_EQ(strips.stepped(strips.kept, value), expected)
                << "round " << round << ", value " << value;
        }
    }
}

TEST(KeptPaneStyle, ATabPaneIsDrawnAgainWhenWhatItIsDrawnFromOrOverChanges) {
    testApp();
    Strips strips;
    strips.stepped(strips.kept, 3);
    QWidget other;
    struct Change {
        const char* name;
        std::function<void(Strips&)> apply;
    };
    const Change changes[] = {
        {"the strip's colours",
         [](Strips& s) {
             for (QTabWidget* strip : {s.plain, s.kept}) {
                 QPalette p = strip->palette();
                 p.setColor(QPalette::Button, QColor(0xFF, 0xF0, 0xC0));
                 strip->setPalette(p);
             }
         }},
        {"what lies behind the strip",
         [](Strips& s) {
             QPalette p = s.behind->palette();
             p.setColor(QPalette::Window, QColor(0x40, 0x80, 0xC0));
             s.behind->setPalette(p);
         }},
        {"the selected tab",
         [](Strips& s) {
             s.plain->addTab(new QWidget, QStringLiteral("入力"));
             s.kept->addTab(new QWidget, QStringLiteral("入力"));
         }},
        {"the strip's size",
         [](Strips& s) {
             s.plain->resize(410, 250);
             s.kept->resize(410, 250);
         }},
        {"another window taking the activation",
         [&other](Strips&) {
             other.show();
             other.activateWindow();
             QApplication::processEvents();
         }},
    };
    for (const Change& change : changes) {
        strips.stepped(strips.plain, 3);  // the strip, hidden, is not painted as the change is made
        change.apply(strips);
        const QImage expected = strips.stepped(strips.plain, 3);
        EXPECT_EQ(strips.stepped(strips.kept, 3), expected) << change.name;
        EXPECT_EQ(strips.stepped(strips.kept, 3), expected) << change.name << ", copied";
    }
}

// A window with a frame painted by the application's style (plain) and one painted by its own style
// (kept) in the same place, each holding a row of buttons, over a part with colours of its own; one of
// the two shows. Only a button is painted again, as a click on it paints it.
class Frames {
public:
    Frames() {
        window.resize(460, 120);
        behind = new QWidget(&window);
        behind->setGeometry(0, 0, 440, 100);
        behind->setAutoFillBackground(true);
        plain = new forms::Frame(&window);
        plain->setStyle(QApplication::style());
        kept = new forms::Frame(&window);
        for (forms::Frame* frame : {plain, kept}) {
            frame->setGeometry(9, 7, 420, 60);
            for (int i = 0; i < 3; ++i) {
                auto* button = new QPushButton(QStringLiteral("帳面"), frame);
                // Across the frame's top edge, where it is drawn with or without a title above.
                button->setGeometry(10 + 130 * i, 2, 120, 28);
                buttons.push_back(button);
            }
        }
        kept->hide();
        window.show();
        QApplication::processEvents();
    }
    // The window's buffer with the given frame shown and then only the given buttons painted, in one
    // pass.
    QImage clicked(forms::Frame* frame, const std::vector<int>& indexes) {
        (frame == plain ? kept : plain)->hide();
        frame->show();
        QApplication::processEvents();
        for (int index : indexes) buttons[size_t(index + (frame == plain ? 0 : 3))]->update();
        QApplication::processEvents();
        return buffer() ? buffer()->copy() : QImage();
    }
    QImage* buffer() { return screenshot::bufferOf(window); }

    QWidget window;
    QWidget* behind = nullptr;
    forms::Frame* plain = nullptr;
    forms::Frame* kept = nullptr;
    std::vector<QPushButton*> buttons;
};

TEST(KeptPaneStyle, AFrameUnderAButtonLooksAsTheApplicationsStylePaintsItDrawnOrCopied) {
    testApp();
    Frames frames;
    for (const QString& title : {QString(), QStringLiteral("集計オプション")}) {
        frames.plain->setTitle(title);
        frames.kept->setTitle(title);
        for (int round = 0; round < 2; ++round) {  // drawn and kept, then copied from what was kept
            for (const auto& indexes : {std::vector{0}, std::vector{1}, std::vector{0, 2}, std::vector{2}}) {
                const QImage expected = frames.clicked(frames.plain, indexes);
                ASSERT_FALSE(expected.isNull()) << "the offscreen buffer is an image";
                EXPECT_EQ(frames.clicked(frames.kept, indexes), expected)
                    << title.toStdString() << ", round " << round << ", buttons from " << indexes.front();
            }
        }
    }
}

TEST(KeptPaneStyle, AFrameIsDrawnAgainWhenWhatItIsDrawnFromOrOverChanges) {
    testApp();
    Frames frames;
    frames.clicked(frames.kept, {1});
    struct Change {
        const char* name;
        std::function<void(Frames&)> apply;
    };
    const Change changes[] = {
        {"the frame's background left to what lies behind",
         [](Frames& f) {
             f.plain->setAutoFillBackground(false);
             f.kept->setAutoFillBackground(false);
         }},
        {"what lies behind the frame",
         [](Frames& f) {
             QPalette p = f.behind->palette();
             p.setColor(QPalette::Window, QColor(0x40, 0x80, 0xC0));
             f.behind->setPalette(p);
         }},
        {"the frame's colours",
         [](Frames& f) {
             for (forms::Frame* frame : {f.plain, f.kept}) {
                 QPalette p = frame->palette();
                 p.setColor(QPalette::Window, QColor(0xFF, 0xF0, 0xC0));
                 frame->setPalette(p);
             }
         }},
        {"a title above the frame",
         [](Frames& f) {
             f.plain->setTitle(QStringLiteral("対象期間"));
             f.kept->setTitle(QStringLiteral("対象期間"));
         }},
        {"a check box above the frame",
         [](Frames& f) {
             for (forms::Frame* frame : {f.plain, f.kept}) {
                 frame->setTitle(QString());
                 frame->setCheckable(true);
             }
         }},
        {"the frame's size, its lower edge across the button",
         [](Frames& f) {
             f.plain->resize(400, 24);
             f.kept->resize(400, 24);
         }},
    };
    for (const Change& change : changes) {
        frames.clicked(frames.plain, {1});  // the frame, hidden, is not painted as the change is made
        change.apply(frames);
        const QImage expected = frames.clicked(frames.plain, {1});
        EXPECT_EQ(frames.clicked(frames.kept, {1}), expected) << change.name;
        EXPECT_EQ(frames.clicked(frames.kept, {1}), expected) << change.name << ", copied";
    }
}

}  // namespace
