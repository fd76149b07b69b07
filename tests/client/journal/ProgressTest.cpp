#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <vector>

#include "client/journal/C進捗表示.h"
#include "common/ui/frmキャンセル.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Yield.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ShowCounts.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// The values a bar had each time it was painted.
class PaintedValues : public QObject {
public:
    explicit PaintedValues(QProgressBar& bar) : bar_(bar) { bar.installEventFilter(this); }
    std::vector<int> values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &bar_ && event->type() == QEvent::Paint) values.push_back(bar_.value());
        return false;
    }

private:
    QProgressBar& bar_;
};

// The widgets painted while it lives.
class PaintedWidgets : public QObject {
public:
    PaintedWidgets() { qApp->installEventFilter(this); }
    ~PaintedWidgets() override { qApp->removeEventFilter(this); }
    PaintedWidgets(const PaintedWidgets&) = delete;
    PaintedWidgets& operator=(const PaintedWidgets&) = delete;
    QSet<QObject*> widgets;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) widgets.insert(watched);
        return false;
    }
};

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A program's frame with a workspace (and a menu when one is named), shown; the workspace is the
// forms' own while the frame lives.
struct WorkspaceFrame {
    QMainWindow frame;
    QMdiArea* area = nullptr;
    explicit WorkspaceFrame(const QString& menu = {}) {
        if (!menu.isEmpty()) frame.menuBar()->addMenu(menu);
        area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.setGeometry(40, 30, 1000, 700);
        frame.show();
        QApplication::processEvents();
        forms::setMdiWorkspace(area);
    }
    ~WorkspaceFrame() { forms::setMdiWorkspace(nullptr); }
    WorkspaceFrame(const WorkspaceFrame&) = delete;
    WorkspaceFrame& operator=(const WorkspaceFrame&) = delete;
};

// A bar of nine steps on a screen that has been shown and painted.
QProgressBar* shownBar(QWidget& screen) {
    auto* bar = new QProgressBar(&screen);
    bar->setTextVisible(false);
    bar->setGeometry(10, 10, 400, 12);
    bar->setMaximum(9);
    screen.show();
    QApplication::processEvents();
    return bar;
}

TEST(ProgressTest, QuickStepsPaintTheBarOnceAtOnceAndTheLastStepWithTheNextEvents) {
    testApp();
    QWidget screen;
    QProgressBar* bar = shownBar(screen);
    PaintedValues painted(*bar);
    C進捗表示 progress(bar);
    for (int step = 1; step <= 9; ++step) progress.SetValue(step);
    // The first step is painted as it is set; the quick ones after it wait for the events.
    ASSERT_FALSE(painted.values.empty());
    EXPECT_EQ(painted.values.front(), 1);
    EXPECT_LT(painted.values.size(), 9U);
    QApplication::processEvents();
    ASSERT_FALSE(painted.values.empty());
    EXPECT_EQ(painted.values.back(), 9);
    EXPECT_EQ(bar->value(), 9);
}

TEST(ProgressTest, CopyWindowShowsThePercentageAndTakesTheCancel) {
    testApp();
    QProgressBar bar;
    bar.setMaximum(5);
    C進捗表示 progress(&bar);
    progress.SetValue(3);
    EXPECT_EQ(bar.value(), 3);

    int counted = 0;
    progress.copyStarted([&] {
        ++counted;
        return 200;
    });
    frmキャンセル* window = progress.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("データ読込中"));
    EXPECT_EQ(window->Label経過->text(), QStringLiteral("0%"));
    // Once the copy has run a while, the rows are counted once and the fraction is shown.
    QTest::qWait(250);
    EXPECT_TRUE(progress.copyProgress(50));
    EXPECT_EQ(window->Label経過->text(), QStringLiteral("25%"));
    EXPECT_EQ(window->ProgressBar->value(), 25);
    QTest::qWait(30);
    EXPECT_TRUE(progress.copyProgress(100));
    EXPECT_EQ(window->Label経過->text(), QStringLiteral("50%"));
    EXPECT_EQ(counted, 1);

    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_FALSE(progress.copyProgress(101));
    progress.copyEnded();
    EXPECT_EQ(progress.window(), nullptr);

    // The next copy starts without the old cancel; one that ends at once is never counted.
    int recounted = 0;
    progress.copyStarted([&] {
        ++recounted;
        return 1;
    });
    EXPECT_TRUE(progress.copyProgress(1));
    progress.copyEnded();
    EXPECT_EQ(recounted, 0);
}

// The progress read on a clock the test moves; the steady clock again at the end.
class HandClock {
public:
    HandClock() {
        C進捗表示::setClock([this] { return now; });
    }
    ~HandClock() { C進捗表示::setClock(nullptr); }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;
    qint64 now = 1000;
};

TEST(ProgressTest, AStepIsPaintedAtOnceOnlyATenthOfASecondAfterTheLastOnePaintedAtOnce) {
    testApp();
    QWidget screen;
    QProgressBar* bar = shownBar(screen);
    PaintedValues painted(*bar);
    HandClock clock;
    C進捗表示 progress(bar);
    struct Step {
        qint64 at;
        bool paintedAtOnce;
    };
    // Measured from the last step painted at once, not from the last step.
    const Step steps[] = {{0, true}, {99, false}, {100, true}, {150, false}, {199, false}, {200, true}};
    const qint64 start = clock.now;
    int value = 0;
    for (const Step& step : steps) {
        clock.now = start + step.at;
        painted.values.clear();
        progress.SetValue(++value);
        const bool atOnce = !painted.values.empty() && painted.values.back() == value;
        EXPECT_EQ(atOnce, step.paintedAtOnce) << "step at " << step.at << " ms";
        QApplication::processEvents();
        ASSERT_FALSE(painted.values.empty()) << "step at " << step.at << " ms";
        EXPECT_EQ(painted.values.back(), value) << "step at " << step.at << " ms";
    }
}

TEST(ProgressTest, CopyWindowCountsAfterAFifthOfASecondAndRefreshesEveryTwentyFiveMs) {
    testApp();
    HandClock clock;
    C進捗表示 progress;
    int counted = 0;
    progress.copyStarted([&] {
        ++counted;
        return 400;
    });
    frmキャンセル* window = progress.window();
    ASSERT_NE(window, nullptr);
    struct Call {
        qint64 at;
        int copied;
        int counts;
        const char* shown;
    };
    const qint64 start = clock.now;
    // A refresh counts from the last one; the rows are counted at the first refresh from 200 ms on.
    const Call calls[] = {{24, 10, 0, "0%"},    {25, 20, 0, "0%"},    {170, 40, 0, "0%"},
                          {200, 100, 1, "25%"}, {224, 200, 1, "25%"}, {225, 200, 1, "50%"},
                          {260, 400, 1, "100%"}};
    for (const Call& call : calls) {
        clock.now = start + call.at;
        EXPECT_TRUE(progress.copyProgress(call.copied));
        EXPECT_EQ(counted, call.counts) << "at " << call.at << " ms";
        EXPECT_EQ(window->Label経過->text(), QString::fromUtf8(call.shown)) << "at " << call.at << " ms";
    }
    EXPECT_EQ(window->ProgressBar->value(), 100);
    progress.copyEnded();
}

// What a window shows once pending events have run: its painted buffer (or its rendering where the
// platform keeps no buffer), also written as <name>.png.
QImage shownPicture(QWidget& window, const QString& name) {
    QApplication::processEvents();
    screenshot::save(window, name);
    const QImage* buffer = screenshot::bufferOf(window);
    if (!buffer) return window.grab().toImage();
    return buffer->copy(window.rect()).convertToFormat(QImage::Format_RGB32);
}

TEST(ProgressTest, EachCopyShowsItsWindowAsTheFirstCopyDidWhateverTheLastCopyLeftInIt) {
    testApp();
    HandClock clock;
    C進捗表示 progress;
    progress.copyStarted([] { return 4; });
    frmキャンセル* first = progress.window();
    ASSERT_NE(first, nullptr);
    const QImage fresh = shownPicture(*first, u"copy_window_first"_qs);
    // The first copy ends full and cancelled.
    clock.now += 250;
    EXPECT_TRUE(progress.copyProgress(4));
    EXPECT_EQ(first->Label経過->text(), u"100%"_qs);
    QTest::mouseClick(first->Command1, Qt::LeftButton);
    EXPECT_FALSE(progress.copyProgress(4));
    shownPicture(*first, u"copy_window_full"_qs);
    progress.copyEnded();
    EXPECT_EQ(progress.window(), nullptr);
    EXPECT_FALSE(first->isVisible());

    progress.copyStarted([] { return 4; });
    frmキャンセル* second = progress.window();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowTitle(), u"データ読込中"_qs);
    EXPECT_EQ(second->Label経過->text(), u"0%"_qs);
    EXPECT_EQ(second->ProgressBar->value(), 0);
    EXPECT_EQ(shownPicture(*second, u"copy_window_second"_qs), fresh);
    EXPECT_TRUE(progress.copyProgress(1));
    progress.copyEnded();
}

// The program keeps one copy window: a screen made after another has gone, or a screen of its own,
// shows the window the earlier copies showed, as a window made for it would look.
TEST(ProgressTest, ACopyOfAnotherProgressShowsTheKeptWindowAsANewWindowWouldLook) {
    testApp();
    HandClock clock;
    QPointer<frmキャンセル> kept;
    {
        C進捗表示 gone;
        gone.copyStarted([] { return 4; });
        kept = gone.window();
        ASSERT_NE(kept, nullptr);
        clock.now += 250;
        EXPECT_TRUE(gone.copyProgress(4));
        EXPECT_EQ(kept->Label経過->text(), u"100%"_qs);
        gone.copyEnded();
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->isVisible());

    frmキャンセル made;
    made.setCaption(u"データ読込中"_qs);
    made.showForm();
    made.setLabel経過Caption(u"0%"_qs);
    const QImage expected = shownPicture(made, u"copy_window_made"_qs);
    made.hide();
    made.unload();

    C進捗表示 next;
    next.copyStarted([] { return 4; });
    EXPECT_EQ(next.window(), kept.data());
    ASSERT_NE(next.window(), nullptr);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->windowTitle(), u"データ読込中"_qs);
    EXPECT_EQ(kept->Label経過->text(), u"0%"_qs);
    EXPECT_EQ(kept->ProgressBar->value(), 0);
    EXPECT_EQ(shownPicture(*kept, u"copy_window_kept"_qs), expected);
    next.copyEnded();
}

// Two screens copying at once show a window each; the one made for the later copy is kept after.
TEST(ProgressTest, CopiesRunningAtOnceShowAWindowEachAndTheLaterOneIsKept) {
    testApp();
    C進捗表示 first;
    C進捗表示 second;
    first.copyStarted([] { return 1; });
    second.copyStarted([] { return 1; });
    QPointer<frmキャンセル> firstWindow = first.window();
    QPointer<frmキャンセル> secondWindow = second.window();
    ASSERT_NE(firstWindow, nullptr);
    ASSERT_NE(secondWindow, nullptr);
    EXPECT_NE(firstWindow, secondWindow);
    EXPECT_TRUE(firstWindow->isVisible());
    EXPECT_TRUE(secondWindow->isVisible());
    first.copyEnded();
    EXPECT_TRUE(secondWindow->isVisible());
    second.copyEnded();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(firstWindow, nullptr);
    ASSERT_NE(secondWindow, nullptr);
    first.copyStarted([] { return 1; });
    EXPECT_EQ(first.window(), secondWindow.data());
    first.copyEnded();
}

// A copy that ends inside events the run lets through leaves its window's unload until those events
// end; a copy started before then shows a window of its own, which the waiting unload leaves shown.
TEST(ProgressTest, ACopyStartedWhileTheLastWindowWaitsForItsUnloadKeepsItsWindowShown) {
    testApp();
    C進捗表示 progress;
    QPointer<frmキャンセル> first;
    QPointer<frmキャンセル> second;
    {
        forms::YieldScope insideEvents;
        progress.copyStarted([] { return 1; });
        first = progress.window();
        progress.copyEnded();
        progress.copyStarted([] { return 1; });
        second = progress.window();
    }
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(progress.window(), second);
    progress.copyEnded();
    EXPECT_FALSE(second->isVisible());
    progress.copyStarted([] { return 1; });
    EXPECT_EQ(progress.window(), second);
    progress.copyEnded();
}

// The copy window of a program with a workspace shows over the workspace, never over the frame's
// menu bar, and it is painted whole (percentage, bar and button) before the copy goes on: the rows
// that follow may leave no time for the events that would paint it.
TEST(ProgressTest, TheCopyWindowShowsPaintedWholeInsideTheWorkspace) {
    testApp();
    const WorkspaceFrame program(u"帳面"_qs);
    QMdiArea* area = program.area;
    PaintedWidgets painted;
    C進捗表示 progress;
    progress.copyStarted([] { return 4; });
    frmキャンセル* window = progress.window();
    ASSERT_NE(window, nullptr);
    const QRect workspace(area->mapToGlobal(QPoint(0, 0)), area->size());
    EXPECT_TRUE(workspace.contains(window->frameGeometry()))
        << "workspace " << qPrintable(rectText(workspace)) << ", window "
        << qPrintable(rectText(window->frameGeometry()));
    for (QWidget* part :
         {static_cast<QWidget*>(window), static_cast<QWidget*>(window->Label経過),
          static_cast<QWidget*>(window->ProgressBar), static_cast<QWidget*>(window->Command1)})
        EXPECT_TRUE(painted.widgets.contains(part)) << qPrintable(part->objectName()) << " not painted";
    shownPicture(*window, u"copy_window_in_workspace"_qs);
    progress.copyEnded();
}

// The progress window stays above the program's frame (the window manager keeps a window above the
// one it is transient for): a click on the screen whose work it shows, or a screen the work brings
// forward, raises the frame, and the キャンセル it buried could not be pressed until the work ended.
TEST(ProgressTest, TheProgressWindowIsKeptAboveTheProgramsFrame) {
    testApp();
    WorkspaceFrame program;
    QMdiArea* area = program.area;
    QMainWindow& frame = program.frame;
    QPointer<frmキャンセル> window = new frmキャンセル;
    window->setDestroyOnUnload(true);
    window->showForm();
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    frame.raise();
    QApplication::processEvents();
    ASSERT_NE(window->windowHandle(), nullptr);
    // The window system tells the window manager the transient parent of a dialog only.
    EXPECT_EQ(window->windowHandle()->type(), Qt::Dialog);
    EXPECT_EQ(window->windowHandle()->transientParent(), frame.windowHandle());
    EXPECT_TRUE(window->isVisible());
    window->unload();
}

// Copies under a held window show it once: it stays up between them, and each copy starts on it
// as a fresh window would (0%, an empty bar), takes its own キャンセル and ends without taking it
// down; the release does. A copy after the release shows it again.
TEST(ProgressTest, CopiesUnderAHeldWindowShowItOnceUntilItIsReleased) {
    testApp();
    HandClock clock;
    ShowCounts<frmキャンセル> shows;
    C進捗表示 progress;
    progress.holdCopyWindow();
    progress.copyStarted([] { return 4; });
    QPointer<frmキャンセル> window = progress.window();
    ASSERT_NE(window, nullptr);
    const QImage fresh = shownPicture(*window, u"copy_window_held_first"_qs);
    clock.now += 250;
    EXPECT_TRUE(progress.copyProgress(4));
    EXPECT_EQ(window->Label経過->text(), u"100%"_qs);
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_FALSE(progress.copyProgress(4));
    progress.copyEnded();
    EXPECT_EQ(progress.window(), nullptr);
    EXPECT_TRUE(window->isVisible());
    shownPicture(*window, u"copy_window_held_between"_qs);

    progress.copyStarted([] { return 4; });
    EXPECT_EQ(progress.window(), window.data());
    EXPECT_EQ(window->Label経過->text(), u"0%"_qs);
    EXPECT_EQ(window->ProgressBar->value(), 0);
    EXPECT_EQ(shownPicture(*window, u"copy_window_held_second"_qs), fresh);
    EXPECT_TRUE(progress.copyProgress(1));
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_FALSE(progress.copyProgress(2));
    progress.copyEnded();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shows.shown, 1);
    EXPECT_EQ(shows.hidden, 0);

    progress.releaseCopyWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shows.hidden, 1);

    progress.copyStarted([] { return 4; });
    EXPECT_TRUE(progress.copyProgress(1));
    ASSERT_NE(progress.window(), nullptr);
    EXPECT_TRUE(progress.window()->isVisible());
    progress.copyEnded();
    EXPECT_EQ(shows.shown, 2);
    EXPECT_EQ(shows.hidden, 2);
}

// While the database works without a row, the window is painted as it stands a fifth of a second
// after events last ran or after it was last painted so, and no event runs (a click on キャンセル
// waits for the next row); held between copies it is painted so too, taken down it is not.
TEST(ProgressTest, AWindowIsPaintedWithoutEventsWhileTheDatabaseWorksWithoutARow) {
    testApp();
    HandClock clock;
    C進捗表示 progress;
    progress.holdCopyWindow();
    progress.copyStarted([] { return 100; });
    frmキャンセル* window = progress.window();
    ASSERT_NE(window, nullptr);
    QImage shown = shownPicture(*window, u"copy_window_busy"_qs);
    const qint64 start = clock.now;
    bool clicked = false;  // an event posted before the work
    QMetaObject::invokeMethod(
        qApp, [&] { clicked = true; }, Qt::QueuedConnection);
    struct Busy {
        qint64 at;
        bool painted;
    };
    // From the start's events; from each paint; from the events of a row's refresh at 410 ms.
    const Busy copying[] = {{199, false}, {200, true}, {399, false}, {400, true}, {590, false}};
    const auto expectBusy = [&](const Busy& b, const char* when) {
        clock.now = start + b.at;
        PaintedWidgets painted;
        progress.copyBusy();
        EXPECT_EQ(painted.widgets.contains(window->ProgressBar), b.painted)
            << when << " at " << b.at << " ms";
        // Painted as it stands: the picture it showed.
        if (const QImage* buffer = screenshot::bufferOf(*window); buffer && b.painted) {
            EXPECT_EQ(buffer->copy(window->rect()).convertToFormat(QImage::Format_RGB32), shown)
                << when << " at " << b.at << " ms";
        }
        EXPECT_FALSE(clicked) << when << " at " << b.at << " ms";
    };
    for (const Busy& b : copying) expectBusy(b, "copying");
    clock.now = start + 410;
    EXPECT_TRUE(progress.copyProgress(10));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(window->Label経過->text(), u"10%"_qs);
    shown = shownPicture(*window, u"copy_window_busy_10"_qs);
    clicked = false;
    QMetaObject::invokeMethod(
        qApp, [&] { clicked = true; }, Qt::QueuedConnection);
    expectBusy({600, false}, "after a row");
    expectBusy({610, true}, "after a row");
    progress.copyEnded();
    expectBusy({810, true}, "held between copies");
    progress.releaseCopyWindow();
    PaintedWidgets painted;
    clock.now = start + 2000;
    progress.copyBusy();
    EXPECT_TRUE(painted.widgets.isEmpty());
}

// A hold that no copy used shows nothing, and its release takes nothing down.
TEST(ProgressTest, AHoldWithoutACopyShowsNoWindow) {
    testApp();
    ShowCounts<frmキャンセル> shows;
    C進捗表示 progress;
    progress.holdCopyWindow();
    progress.releaseCopyWindow();
    EXPECT_EQ(shows.shown, 0);
    EXPECT_EQ(shows.hidden, 0);
    EXPECT_EQ(progress.window(), nullptr);
}

}  // namespace
