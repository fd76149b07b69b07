/*
 * Checks the month locks in three layers: the rule that decides whether a slip is locked, the
 * captions that follow the start month of the fiscal year, and the screen that edits the fifteen
 * flags. Flags are indexed by 0 for opening entries, 1 to 12 for calendar months, 13 for closing
 * and 14 for interim entries, whereas the boxes on the screen follow the fiscal year. The screen
 * tests compare T_月ロック with the flags in memory, because a save has to change both and a cancelled
 * or failed one neither.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>

#include "client/company/M月ロック.h"
#include "client/company/frm変更ロック.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

using monthlock::Flags;

// 2 stands for open, as in the table; value-initialised Flags would hold 0 instead.
Flags unlocked() {
    Flags flags;
    flags.fill(2);
    return flags;
}

TEST(MonthLockRule, OnlyAOneLocksByJournalTypeOrCalendarMonth) {
    struct Case {
        const char* name;
        int lockedFlag;
        int16_t journalType;
        int month;
        bool locked;
    };
    // lockedFlag is the one flag set to 1, with -1 for none. A closing entry dated in March is
    // held by flag 13 and also by flag 3, but flag 14 does not touch closing entries.
    const Case cases[] = {
        {"nothing locked", -1, 2, 5, false},
        {"the slip's calendar month", 5, 2, 5, true},
        {"another month", 6, 2, 5, false},
        {"opening entries by their flag", 0, monthlock::k期首仕訳, 4, true},
        {"opening flag does not lock ordinary slips", 0, 2, 4, false},
        {"closing entries by their flag", 13, monthlock::k決算仕訳, 3, true},
        {"closing entry in a locked month though its own flag is open", 3, monthlock::k決算仕訳, 3, true},
        {"interim entries by their flag", 14, monthlock::k中間決算仕訳, 9, true},
        {"interim flag does not lock closing entries", 14, monthlock::k決算仕訳, 9, false},
        {"December", 12, 2, 12, true},
    };
    for (const Case& c : cases) {
        Flags flags = unlocked();
        if (c.lockedFlag >= 0) flags[c.lockedFlag] = 1;
        EXPECT_EQ(monthlock::isLocked(flags, c.journalType, vb::DateSerial(2025, c.month, 10)), c.locked)
            << c.name;
    }
    Flags zeros{};
    zeros[5] = 3;
    EXPECT_FALSE(monthlock::isLocked(zeros, 2, vb::DateSerial(2025, 5, 1))) << "only 1 locks";
}

TEST(MonthLockCaptions, FollowTheFiscalYearsStartMonth) {
    // Box 0 is 期首, so with an April start box i from 1 to 12 shows month (i + 2) % 12 + 1: box 1
    // is 4月 and box 10 is 1月.
    const auto april = monthlock::captions(4);
    const QStringList aprilList(april.begin(), april.end());
    EXPECT_EQ(aprilList.join(u' '),
              QStringLiteral("期首 4月 5月 6月 7月 8月 9月 10月 11月 12月 1月 2月 3月 決算月 中間決算月"));
    const auto january = monthlock::captions(1);
    EXPECT_EQ(january[1], QStringLiteral("1月"));
    EXPECT_EQ(january[12], QStringLiteral("12月"));
    EXPECT_EQ(monthlock::columns(4)[10], 1);  // the box of 1月 writes column 1
}

class MonthLockScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        g会社.会計期間開始日 = vb::Variant::date(vb::DateSerial(2025, 4, 1));
        g会社.中間決算 = 2;
        locks = unlocked();
    }
    void TearDown() override { screen.reset(); }

    void open() {
        // A save on the screen changes this very locks object, so it has to outlive the screen;
        // being declared above it, it does.
        screen = std::make_unique<frm変更ロック>(locks);
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    void click(QWidget* widget) {
        // The click lands 8 pixels from the left edge at half height, where QTest by default would
        // take the middle of the widget.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }
    // The column names are digits, so the brackets are needed: SELECT 4 without them would return
    // the number 4.
    int column(int n) { return vb::CInt(file.scalar(QStringLiteral("SELECT [%1] FROM T_月ロック").arg(n))); }

    LocalDatabase local;
    CurrentCompanyFile file;
    InstalledMessages messages;
    Flags locks{};
    std::unique_ptr<frm変更ロック> screen;
};

TEST_F(MonthLockScreen, TickingJanuaryOfAnAprilYearWritesColumnOneAndThenTheFlagsInMemory) {
    file.execute(QStringLiteral("UPDATE T_月ロック SET [4] = 1"));
    open();
    EXPECT_EQ(screen->box(0)->Caption(), QStringLiteral("期首"));
    EXPECT_EQ(screen->box(1)->Caption(), QStringLiteral("4月"));
    EXPECT_EQ(screen->box(1)->Value(), 1) << "the stored lock of April";
    EXPECT_EQ(screen->box(10)->Caption(), QStringLiteral("1月"));
    EXPECT_FALSE(screen->box(14)->isVisible()) << "no interim settlement";
    EXPECT_EQ(screen->box(14)->tag(), QStringLiteral("-151"));
    screenshot::save(*screen, QStringLiteral("monthlock_april_opened"));

    // Box 10 is January in a year that starts in April, so the tick must land in column 1 and
    // locks[1], not in column 10.
    click(screen->box(10));
    EXPECT_EQ(screen->box(10)->Value(), 1);
    screenshot::save(*screen, QStringLiteral("monthlock_january_ticked"));
    click(screen->button(0));
    EXPECT_EQ(column(1), 1);
    EXPECT_EQ(column(4), 1);
    EXPECT_EQ(column(14), 2) << "the hidden interim box is written with its loaded value";
    EXPECT_EQ(locks[1], 1);
    EXPECT_EQ(locks[4], 1);
    EXPECT_EQ(locks[2], 2);
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << messages.boxes->prompts.join(u'|').toStdString();
}

TEST_F(MonthLockScreen, AJanuaryYearWithInterimSettlementShowsItsBoxes) {
    g会社.会計期間開始日 = vb::Variant::date(vb::DateSerial(2025, 1, 1));
    g会社.中間決算 = 1;
    open();
    EXPECT_EQ(screen->box(1)->Caption(), QStringLiteral("1月"));
    EXPECT_EQ(screen->box(12)->Caption(), QStringLiteral("12月"));
    EXPECT_TRUE(screen->box(14)->isVisible());
    EXPECT_EQ(screen->box(14)->Caption(), QStringLiteral("中間決算月"));
    screenshot::save(*screen, QStringLiteral("monthlock_january_interim"));
    click(screen->box(14));
    click(screen->button(0));
    EXPECT_EQ(column(14), 1);
    EXPECT_EQ(locks[14], 1);
}

TEST_F(MonthLockScreen, AFailedWriteLeavesTheFlagsInMemoryAsTheyWere) {
    open();
    click(screen->box(3));
    // The path changes only after open(), so the screen has loaded and it is the write that fails.
    // For locks to stay as they were, the flags may change only once the write has succeeded.
    gDataBase.M_MDB_Dir_Kaimo = file.folder() + QStringLiteral("/missing.mdb");
    click(screen->button(0));
    EXPECT_EQ(locks, unlocked());
    EXPECT_TRUE(screen->isLoaded()) << "the screen stays open";
    ASSERT_EQ(messages.boxes->prompts.size(), 1);
    EXPECT_TRUE(messages.boxes->prompts[0].endsWith(
        QStringLiteral(" | ControlCmdButton1_Click.sf登録 の呼び出しでエラー")));
    gDataBase.M_MDB_Dir_Kaimo = file.path();
}

TEST_F(MonthLockScreen, CancelLeavesTableAndMemoryUnchanged) {
    open();
    // Box 2 is May in a year that starts in April, hence column 5 below.
    click(screen->box(2));
    click(screen->button(1));
    EXPECT_EQ(column(5), 2);
    EXPECT_EQ(locks, unlocked());
    EXPECT_FALSE(screen->isLoaded());
}

TEST_F(MonthLockScreen, ATableThatLostItsRowGetsItBackOnSave) {
    // With no row to read, all fifteen boxes show 2. An UPDATE alone would change nothing in an
    // empty table, so the save has to add the row, and the count of 1 rules out a second one.
    file.execute(QStringLiteral("DELETE FROM T_月ロック"));
    open();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(screen->box(i)->Value(), 2);
    click(screen->box(13));
    click(screen->button(0));
    EXPECT_EQ(vb::CLng(file.scalar(QStringLiteral("SELECT Count(*) FROM T_月ロック"))), 1);
    EXPECT_EQ(column(13), 1);
    EXPECT_EQ(locks[13], 1);
}

TEST_F(MonthLockScreen, EnterMovesDownTheBoxesInTheirOrder) {
    open();
    EXPECT_EQ(QApplication::focusWidget(), screen->box(0));
    QTest::keyClick(screen->box(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen->box(1));
    QTest::keyClick(screen->box(1), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), screen->box(2));
}

}  // namespace
