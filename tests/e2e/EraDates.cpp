#include "E2E.h"
#include "controls/hizuke/ControlHizuke.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Label.h"

// With 日付の書式 = 和暦, the lines of the ledger entry with their era dates.
namespace e2e {

class EraDates : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        firstStartToMainMenu();
        expectNoUnexpectedBoxes(QStringLiteral("first start"));
        chooseEraDates();
    }
};

// 帳面入力 from the ledger of 100 現金: each line shows its era date, weekday included, whole beside
// the line's marks and boxes.
TEST_F(EraDates, TheLedgerEntryLinesShowTheirEraDatesWhole) {
    forms::Form* ledgers = openFromMenu(4, 2);
    ASSERT_NE(ledgers, nullptr) << "帳面";
    ASSERT_TRUE(clickListEntry(ledgers, QStringLiteral("100 現金")))
        << "100 現金 in the list of main accounts";
    settle();
    const auto before = shownForms();
    click(byCaption(ledgers, QStringLiteral("入力")));
    forms::Form* entry = waitForNewForm(before, 10000);
    ASSERT_TRUE(entry && entry->name() == QStringLiteral("frm帳面入力")) << "帳面入力";
    settle(200);
    // The empty line starts in the era of the ledger's dates, and its date is typed as its user types
    // it from the year its cursor starts in: year, month and day, which complete the date and show
    // its weekday. 令和8 is 2018 + 8.
    auto* date = dynamic_cast<sorvik::ControlHizuke*>(byName(entry, QStringLiteral("ControlHizuke1")));
    ASSERT_NE(date, nullptr) << "a line with its date";
    EXPECT_EQ(date->cmb元号()->text(), QStringLiteral("令和")) << "the empty line's era";
    for (const QString& part : {QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("15")}) {
        type(part);
        key(Qt::Key_Return);
    }
    settle(200);
    screenshot(QStringLiteral("ledger-entry"), entry);
    expectNoUnexpectedBoxes(QStringLiteral("帳面入力"));
    const QStringList problems = dateRowProblems(*entry) + wholenessProblems(*entry);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(date->Label曜日()->text().isEmpty()) << "the line's date with its weekday";
    EXPECT_EQ(date->MyDate(), QStringLiteral("2026/12/15"));
    EXPECT_TRUE(closeWindow(entry));
    EXPECT_TRUE(closeWindow(ledgers));
}

}  // namespace e2e
