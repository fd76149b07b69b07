/*
 * Checks the consumption-tax settings form: the settings it shows and hands back, the layout of
 * its option groups, and the rate history it edits in a grid. Settings come from CompanyDouble and
 * return to it when button 0 is pressed, while the history is read from T_税率 and written by its
 * own save button or sfSave税率表. Tests prepare the company's settings and tables first and then
 * call open(), because the form is not created in SetUp. Bad history values are refused in two
 * places, at the cell while typing and again at the save.
 */
#include <QApplication>
#include <QTest>

#include "AccountFixture.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "client/accounts/frm消費税基本登録.h"
#include "client/accounts/frm税区分.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ui/LocalDatabase.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

class Prompts : public forms::MessageBoxService {
public:
    // Records the prompt and answers with its default, so a refusal neither blocks the test nor
    // needs a click.
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        return request.defaultAnswer();
    }
    QStringList prompts;
};

// Plays the company's side of the interface, holding the settings in memory so a test can set them
// before opening the form and inspect them afterwards.
class CompanyDouble : public I消費税設定元 {
public:
    消費税設定 get消費税設定() const override { return settings; }
    void set消費税設定(const 消費税設定& s) override {
        settings = s;
        ++handedBack;
    }
    // The values are positional and follow the member order of 消費税設定; the 3 is what option(5)
    // shows and the 10 is what the rate box shows.
    消費税設定 settings{1, 1, 5, 2, 2, 3, 1, 10};
    // Tells settings handed back unchanged from settings not handed back at all.
    int handedBack = 0;
};

class TaxSettings : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        previous = forms::setMessageBoxService(messages);
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
    }
    void TearDown() override {
        // The screen may be null here, since not every test opens one and HistoryRefusals calls
        // this itself.
        if (screen && screen->isLoaded()) screen->unload();
        screen.reset();
        forms::setMessageBoxService(previous);
    }
    void open() {
        screen = std::make_unique<frm消費税基本登録>(company);
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        QApplication::processEvents();
    }
    // Asked of the grid on each call, so a recordset the grid has been given since the last call
    // is the one used.
    std::shared_ptr<ado::Recordset> history() { return screen->grid()->dataSource(); }
    void press(garvent::ControlCmdButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    int32_t count(const QString& sql) { return vb::CLng(file.scalar(sql)); }

    LocalDatabase local;
    AccountCompany file;
    CompanyDouble company;
    std::shared_ptr<Prompts> messages = std::make_shared<Prompts>();
    std::shared_ptr<forms::MessageBoxService> previous;
    std::unique_ptr<frm消費税基本登録> screen;
};

TEST(TaxRate, TheRateHandedBack) {
    // Halves go to the even neighbour: 8.5 becomes 8 while 9.5 becomes 10. Text that is no number
    // gives 0.
    const std::pair<QString, int> cases[] = {
        {u"8"_qs, 8}, {u"6.3"_qs, 6}, {u"8.5"_qs, 8}, {u"9.5"_qs, 10}, {u"abc"_qs, 0}};
    for (const auto& [text, rate] : cases)
        EXPECT_EQ(frm消費税基本登録::rateOf(text), rate) << text.toStdString();
}

TEST_F(TaxSettings, ShowsAndHandsBackTheSettingsKeepingAnUnsettledBusinessKind) {
    // Set before open(), and expected back as 1 although the user chose nothing for it.
    company.settings.事業区分 = 1;
    open();
    EXPECT_EQ(screen->option(5)->Value(), 3);
    EXPECT_EQ(screen->rateBox()->Text(), u"10"_qs);
    // Leaves the window a moment to paint before the picture is taken.
    QTest::qWait(50);
    screenshot::save(*screen, QStringLiteral("tax_settings"));
    // Entered as 8.5 and handed back as 8, the same rounding as rateOf.
    screen->rateBox()->Text(u"8.5"_qs);
    press(screen->button(0));
    EXPECT_EQ(company.handedBack, 1);
    EXPECT_EQ(company.settings.事業区分, 1);
    EXPECT_EQ(company.settings.消費税率, 8);
    EXPECT_EQ(company.settings.税処理, 3);
    EXPECT_FALSE(screen->isLoaded());
}

// Every option of every group, the second row of 主たる業務 too, stands inside its frame, clear of
// its bottom line.
TEST_F(TaxSettings, EveryOptionStandsInsideItsFrame) {
    open();
    screenshot::save(*screen, QStringLiteral("tax_settings_groups"));
    for (int i = 0; i < 7; ++i) {
        ravisco::ControlSPOption* group = screen->option(i);
        for (int n = 0; n < 6; ++n) {
            QWidget* option = group->Label2(n);
            // Groups showing fewer than six options have hidden labels, which are skipped.
            if (!option->isVisible()) continue;
            // The last four pixels are kept for the frame's bottom line: in a group 40 high, an
            // option may reach down to 35 at most. Labels count from 0 but captions from 1, hence
            // n + 1 in the message.
            EXPECT_LT(option->geometry().bottom(), group->height() - 4)
                << group->Caption().toStdString() << " " << group->OPCaption(n + 1).toStdString();
        }
    }
}

TEST_F(TaxSettings, HistoryRefusals) {
    struct Case {
        const char* label;
        QString field;
        vb::Variant value;
        QString message;
    };
    // A missing date and a negative rate have messages of their own, while an empty rate gets the
    // general one.
    const Case cases[] = {
        {"no date", u"日付"_qs, vb::Variant::null(), u"日付がエラーです"_qs},
        {"negative rate", u"旧税率"_qs, vb::Variant(-1), u"税率がエラーです"_qs},
        {"empty rate", u"新税率"_qs, vb::Variant::null(), u"保存できません"_qs},
    };
    // Leaves a single known row, so moveFirst lands on ID 1 and the later query can look for its
    // rate of 5.
    file.execute(u"DELETE FROM T_税率"_qs);
    file.execute(
        u"INSERT INTO T_税率 (ID, 日付, 新税率, 旧税率, グループ) VALUES (1, #1997/04/01#, 5, 3, 1)"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        open();
        ASSERT_TRUE(history());
        history()->moveFirst();
        // Writes straight to the recordset, past the cell editor and its checks, so the bad value
        // reaches the check made by the save.
        history()->setValue(c.field, c.value);
        history()->update();
        EXPECT_EQ(screen->sfSave税率表(), c.message);
        EXPECT_EQ(count(u"SELECT 新税率 FROM T_税率 WHERE ID = 1"_qs), 5);
        // Closes the form so the next case starts from freshly read rows. This also puts the
        // former message service back, so the recorder has to be installed again; the fixture's
        // own TearDown then finds no screen and restores the service once more.
        TearDown();
        previous = forms::setMessageBoxService(messages);
    }
}

// A cell of the history given text its field cannot take is refused at the cell, with the field's
// own message, and keeps its value; a text it can take is written.
TEST_F(TaxSettings, ACellTypedWithWhatItsFieldCannotTakeIsRefusedWithItsMessage) {
    file.execute(u"DELETE FROM T_税率"_qs);
    file.execute(
        u"INSERT INTO T_税率 (ID, 日付, 新税率, 旧税率, グループ) VALUES (1, #1997/04/01#, 5, 3, 1)"_qs);
    open();
    ASSERT_TRUE(history());
    // The cases share one row and run in order. The refused ones come first and find the stored
    // values untouched; the last two are accepted and change them. 99999999999 is made of digits
    // only but lies beyond the 32-bit limit of 2147483647.
    const struct {
        int column;
        QString typed;
        QString message;
        QString field;
        QString stored;
    } cases[] = {
        {1, u"abc"_qs, u"日付がエラーです"_qs, u"日付"_qs, u"1997/04/01"_qs},
        {2, u"abc"_qs, u"税率がエラーです"_qs, u"新税率"_qs, u"5"_qs},
        {3, u"99999999999"_qs, u"税率がエラーです"_qs, u"旧税率"_qs, u"3"_qs},
        {4, u"x1"_qs, u"グループがエラーです"_qs, u"グループ"_qs, u"1"_qs},
        {2, u"8"_qs, QString(), u"新税率"_qs, u"8"_qs},
        {1, u"2030/04/01"_qs, QString(), u"日付"_qs, u"2030/04/01"_qs},
    };
    forms::DataGrid* grid = screen->grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages->prompts.clear();
        // visualRect answers in viewport coordinates, so the click is sent to the viewport and not
        // to the grid.
        const QRect cell = grid->visualRect(grid->model()->index(0, c.column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The first key opens the cell's editor, which takes the rest.
        QTest::keyClicks(grid, c.typed.left(1));
        // For a one-character text such as 8 nothing is left to type here, and Return alone
        // finishes the edit.
        QTest::keyClicks(QApplication::focusWidget(), c.typed.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // An empty message in the case means that no prompt may appear.
        EXPECT_EQ(messages->prompts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        history()->moveFirst();
        EXPECT_EQ(vb::CStr(history()->value(c.field)), c.stored);
    }
}

TEST_F(TaxSettings, SavingTwiceKeepsOneRowEachAndTwoRowsOfOneGroupAndDateAreRefused) {
    open();
    const auto rows = history();
    ASSERT_TRUE(rows);
    // The count is taken before the new row, so the test does not depend on how many rates the
    // company file starts with.
    const int32_t before = count(u"SELECT Count(*) FROM T_税率"_qs);
    rows->addNew();
    rows->setValue(u"日付"_qs, vb::Variant::date(QDate(2030, 4, 1)));
    rows->setValue(u"新税率"_qs, 12);
    rows->setValue(u"旧税率"_qs, 10);
    rows->setValue(u"グループ"_qs, 1);
    rows->update();
    press(screen->saveRatesButton());
    EXPECT_EQ(messages->prompts, QStringList());
    press(screen->saveRatesButton());
    // Two saves have run by now, yet only one row was added: the second save recognised the row as
    // already stored.
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_税率"_qs), before + 1);
    const int32_t id = count(u"SELECT ID FROM T_税率 WHERE 新税率 = 12"_qs);
    press(screen->saveRatesButton());
    // The ID also survives a third save, so saving does not renumber a stored row.
    EXPECT_EQ(count(u"SELECT ID FROM T_税率 WHERE 新税率 = 12"_qs), id);
    // Same date and group as the saved row but a rate of 13 instead of 12, which shows that group
    // and date alone decide what counts as a duplicate.
    history()->addNew();
    history()->setValue(u"日付"_qs, vb::Variant::date(QDate(2030, 4, 1)));
    history()->setValue(u"新税率"_qs, 13);
    history()->setValue(u"旧税率"_qs, 10);
    history()->setValue(u"グループ"_qs, 1);
    history()->update();
    EXPECT_EQ(screen->sfSave税率表(), u"同じグループに同じ日付の税率が2行あります"_qs);
}

TEST_F(TaxSettings, ClosesWithTheCompanyScreen) {
    open();
    // Button 2 opens the category screen, which is still loaded when the company's screen closes.
    press(screen->button(2));
    ASSERT_NE(screen->categories(), nullptr);
    EXPECT_TRUE(screen->categories()->isLoaded());
    screen->companyClosed();
    EXPECT_FALSE(screen->isLoaded());
    // Closing this way drops the form without handing the settings back, unlike button 0.
    EXPECT_EQ(company.handedBack, 0);
}

}  // namespace
