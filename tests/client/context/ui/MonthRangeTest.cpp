/*
 * Tests the dialog that picks a first and a last month. Buttons 0 to 11 set the start and 12 to 23
 * the end, and a click changes the global input period at once. Confirming or choosing the whole
 * year then raises 月決定, while cancelling puts back the period held at opening. SetUp fixes the
 * fiscal year and the clock, so the expected dates do not depend on the day of the run.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "UiTestSupport.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/frm月選択からまで.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

QString text(const vb::Variant& date) { return date.isEmpty() ? QString() : vb::CStr(date); }

class MonthRange : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        g会社.会計期間開始日 = vb::CDate(u"2023/04/01"_qs);
        g会社.会計期間終了日 = vb::CDate(u"2024/03/31"_qs);
        g入力期間開始日 = g会社.会計期間開始日;
        g入力期間終了日 = g会社.会計期間終了日;
        vb::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    }
    // The fixed time is global and would otherwise stay for later tests.
    void TearDown() override { vb::Clock::reset(); }

    // Opens a new dialog as the callers do: created, its event handled, shown without waiting.
    void open() {
        dialog = new frm月選択からまで;
        // The dialog deletes itself when it closes; the QPointer then becomes null.
        dialog->setDestroyOnUnload(true);
        dialog->月決定.connect([this](vb::Variant& start, vb::Variant& end) {
            decided.push_back(text(start) + u"-"_qs + text(end));
        });
        dialog->showForm();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    void click(garvent::ControlCmdButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    QString range() const { return text(g入力期間開始日) + u"-"_qs + text(g入力期間終了日); }

    forms::ScriptedServices services;
    QPointer<frm月選択からまで> dialog;
    std::vector<QString> decided;
};

TEST_F(MonthRange, CaptionsFromTheFiscalStartMonthAndFocusOnTheEndMonth) {
    open();
    EXPECT_EQ(dialog->monthButton(0)->Caption(), u"4月"_qs);
    // Counted from April: 4 + 8 is December, and 4 + 11 = 15 wraps round to March.
    EXPECT_EQ(dialog->monthButton(8)->Caption(), u"12月"_qs);
    EXPECT_EQ(dialog->monthButton(11)->Caption(), u"3月"_qs);
    EXPECT_EQ(dialog->monthButton(23)->Caption(), u"3月"_qs);
    EXPECT_EQ(dialog->rangeLabel()->text(), u"4月から3月まで"_qs);
    EXPECT_EQ(QApplication::focusWidget(), dialog->monthButton(23));
    renderPng(dialog, u"month-range"_qs);
}

TEST_F(MonthRange, MonthButtonsMoveTheInputPeriodAndConfirm) {
    open();
    click(dialog->monthButton(11));  // start 3月: 1 March of the next calendar year
    EXPECT_EQ(text(g入力期間開始日), u"2024/03/01"_qs);
    click(dialog->monthButton(12 + 10));  // end 2月 of a leap year
    EXPECT_EQ(text(g入力期間終了日), u"2024/02/29"_qs);
    EXPECT_EQ(dialog->rangeLabel()->text(), u"3月から2月まで"_qs);
    // Reversed: refused, the dialog stays open.
    click(dialog->commandButton(0));
    // 2024/03/01 is after 2024/02/29, so confirming shows this message and raises no event.
    ASSERT_EQ(services.prompts(), std::vector<QString>{u"月の指定が不正です"_qs});
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(decided.empty());
    // The same month at both ends, chosen by keyboard: Tab to the end row's 3月 and Enter.
    dialog->monthButton(23)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(range(), u"2024/03/01-2024/03/31"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->commandButton(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(decided, std::vector<QString>{u"2024/03/01-2024/03/31"_qs});
    EXPECT_TRUE(closed(dialog));
}

TEST_F(MonthRange, WholeYearGivesTheFiscalYear) {
    open();
    // Moves the start to September, so the full year below must come from the fiscal year and not
    // from the range held.
    click(dialog->monthButton(5));
    click(dialog->commandButton(1));
    EXPECT_EQ(decided, std::vector<QString>{u"2023/04/01-2024/03/31"_qs});
}

TEST_F(MonthRange, CancelAndTheTitleBarPutBackTheRangeHeldAtOpening) {
    g入力期間開始日 = vb::CDate(u"2023/06/01"_qs);
    g入力期間終了日 = vb::CDate(u"2023/08/31"_qs);
    open();
    click(dialog->monthButton(0));
    click(dialog->monthButton(23));
    // Both globals have changed before a decision is made, so cancelling has something to restore.
    EXPECT_EQ(range(), u"2023/04/01-2024/03/31"_qs);
    click(dialog->commandButton(2));
    EXPECT_EQ(range(), u"2023/06/01-2023/08/31"_qs);

    open();
    click(dialog->monthButton(1));
    // Closing by the title bar must restore the range as well, and neither way may raise 月決定.
    dialog->close();  // the window's close box
    QCoreApplication::processEvents();
    EXPECT_EQ(range(), u"2023/06/01-2023/08/31"_qs);
    EXPECT_TRUE(decided.empty());
}

TEST_F(MonthRange, UnsetPeriodStartsOnTheCurrentMonthAndCancelUnsetsItAgain) {
    g入力期間開始日 = vb::Variant();
    g入力期間終了日 = vb::Variant();
    open();
    // The period becomes the month of the fixed clock, although that lies outside the fiscal year.
    EXPECT_EQ(range(), u"2026/12/01-2026/12/31"_qs);
    click(dialog->commandButton(2));
    EXPECT_TRUE(g入力期間開始日.isEmpty());
    EXPECT_TRUE(g入力期間終了日.isEmpty());
}

TEST_F(MonthRange, AFiscalStartInsideAMonthKeepsItsDay) {
    g会社.会計期間開始日 = vb::CDate(u"2023/04/21"_qs);
    open();
    click(dialog->monthButton(2));
    click(dialog->monthButton(14));
    // Button 2 is June, two months after April, and the start keeps the 21st of the fiscal start.
    // Button 14 is June in the end row and takes the month's last day.
    EXPECT_EQ(range(), u"2023/06/21-2023/06/30"_qs);
}

}  // namespace
