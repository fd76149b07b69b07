/*
 * Tests the version text and three small windows: the splash screen, the about box and the memo.
 * The windows are real widgets worked by simulated clicks and keys, and the splash tests wait in
 * real time. The splash calls a function given to it when it is done, while the memo window reads
 * its text from the company's T_会社情報 and writes it back when its first button is clicked.
 */
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "CompanyFixture.h"
#include "ShellFixture.h"
#include "client/shell/ProgramVersion.h"
#include "client/shell/frmAbout.h"
#include "client/shell/frmSplash_Kaimo.h"
#include "client/shell/frmメモ.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"

TEST(VersionText, MinorAndRevisionRunTogether) {
    struct Case {
        int major, minor, revision;
        const char16_t* text;
    };
    // Minor and revision are joined with neither a separator nor padding: 12 and 3 give 123, 0 and
    // 12 give 012.
    const Case cases[] = {{1, 3, 9, u"ﾊﾞｰｼﾞｮﾝ 1.39"},
                          {1, 12, 3, u"ﾊﾞｰｼﾞｮﾝ 1.123"},
                          {1, 2, 0, u"ﾊﾞｰｼﾞｮﾝ 1.20"},
                          {2, 0, 12, u"ﾊﾞｰｼﾞｮﾝ 2.012"}};
    for (const Case& c : cases)
        EXPECT_EQ(program_version::versionText(c.major, c.minor, c.revision), QString::fromUtf16(c.text));
}

class Splash : public ShellTest {};

TEST_F(Splash, HandsOverOnceOnAKeyAndItsTimerNeverFiresAgain) {
    int handOvers = 0;
    auto* splash = new frmSplash_Kaimo([&] {
        ++handOvers;
        // Keeps events running inside the hand-over for longer than the splash's 600 ms, so a
        // timer still active would come due here and count a second time.
        QTest::qWait(800);  // a start-up slower than the timer
    });
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    screenshot::save(*splash, QStringLiteral("splash"));
    EXPECT_EQ(splash->versionLabel()->text(), program_version::versionText());
    QTest::keyClick(splash, Qt::Key_A);
    // Leaves time for a timer started late to fire before the count is checked.
    QTest::qWait(900);
    EXPECT_EQ(handOvers, 1);
    // The splash still exists after handing over, so the test deletes it.
    delete splash;
}

TEST_F(Splash, HandsOverAfter600MsOrOnAClickOfTheFrame) {
    int handOvers = 0;
    auto* timed = new frmSplash_Kaimo([&] { ++handOvers; });
    timed->show();
    // Allows 200 ms more than the 600 ms of the timer.
    QTest::qWait(800);
    EXPECT_EQ(handOvers, 1);
    delete timed;
    auto* clicked = new frmSplash_Kaimo([&] { ++handOvers; });
    clicked->show();
    QTest::mouseClick(clicked->frame(), Qt::LeftButton, {}, QPoint(3, 3));
    // One from the timed splash and one from the click. It is checked straight after the click,
    // with no wait in which the timer could have added it.
    EXPECT_EQ(handOvers, 2);
    delete clicked;
}

class About : public ShellTest {};

TEST_F(About, ShowsTheVersionAndEscClosesIt) {
    auto* box = new frmAbout;
    box->showForm();
    box->activateWindow();
    // The window must be active before keys are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    EXPECT_EQ(box->versionLabel()->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.39"));
    screenshot::save(*box, QStringLiteral("about"));
    QTest::mouseClick(box->systemInfoButton(), Qt::LeftButton);
    EXPECT_EQ(services.prompts(), std::vector<QString>{QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません")});
    QTest::keyClick(box, Qt::Key_Escape);
    // Esc unloads the form but does not destroy the object, which is why it is deleted below.
    EXPECT_FALSE(box->isLoaded());
    delete box;
}

class Memo : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_EQ(local_settings_open(folder), QString());
        company = std::make_unique<TestCompany>(folder);
        company->makeCurrent();
        // Lets a test count only the messages it causes itself.
        services.messages.clear();
    }
    // Answers the first field of the first row. It uses its own connection, so the value comes
    // from the company file and not from the window, and takes the value before the connection is
    // closed.
    vb::Variant sfRows(const QString& sql) {
        auto connection = std::make_shared<ado::Connection>();
        connection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + company->path);
        const auto rst = connection->execute(sql);
        const vb::Variant value = rst->value(0);
        connection->close();
        return value;
    }
    std::unique_ptr<TestCompany> company;
};

TEST_F(Memo, TextWithQuotesIsSavedAndReadBackAndNullShowsUnticked) {
    showMemo();
    frmメモ* memo = openMemo();
    ASSERT_NE(memo, nullptr);
    // 2 is the unticked state, shown here for a setting that was never stored. The click below
    // turns it into 1, which is also the number saved.
    EXPECT_EQ(memo->autoShowBox()->Value(), 2);
    memo->memoBox()->setPlainText(QStringLiteral("取引先 'A' の件\n来週"));
    QTest::mouseClick(memo->autoShowBox(), Qt::LeftButton);
    screenshot::save(*memo, QStringLiteral("memo"));
    QTest::mouseClick(memo->button(0), Qt::LeftButton);
    QApplication::processEvents();
    // The first button saves and closes, so memo must not be used from here on.
    EXPECT_EQ(openMemo(), nullptr);
    // The quotes and the line break have to come back unchanged, although a quote also ends a text
    // in SQL.
    EXPECT_EQ(vb::CStr(sfRows(QStringLiteral("SELECT メモ FROM T_会社情報;"))),
              QStringLiteral("取引先 'A' の件\n来週"));
    EXPECT_EQ(vb::CLng(sfRows(QStringLiteral("SELECT メモ表示 FROM T_会社情報;"))), 1);
    showMemo();
    EXPECT_EQ(openMemo()->memoBox()->toPlainText(), QStringLiteral("取引先 'A' の件\n来週"));
    EXPECT_EQ(openMemo()->autoShowBox()->Value(), 1);
    openMemo()->unload();
}

TEST_F(Memo, AFailedSaveKeepsTheWindowAndTheText) {
    showMemo();
    frmメモ* memo = openMemo();
    memo->memoBox()->setPlainText(QStringLiteral("消えては困る"));
    // The table goes only after the window has loaded its text, so opening succeeds and just the
    // save fails.
    company->execute(QStringLiteral("DROP TABLE T_会社情報;"));
    QTest::mouseClick(memo->button(0), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_TRUE(services.messages[0].prompt.startsWith(QStringLiteral("sfSaveMemo Error")));
    // Still the same window and not a reopened one, so the typed text is not lost.
    ASSERT_EQ(openMemo(), memo);
    EXPECT_EQ(memo->memoBox()->toPlainText(), QStringLiteral("消えては困る"));
    // The second button closes without needing the table, so the user can leave even when saving
    // is impossible.
    QTest::mouseClick(memo->button(1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(openMemo(), nullptr);
}
