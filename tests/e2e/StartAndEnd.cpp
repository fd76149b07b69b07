/*
 * Drives the whole program through its windows, from the first start and login to its end by
 * cancelling, by F12 or by the file menu. The F12 case leaves a chosen tab and window places
 * behind, ends the program, then launches this same test binary again, filtered to the NextStart
 * case. The two processes share the scratch folder through ORVANTA_E2E_SCRATCH, and the expected
 * frame travels in ORVANTA_E2E_KEPT_FRAME. NextStart therefore needs the F12 case to have run
 * first and to have started it.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "E2E.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/SSTab.h"

namespace e2e {

namespace {

// The place and tab a case leaves the program in, for the next start to find.
constexpr int kKeptTab = 3;  // "&4帳面"
// This is the place asked for. The case reads back the frame's settled geometry and passes that
// on, so a display that adjusts the request doesn't upset the comparison.
const QRect kKeptFrame(40, 30, 1100, 720);
const QPoint kKeptMenu(24, 16);

// Both processes build their text here, so equal rectangles give equal strings; kKeptFrame becomes
// "40,30 1100×720".
QString placeText(const QRect& r) {
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class StartAndEnd : public Session {};

TEST_F(StartAndEnd, FirstStartThroughTheWizardAndTheLoginToTheMainMenu) {
    firstStartToMainMenu();
    expectNoUnexpectedBoxes(QStringLiteral("first start"));
    EXPECT_EQ(valueOf(byName(menu(), QStringLiteral("Label会社名"))),
              company.name + QStringLiteral("  第1期"));
    EXPECT_EQ(valueOf(byName(menu(), QStringLiteral("Label会計期間"))),
              company.periodStart.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" ～ ") +
                  company.periodEnd().toString(QStringLiteral("yyyy/MM/dd")));
    const QRect available = frame().screen()->availableGeometry();
    const QRect shown = frame().frameGeometry();
    // The product is taken before the division, because 9 / 10 alone is 0 in integers: a 1920
    // pixel wide area asks for at least 1728. A frame reported as maximized passes without being
    // measured.
    EXPECT_TRUE(frame().isMaximized() || (shown.width() >= available.width() * 9 / 10 &&
                                          shown.height() >= available.height() * 9 / 10))
        << "the first start fills the screen's available area " << placeText(available).toStdString()
        << ", not " << placeText(shown).toStdString();
}

// The first login takes the name as it is typed, with no click into its box first.
TEST_F(StartAndEnd, TheFirstLoginTakesTheNameTypedAtOnce) {
    startProgram();
    // ownLogin() is tested for null first, since the wait may poll before the login form exists.
    ASSERT_TRUE(waitFor([this] { return frame().ownLogin() && frame().ownLogin()->isVisible(); }));
    settle(200);
    type(company.admin);
    EXPECT_EQ(frame().ownLogin()->nameBox()->Text(), company.admin);
    key(Qt::Key_Return);
    // A form can be loaded yet hidden, so the name alone is not enough.
    EXPECT_TRUE(waitFor([] {
        for (forms::Form* form : forms::loadedForms())
            if (form->name() == QStringLiteral("frm会社選択") && form->isVisible()) return true;
        return false;
    })) << "the login leads to the company choice";
    expectNoUnexpectedBoxes(QStringLiteral("the first login by the keyboard"));
}

TEST_F(StartAndEnd, CancellingTheFirstLoginEndsTheProgramWithoutABox) {
    startProgram();
    ASSERT_TRUE(waitFor([this] { return frame().ownLogin() && frame().ownLogin()->isVisible(); }));
    click(byCaption(frame().ownLogin(), QStringLiteral("キャンセル")));
    EXPECT_TRUE(waitForEnd()) << "the program ends";
    expectNoUnexpectedBoxes(QStringLiteral("a cancelled first login"));
}

// F12 ends the program with no box; the next start (a new run of the program) finds the tab and the
// places the user left.
TEST_F(StartAndEnd, F12EndsTheProgramAndTheNextStartShowsTheMenuAsLeft) {
    firstStartToMainMenu();
    bringMenuForward();
    // Tabs count from 0 and the digits from 1, so index 3 is chosen by Alt+4.
    key(Qt::Key_1 + kKeptTab, Qt::AltModifier);
    ASSERT_EQ(menu()->tabs()->currentIndex(), kKeptTab) << "Alt and the digit choose the tab";
    frame().setGeometry(kKeptFrame);
    menu()->subWindow()->move(kKeptMenu);
    settle(300);
    const QRect keptFrame = frame().geometry();
    expectNoUnexpectedBoxes(QStringLiteral("the first start"));
    key(Qt::Key_F12);
    EXPECT_TRUE(waitForEnd()) << "F12 ends the program";
    expectNoUnexpectedBoxes(QStringLiteral("the end by F12"));
    endProgram();

    QProcess next;
    // Starting from the current environment hands the child ORVANTA_E2E_SCRATCH, which main() has
    // set. Without it the child would make a scratch folder of its own and find nothing kept.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANTA_E2E_KEPT_FRAME"), placeText(keptFrame));
    next.setProcessEnvironment(environment);
    next.setProcessChannelMode(QProcess::ForwardedChannels);
    next.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=NextStart.*")});
    // The limit is two minutes; a child that hangs or can't be started fails here, before its exit
    // code is read.
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0) << "the next start (its output is above)";
}

// Run by the case above as the next start of the program it ended.
class NextStart : public Session {};

TEST_F(NextStart, TheMenuComesBackAsLeftAndFileEndEndsTheProgram) {
    logInAgain();
    expectNoUnexpectedBoxes(QStringLiteral("the next start"));
    EXPECT_EQ(menu()->tabs()->currentIndex(), kKeptTab) << "the tab chosen before the end";
    // geometry() leaves out the window's border, as it did when the F12 case took the value.
    EXPECT_EQ(placeText(frame().geometry()), qEnvironmentVariable("ORVANTA_E2E_KEPT_FRAME"))
        << "the frame's place";
    EXPECT_EQ(menu()->subWindow()->pos(), kKeptMenu) << "the menu's place in the frame";
    screenshot(QStringLiteral("next-start"));
    QAction* end = nullptr;
    for (QAction* menuAction : frame().menuBar()->actions())
        if (menuAction->text() == QStringLiteral("ファイル"))
            for (QAction* item : menuAction->menu()->actions())
                if (item->text() == QStringLiteral("終了")) end = item;
    // Stops the case before trigger() would be called on null if the menu or its entry is not
    // found.
    ASSERT_NE(end, nullptr) << "ファイル→終了";
    end->trigger();
    EXPECT_TRUE(waitForEnd()) << "ファイル→終了 ends the program";
    expectNoUnexpectedBoxes(QStringLiteral("the end by ファイル→終了"));
}

}  // namespace e2e
