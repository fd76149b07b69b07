/*
 * Runs the program from start to end in the fixture's folder: logins, main menu, restarts, refused
 * data, the single-instance check, window geometry and compaction. MDIForm_Load starts a run,
 * logInByKeyboard carries it through a login dialog, and endRun followed by newRun stands for
 * closing and starting again, so what the next run shows must have been stored. services.messages
 * collects the boxes shown; tests clear it just before the step whose boxes they judge.
 */
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>

#include "FrameFixture.h"
#include "client/shell/SingleInstance.h"
#include "client/shell/WindowPlacement.h"
#include "client/shell/frm終了.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"

class StartUp : public FrameTest {};

// The first login has an empty password because it is the frame's own, which leads to the wizard;
// the company's login then needs Pass1. After the restart one login is enough, since the company
// is already known and MDIForm_Load goes straight to the menu's dialog. wizard->choices still at 1
// shows that the wizard did not run again.
TEST_F(StartUp, ANewUsersPathFromAnEmptyFolderToTheMainMenuAndBackAfterARestart) {
    frame->MDIForm_Load();
    ASSERT_NE(frame->ownLogin(), nullptr) << "an empty registry opens the frame's own login";
    logInByKeyboard(QStringLiteral("kanri"), QString());
    EXPECT_EQ(wizard->choices, 1);
    ASSERT_NE(menu(), nullptr);
    ASSERT_NE(menu()->loginDialog(), nullptr) << "the name alone grants nothing: the company's login follows";
    // The menu object already exists, as the way to its login dialog, but stays hidden until that
    // login succeeds.
    EXPECT_FALSE(menu()->isVisible());
    logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(menu()->入力者ID(), 1);
    EXPECT_EQ(menu()->入力者権限管理_, 1);
    EXPECT_TRUE(menu()->起動完了());
    const auto* company = menu()->findChild<forms::Label*>(QStringLiteral("Label会社名"));
    EXPECT_EQ(company->text(), QStringLiteral("テスト商事  第5期"));
    screenshot::save(*frame, QStringLiteral("startup_main_menu"));

    endRun();
    newRun();
    frame->MDIForm_Load();
    ASSERT_NE(menu(), nullptr);
    ASSERT_NE(menu()->loginDialog(), nullptr);
    EXPECT_EQ(menu()->loginDialog()->nameBox()->Text(), QStringLiteral("kanri")) << "the name is remembered";
    EXPECT_FALSE(menu()->loginDialog()->automaticOkPending())
        << "an operator with a password is never logged in alone";
    logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(menu()->findChild<forms::Label*>(QStringLiteral("Label会社名"))->text(),
              QStringLiteral("テスト商事  第5期"));
    EXPECT_EQ(wizard->choices, 1);
    const auto rst =
        gLocalConnection->execute(QStringLiteral("SELECT 会社名, 決算期 FROM T_Brelmar_KaimoDataBase;"));
    EXPECT_EQ(vb::CStr(rst->value(0)), QStringLiteral("テスト商事"));
}

// The keys of a user at the main menu: Alt with a digit for a tab, an F-key for a command.
void keyAtMenu(frmMain& menu, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Focus goes to the operator box first, so the key starts from a known widget whatever the
    // last step left focused. Events run before the click because focusWidget() is read next, and
    // after it so that queued effects are done when the caller checks.
    menu.operatorBox()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
}

// ファイル→終了 of the frame's menu bar, by mouse.
void chooseFileQuit(MDIMain_Kaimo& frame) {
    QMenuBar* bar = frame.menuBar();
    QAction* file = bar->actions().value(0);
    // value(0) gives a null pointer for an empty bar, hence the check before use. ASSERT macros
    // leave only this helper, so the calling test carries on after a failure here.
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->text(), QStringLiteral("ファイル"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    QMenu* menu = file->menu();
    ASSERT_TRUE(menu->isVisible());
    QAction* quit = menu->actions().value(0);
    ASSERT_EQ(quit->text(), QStringLiteral("終了"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(quit).center());
    QApplication::processEvents();
}

// Leaving by a cancelled first login of the company, by F12 and by ファイル→終了 shows no box, and the
// main menu's tab and place come back at the next start.
TEST_F(StartUp, LeavingShowsNoBoxAndTheMenuKeepsItsTabAndPlace) {
    frame->MDIForm_Load();
    logInByKeyboard(QStringLiteral("kanri"), QString());
    ASSERT_TRUE(menu() && menu()->loginDialog());
    // Boxes of the start itself, such as the codes-database notice, are dropped so that the check
    // below sees just those of leaving.
    services.messages.clear();
    QTest::mouseClick(menu()->loginDialog()->button(1), Qt::LeftButton);
    // The event loop runs for 250 ms, so a close that is queued or timed happens before the frame
    // is checked.
    QTest::qWait(250);
    EXPECT_FALSE(frame->isVisible());
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();

    // One login suffices here: the company was made before its first login was cancelled, and the
    // cancelling keeps it.
    const auto startAgain = [this] {
        endRun();
        newRun();
        frame->MDIForm_Load();
        logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    };
    startAgain();
    ASSERT_TRUE(menu() && menu()->isVisible());
    // The digits count from 1 and the tab indexes from 0: Alt+4 gives index 3, Alt+2 further down
    // gives 1.
    keyAtMenu(*menu(), Qt::Key_4, Qt::AltModifier);
    ASSERT_EQ(menu()->tabs()->currentIndex(), 3);
    services.messages.clear();
    keyAtMenu(*menu(), Qt::Key_F12);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();

    startAgain();
    ASSERT_TRUE(menu() && menu()->isVisible());
    EXPECT_EQ(menu()->tabs()->currentIndex(), 3) << "the tab left by F12";
    const auto place = gLocalConnection->execute(
        QStringLiteral("SELECT FTop, FLeft, FWidth FROM T_Form位置 WHERE FormName = 'カイモ';"));
    ASSERT_FALSE(place->eof()) << "the menu's place is kept";
    EXPECT_EQ(vb::CLng(place->value(2)), menu()->widthTwips());
    // The tab is changed before the second way of leaving. With index 3 left in place, the last
    // restart would pass on the value stored by F12.
    keyAtMenu(*menu(), Qt::Key_2, Qt::AltModifier);
    services.messages.clear();
    chooseFileQuit(*frame);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();

    startAgain();
    ASSERT_TRUE(menu() && menu()->isVisible());
    EXPECT_EQ(menu()->tabs()->currentIndex(), 1) << "the tab left by ファイル→終了";
}

TEST_F(StartUp, CancellingTheFramesLoginEndsTheProgramWithoutAsking) {
    frame->MDIForm_Load();
    ASSERT_NE(frame->ownLogin(), nullptr);
    QTest::mouseClick(frame->ownLogin()->button(1), Qt::LeftButton);
    QTest::qWait(250);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(wizard->choices, 0);
    EXPECT_TRUE(services.messages.size() == 1) << "only the codes-database notice";
}

TEST_F(StartUp, AFileNewerThanTheProgramIsRefused) {
    // The wizard makes no company because the test prepares its own, with a 対応バージョン of 1.45 that
    // the program must refuse.
    wizard->makeCompany = false;
    TestCompany newer(folder);
    newer.execute(QStringLiteral("UPDATE カイモ SET 対応バージョン = 1.45;"));
    newer.addOperator(1, QStringLiteral("a"), QString(), 1, 1, 1);
    // The held connection is dropped before the settings are opened again. The row inserted
    // afterwards names the prepared file, which is how MDIForm_Load comes to it.
    gLocalConnection.reset();
    QString path;
    ASSERT_EQ(local_settings_open(folder), QString());
    gLocalConnection->execute(
        QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, "
                       "M_MDB_Dir_Kaimo, M_ConnectionString_Kaimo) VALUES (1, 'A', '%1', 'x');")
            .arg(newer.path));
    services.messages.clear();
    frame->MDIForm_Load();
    EXPECT_EQ(menu(), nullptr);
    ASSERT_FALSE(services.messages.empty());
    const QString prompt = services.messages.back().prompt;
    EXPECT_TRUE(prompt.startsWith(
        QStringLiteral("この会計データは、このプログラムより新しいバージョンのものです。")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("1.45"))) << prompt.toStdString();
}

TEST_F(StartUp, ASecondInstanceStopsWhileTheFirstHoldsTheFolder) {
    const QString probe = folder + QStringLiteral("/probe");
    SingleInstance first(probe);
    ASSERT_TRUE(first.dfIsFirstInstance());
    // Hidden files are listed too. An equal list afterwards shows that a refused instance neither
    // leaves a file behind nor removes one of the first.
    const QStringList before = QDir(probe).entryList(QDir::Files | QDir::Hidden);
    {
        SingleInstance second(probe);
        EXPECT_FALSE(second.dfIsFirstInstance());
    }
    EXPECT_EQ(QDir(probe).entryList(QDir::Files | QDir::Hidden), before);
    // The second instance has been destroyed by now. Had its destructor released the first one's
    // hold, this third instance would count as the first.
    SingleInstance third(probe);
    EXPECT_FALSE(third.dfIsFirstInstance()) << "the first still runs";
}

TEST_F(StartUp, WindowPlacementTable) {
    const QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    // A stored placement reads state, top, left, height, width and whether a place was kept, in
    // twips; the rectangle reads x, y, width, height. At 15 twips a pixel, 1500, 3000, 6000, 9000
    // gives top 100, left 200, height 400 and width 600.
    struct Case {
        const char* name;
        WindowPlacement stored;
        QRect expected;  // pixels
    };
    // Size and place are corrected separately. A height of 500 twips is 33 pixels and rises to the
    // minimum of 82, while a width of 3000 gives 200 and stands. The window standing out keeps its
    // 600 x 400: left 1500 becomes 1920 - 600 = 1320 and top 1000 becomes 1080 - 400 = 680.
    const Case cases[] = {
        {"first start: the whole screen", {0, 0, 0, 0, 0, false}, QRect(0, 0, 1920, 1080)},
        {"stored zeros: the minimums", {0, 0, 0, 0, 0, true}, QRect(0, 0, 174, 82)},
        {"negative place raised to 0", {0, -200, -3000, 500, 3000, true}, QRect(0, 0, 200, 82)},
        {"kept as stored", {1, 1500, 3000, 6000, 9000, true}, QRect(200, 100, 600, 400)},
        {"off every screen: brought back", {0, 90000, 90000, 6000, 9000, true}, QRect(0, 0, 600, 400)},
        // Kept from a bigger screen: 2400 x 1300 pixels, and 600 pixels wide at 1500.
        {"bigger than the screen: fitted into it", {0, 0, 0, 19500, 36000, true}, QRect(0, 0, 1920, 1080)},
        {"standing out to the right and below: moved in",
         {0, 15000, 22500, 6000, 9000, true},
         QRect(1320, 680, 600, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restoredGeometry(c.stored, screens), c.expected);
    }
    // Maximised is kept as 2 and restored maximised.
    WindowPlacement maximised;
    maximised.state = 2;
    maximised.store();
    EXPECT_EQ(WindowPlacement::stored().state, 2);
}

TEST_F(StartUp, CompactionAtShutDownOnlyWhenTheRowAsksAndTheFileIsNeverLost) {
    frame->MDIForm_Load();
    logInByKeyboard(QStringLiteral("kanri"), QString());
    logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    ASSERT_TRUE(menu() && menu()->isVisible());
    gDataBase.CompactDatabase = 2;
    endRun();
    EXPECT_FALSE(終了NoticeShown());

    newRun();
    frame->MDIForm_Load();
    logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    gDataBase.CompactDatabase = 1;
    // A work file the compaction cannot write makes it fail: the database stays as it was.
    QDir(folder).mkpath(QStringLiteral("Brelmar_KaimoData_New.mdb/blocked"));
    // mkpath has put a folder with a child where the work file belongs, so no file of that name
    // can be created there.
    endRun();
    EXPECT_TRUE(終了NoticeShown());
    QString path;
    // The settings are opened afresh, so the value comes from the table and not from gDataBase. A
    // row still at 1 goes on asking for the compaction after the failure.
    ASSERT_EQ(local_settings_open(folder), QString());
    EXPECT_EQ(vb::CLng(gLocalConnection
                           ->execute(QStringLiteral("SELECT CompactDatabase FROM T_Brelmar_KaimoDataBase;"))
                           ->value(0)),
              1);
}
