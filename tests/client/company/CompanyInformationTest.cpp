/*
 * Drives the company information screen with simulated clicks and keys and compares what it shows,
 * stores and refuses. The fixture prepares a registry row and a company row that differ, open()
 * builds the screen on them, press() clicks a button, and stored() and registry() read the two
 * tables back after a save. Message boxes collect in messages.boxes->prompts in the order they
 * appear. Whatever the screen reads while loading has to be set before open(), and a good save
 * closes the screen, so it must be opened again for further steps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/company/frm会社情報.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Registry row 3 starts with the name 旧名 and period 1, the company row with 東西商事 and period 5.
// Because the two disagree, a test can tell a save that reached the registry from one that did
// not.
class CompanyInformation : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        // The count is a global and outlives a test: SlipsLockThePeriodAndTheKinds leaves it at 1,
        // which would disable the dates and options of the next test.
        g仕訳伝票数 = 0;
        gDataBase.DataBaseNo = 3;
        gLocalConnection->execute(QStringLiteral(
            "INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, 会社名, 決算期) VALUES (3, '旧名', 1)"));
        file.execute(QStringLiteral(
            "INSERT INTO T_社員 (ID, 順番, 氏名, 権限管理, 削除) VALUES (1, 1, '山田', 1, 2)"));
        file.execute(
            QStringLiteral("UPDATE T_会社情報 SET 会社名 = '東西商事', 会計期間開始日 = #2025/04/01#, "
                           "会計期間終了日 = #2026/03/31#, 決算期 = 5, 日付の書式 = 1, 業者区分 = 1, "
                           "中間決算 = 1, 事業区分 = 2"));
    }
    void TearDown() override { screen.reset(); }

    // Assigning a new form destroys the one before it, so a test may call this repeatedly. The
    // window is made active because the focus tests need an active window. An ASSERT in a helper
    // leaves only the helper, not the test that called it.
    void open() {
        screen = std::make_unique<frm会社情報>();
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }
    void press(int index) { QTest::mouseClick(screen->button(index), Qt::LeftButton); }
    vb::Variant stored(const QString& column) {
        return file.scalar(QStringLiteral("SELECT %1 FROM T_会社情報").arg(column));
    }

    // Members are destroyed in reverse order, so the screen stays below the registry, the file and
    // the message boxes it works with.
    LocalDatabase local;
    CurrentCompanyFile file;
    InstalledMessages messages;
    std::unique_ptr<frm会社情報> screen;
};

vb::Variant registry(const QString& column) {
    return gLocalConnection
        ->execute(QStringLiteral("SELECT %1 FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = 3").arg(column))
        ->value(0);
}

TEST_F(CompanyInformation, TheRowIsShownAndSavedAndMirroredIntoTheRegistry) {
    open();
    EXPECT_EQ(screen->box(0)->Text(), QStringLiteral("東西商事"));
    EXPECT_EQ(screen->date(0)->MyDate(), QStringLiteral("2025/04/01"));
    EXPECT_EQ(screen->approver(0)->count(), 1);
    EXPECT_FALSE(screen->slipMessage()->isVisible());
    screenshot::save(*screen, QStringLiteral("company_information_opened"));
    // An apostrophe would end a SQL text literal early, so this name reaches both tables whole
    // only if the save quotes or binds it.
    screen->box(0)->Text(QStringLiteral("東西'商事"));
    screen->box(6)->Text(QStringLiteral("6"));
    press(0);
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << messages.boxes->prompts.join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("会社名"))), QStringLiteral("東西'商事"));
    EXPECT_EQ(vb::CStr(registry(QStringLiteral("会社名"))), QStringLiteral("東西'商事"));
    EXPECT_EQ(vb::CLng(registry(QStringLiteral("決算期"))), 6);
    EXPECT_FALSE(screen->isLoaded()) << "a good save closes the screen";
}

TEST_F(CompanyInformation, TheStartDateProposesTheEndOfTheFiscalYear) {
    open();
    // The proposed end is the start plus one year less one day, which for a January start stays in
    // the same calendar year.
    const std::pair<const char*, const char*> cases[] = {{"2024/04/01", "2025/03/31"},
                                                         {"2024/01/01", "2024/12/31"}};
    for (const auto& [start, end] : cases) {
        screen->date(0)->MyDate(QString::fromLatin1(start));
        EXPECT_EQ(screen->date(1)->MyDate(), QString::fromLatin1(end)) << start;
    }
}

TEST_F(CompanyInformation, ChecksComeInTheirOrderAndNothingIsStored) {
    open();
    screen->box(0)->Text(QString());
    screen->date(0)->MyDate(QString());
    screen->box(6)->Text(QString());
    press(0);
    EXPECT_EQ(messages.boxes->prompts.value(0), QStringLiteral("会社名が空白です"));
    screen->box(0)->Text(QStringLiteral("南北物産"));
    press(0);
    EXPECT_EQ(messages.boxes->prompts.value(1),
              QStringLiteral(
                  "会計期間が空白でしたので、今月が入りました。正しい日付を入れなおし、保存して下さい。"));
    // The date check repairs what it complains about by filling in the first of the current month.
    // That is why the next press gets past it without a new date and meets the 決算期 check.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(screen->date(0)->MyDate(),
              QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy/MM/dd")));
    press(0);
    EXPECT_EQ(messages.boxes->prompts.value(2), QStringLiteral("決算期が空白です"));
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("会社名"))), QStringLiteral("東西商事"));
    EXPECT_TRUE(screen->isLoaded());
}

// What the wizard refuses as a 決算期, a period that does not run forward and one longer than a year
// are refused with a message before anything is written.
TEST_F(CompanyInformation, APeriodNotRunningForwardAndA決算期OutOfRangeAreRefused) {
    const QString endBeforeStart =
        QStringLiteral("会計期間終了日は会計期間開始日より後の日付を入力して下さい");
    const QString periodRange = QStringLiteral("決算期は1から9999までの数字で入力して下さい");
    const QString overAYear = QStringLiteral("会計期間は1年以内で入力して下さい");
    // Each message refers to one of the strings above, which outlive the array. The rows sit at
    // the edges: a period ending on its first day does not run forward, 0 and 10000 lie just
    // outside 1 to 9999, and a year from 2024/07/01 ends on 2025/06/30, so 2025/07/01 is one day
    // too many. The year from 2023/03/01 ends on the leap day 2024/02/29, so 2024/03/01 is too
    // late.
    const struct {
        const char* start;
        const char* end;
        const char* 決算期;
        const QString& message;
    } cases[] = {
        {"2024/07/01", "2023/06/30", "5", endBeforeStart}, {"2024/07/01", "2024/07/01", "5", endBeforeStart},
        {"2024/07/01", "2025/06/30", "0", periodRange},    {"2024/07/01", "2025/06/30", "10000", periodRange},
        {"2024/07/01", "2025/07/01", "5", overAYear},      {"2023/03/01", "2024/03/01", "5", overAYear},
    };
    for (const auto& c : cases) {
        open();
        screen->date(0)->MyDate(QString::fromLatin1(c.start));
        // The end has to be set after the start, because a new start date overwrites it with its
        // own proposal.
        screen->date(1)->MyDate(QString::fromLatin1(c.end));
        screen->box(6)->Text(QString::fromLatin1(c.決算期));
        messages.boxes->prompts.clear();
        press(0);
        EXPECT_EQ(messages.boxes->prompts.value(0), c.message) << c.end << " " << c.決算期;
        EXPECT_TRUE(screen->isLoaded());
        EXPECT_EQ(
            vb::CStr(vb::Format(stored(QStringLiteral("会計期間終了日")), QStringLiteral("yyyy/mm/dd"))),
            QStringLiteral("2026/03/31"));
        EXPECT_EQ(vb::CLng(stored(QStringLiteral("決算期"))), 5);
        EXPECT_EQ(vb::CLng(registry(QStringLiteral("決算期"))), 1) << "the registry row is not touched";
        screen.reset();
    }
}

// A payables password can only be checked against a payables file: without one the box says so.
TEST_F(CompanyInformation, APayablesPasswordWithoutAPayablesFileSaysThatNoneIsSet) {
    open();
    // Box 10 holds the path of the payables file and box 12 its password. An empty path gives the
    // message that none is set; a path to a file that does not exist gives the mismatch message.
    screen->box(10)->Text(QString());
    screen->box(12)->Text(QStringLiteral("secret"));
    press(0);
    EXPECT_EQ(
        messages.boxes->prompts.value(0),
        QStringLiteral(
            "支払業務データファイルが設定されていません。会社情報フォームの取引先MDBPathを設定して下さい。"));
    EXPECT_TRUE(screen->isLoaded());
    screen->box(10)->Text(QStringLiteral("/nonexistent/取引先.mdb"));
    press(0);
    EXPECT_EQ(messages.boxes->prompts.value(1),
              QStringLiteral("取引先データファイルのパスワードと一致しません"));
}

TEST_F(CompanyInformation, InterimSettlementCannotBeDroppedWhileInterimSlipsExist) {
    // The slip goes into the table while the test leaves g仕訳伝票数 at 0. The option can still be
    // changed on the screen, and the refusal comes at the save.
    file.execute(QStringLiteral("INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ) VALUES (3, 4)"));
    open();
    screen->option(5)->Value(2);
    press(0);
    EXPECT_EQ(messages.boxes->prompts.value(0), QStringLiteral("中間決算仕訳が登録されています"));
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("中間決算"))), 1);
}

TEST_F(CompanyInformation, SlipsLockThePeriodAndTheKinds) {
    g仕訳伝票数 = 1;
    open();
    EXPECT_FALSE(screen->date(0)->isEnabled());
    EXPECT_FALSE(screen->date(1)->isEnabled());
    for (int i : {1, 2, 3}) EXPECT_FALSE(screen->option(i)->isEnabled()) << i;
    EXPECT_TRUE(screen->option(5)->isEnabled());
    EXPECT_TRUE(screen->slipMessage()->isVisible());
    screenshot::save(*screen, QStringLiteral("company_information_slip_lock"));
}

TEST_F(CompanyInformation, TheBusinessCategoryReachesTheAccountsOnlyWhenItChanged) {
    // The accounts get 3 while the company row has 2. A save that copied the unchanged 2 to all
    // accounts would bring the maximum down to 2.
    file.execute(QStringLiteral("UPDATE T_主科目 SET 事業区分 = 3"));
    open();
    press(0);
    EXPECT_EQ(vb::CLng(file.scalar(QStringLiteral("SELECT Max(事業区分) FROM T_主科目"))), 3)
        << "the accounts keep their own categories";
    // The save above closed the screen. The category now goes from 2 to 5, and a minimum of 5
    // shows that no account was left at 3.
    open();
    screen->setTax(frm会社情報::事業区分, 5);
    press(0);
    EXPECT_EQ(vb::CLng(stored(QStringLiteral("事業区分"))), 5);
    EXPECT_EQ(vb::CLng(file.scalar(QStringLiteral("SELECT Min(事業区分) FROM T_主科目"))), 5);
}

// Whether the focus is on the control or inside it (the boxes focus their inner text box).
bool hasFocus(QWidget* control) {
    // focusWidget() is null when the application has no focus. The equality test is needed because
    // isAncestorOf does not count a widget as its own ancestor.
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

// The group gets the focus as the operator gives it: a click on its chosen option, which changes
// nothing.
void clickChosenOption(ravisco::ControlSPOption* group) {
    // Value counts the options from 1 and Label1 from 0, so value 2 is Label1(1). The group must
    // already have a choice, since value 0 would ask for Label1(-1).
    QTest::mouseClick(group->Label1(group->Value() - 1), Qt::LeftButton);
    QApplication::processEvents();
}

TEST_F(CompanyInformation, UpAndDownLeaveAnOptionGroupByTheFocusOrder) {
    open();
    // The targets are pointers into the screen just opened, so the table is built after open().
    // Groups 5 and 6 share both neighbours, button 3 on Down and group 3 on Up, while Down from
    // group 3 goes to 5.
    const struct {
        int group;
        Qt::Key key;
        QWidget* target;
        const char* what;
    } cases[] = {
        {0, Qt::Key_Down, screen->date(0), "日付の書式 → 会計期間開始日"},
        {0, Qt::Key_Up, screen->box(5), "日付の書式 → 住所2"},
        {1, Qt::Key_Down, screen->option(2), "業種区分 → 事業者区分"},
        {1, Qt::Key_Up, screen->box(9), "業種区分 → FAX番号"},
        {2, Qt::Key_Down, screen->option(3), "事業者区分 → 部門設定"},
        {2, Qt::Key_Up, screen->option(1), "事業者区分 → 業種区分"},
        {3, Qt::Key_Down, screen->option(5), "部門設定 → 中間決算 (the first of the two 181s)"},
        {3, Qt::Key_Up, screen->option(2), "部門設定 → 事業者区分"},
        {5, Qt::Key_Down, screen->button(3), "中間決算 → 消費税"},
        {5, Qt::Key_Up, screen->option(3), "中間決算 → 部門設定"},
        {6, Qt::Key_Down, screen->button(3), "通貨 → 消費税"},
        {6, Qt::Key_Up, screen->option(3), "通貨 → 部門設定"},
    };
    for (const auto& c : cases) {
        ravisco::ControlSPOption* group = screen->option(c.group);
        clickChosenOption(group);
        ASSERT_TRUE(hasFocus(group)) << c.what;
        const int16_t chosen = group->Value();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        QApplication::processEvents();
        EXPECT_TRUE(hasFocus(c.target)) << c.what;
        EXPECT_EQ(group->Value(), chosen) << c.what << ": Up and Down never move the choice";
    }
}

// The operator's path: 非製造業 clicked, Down to the next group, Enter there. Enter moves the choice
// of the group it is pressed in, so it must reach 事業者区分 and leave 業種区分 as clicked.
TEST_F(CompanyInformation, EnterAfterDownActsOnTheNextGroup) {
    open();
    ravisco::ControlSPOption* industry = screen->option(1);
    ravisco::ControlSPOption* taxPayer = screen->option(2);
    QTest::mouseClick(industry->Label1(1), Qt::LeftButton);
    ASSERT_EQ(industry->Value(), 2) << "非製造業";
    ASSERT_TRUE(hasFocus(industry));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_TRUE(hasFocus(taxPayer));
    // Enter goes to whatever has the focus and not to taxPayer by name. Had Down left the focus
    // behind, 業種区分 would take the key and its value would move.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(industry->Value(), 2) << "業種区分 keeps 非製造業";
    EXPECT_EQ(taxPayer->Value(), 2) << "Enter chose 免税事業者";
    EXPECT_TRUE(hasFocus(taxPayer));
    screenshot::save(*screen, QStringLiteral("company_information_after_down_enter"));
}

TEST_F(CompanyInformation, TaxSettingsAreRefusedForATaxExemptCompany) {
    open();
    int requests = 0;
    // Counting the signal shows whether the request got through: it must stay at 0 while the group
    // has value 2 and reach 1 after value 1.
    screen->消費税基本登録要求.connect([&] { ++requests; });
    screen->option(2)->Value(2);
    press(3);
    EXPECT_EQ(messages.boxes->prompts.value(0), QStringLiteral("免税業者の場合は、設定できません"));
    EXPECT_EQ(requests, 0);
    screen->option(2)->Value(1);
    press(3);
    EXPECT_EQ(requests, 1);
}

}  // namespace

namespace {

// A box takes no more characters than its column holds: what is typed past that stops at the box,
// and the save meets no value its column would refuse.
TEST_F(CompanyInformation, ABoxTakesNoMoreThanItsColumnHolds) {
    open();
    const struct {
        int box;
        char typed;
        int size;
        const char* column;
    } cases[] = {{2, 'x', 50, "都道府県"},
                 {6, '1', 2, "決算期"},
                 {8, '0', 30, "電話番号"},
                 {9, '0', 30, "ＦＡＸ番号"},
                 {3, 'x', 255, "市区町村"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        lumeno::SuperTB* box = screen->box(c.box);
        box->Text1()->setFocus();
        // Selecting the loaded text makes the first key replace it, so the limit is measured from
        // an empty box. Five keys too many are typed: 55 for 都道府県, of which 50 stay.
        box->Text1()->selectAll();
        QTest::keyClicks(box->Text1(), QString(c.size + 5, QLatin1Char(c.typed)));
        QApplication::processEvents();
        EXPECT_EQ(box->Text().size(), c.size);
    }
    screen->box(6)->Text(QStringLiteral("11"));
    press(0);
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << messages.boxes->prompts.join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("電話番号"))).size(), 30);
    EXPECT_EQ(vb::CStr(stored(QStringLiteral("都道府県"))).size(), 50);
}

}  // namespace
