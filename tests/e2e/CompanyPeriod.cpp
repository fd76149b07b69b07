/*
 * Moves the company's fiscal period on by three months in 会社情報, saves it, and checks that the
 * menu's period label, the dates of 試算表 and the month choice opened from there show the new
 * period. The steps depend on each other: the period is saved and the menu ready again before 試算表
 * is opened, and the month choice is reached from that window.
 */
#include "E2E.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/shell/frmMain.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Form.h"

namespace e2e {

class CompanyPeriod : public Session {
protected:
    // A date typed into a date control part by part, as a user types it.
    void typeDate(QWidget* dateControl, const QDate& day) {
        // The search is kept to this date control, as another one on the form may have boxes of
        // the same names; the click gives the box the focus that type() needs.
        for (const auto& [box, part] :
             {std::pair{u"年", day.year()}, {u"月", day.month()}, {u"日", day.day()}}) {
            click(byName(dateControl, QString::fromUtf16(box)));
            type(QString::number(part));
        }
    }
};

// A fiscal period changed in 会社情報 is the one every date screen offers from then on, the month
// choice of the reports included.
TEST_F(CompanyPeriod, TheMonthChoiceFollowsThePeriodSavedInCompanyInformation) {
    firstStartToMainMenu();
    expectNoUnexpectedBoxes(QStringLiteral("the first start"));
    // With a proposed start of 2024/05/01 the new period runs from 2024/08/01 to 2025/07/31.
    const QDate start = company.periodStart.addMonths(3);
    const QDate end = start.addYears(1).addDays(-1);
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); };

    forms::Form* information = openFromMenu(1, 3);
    ASSERT_NE(information, nullptr) << "会社情報";
    typeDate(byName(information, QStringLiteral("ControlHizuke1"), 0), start);
    // Takes the keyboard out of the start date before the end is read; the case types no end
    // itself.
    click(byName(information, QStringLiteral("SuperTB1"), 0));
    EXPECT_EQ(valueOf(byName(information, QStringLiteral("ControlHizuke1"), 1)), text(end))
        << "the end follows the start";
    click(byCaption(information, QStringLiteral("登録")));
    expectNoUnexpectedBoxes(QStringLiteral("the saved period"));
    ASSERT_TRUE(waitForMenu());
    EXPECT_EQ(valueOf(byName(menu(), QStringLiteral("Label会計期間"))),
              text(start) + QStringLiteral(" ～ ") + text(end));

    forms::Form* trial = openFromMenu(4, 4);
    ASSERT_NE(trial, nullptr) << "試算表";
    EXPECT_EQ(valueOf(byName(trial, QStringLiteral("ControlHizuke1"), 0)), text(start));
    EXPECT_EQ(valueOf(byName(trial, QStringLiteral("ControlHizuke1"), 1)), text(end));
    // Taken before the click, with 試算表 already in it, so that the month choice is what counts as
    // new.
    const auto before = shownForms();
    click(byCaption(trial, QStringLiteral("月選択")));
    auto* months = dynamic_cast<frm月選択からまで*>(waitForNewForm(before));
    ASSERT_NE(months, nullptr) << "月選択";
    EXPECT_EQ(months->monthButton(0)->Caption(), QString::number(start.month()) + QStringLiteral("月"));
    // For a period from August to July, button 0 reads 8月 and button 23 reads 7月.
    EXPECT_EQ(months->monthButton(23)->Caption(), QString::number(end.month()) + QStringLiteral("月"));
    screenshot(QStringLiteral("month-choice-after-period-change"));
    click(byCaption(months, QStringLiteral("決定")));
    EXPECT_EQ(valueOf(byName(trial, QStringLiteral("ControlHizuke1"), 0)), text(start))
        << "決定 fills the period";
    EXPECT_EQ(valueOf(byName(trial, QStringLiteral("ControlHizuke1"), 1)), text(end));
    expectNoUnexpectedBoxes(QStringLiteral("the month choice"));
}

}  // namespace e2e
