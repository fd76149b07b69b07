/*
 * Drives the postcode search form with real clicks, key presses and clipboard pastes against a
 * small codes database. The fixture builds that database in the company folder and opens it as the
 * shared gCodeConnection. open() shows the form and appends whatever its frm検索終了 signal reports to
 * answers, so a test reads the result there and not from a return value. The searching tests first
 * choose a prefecture, then either walk the city and town lists or use the search text on the
 * second tab.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include "client/context/ui/LocalDatabase.h"
#include "client/payables/frm郵便番号検索.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/TextBox.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A codes database with one prefecture, two towns of one name and a town with a percent sign.
class PostalScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        const QString path = QDir(company.folder()).filePath(orvanta::schema::kCodesFile);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Codes, path);
        jet::Database db = jet::Database::open(path);
        // Emptied first, so that list positions and counts depend on nothing but the rows inserted
        // here; prefecture index 0 is then 東京都.
        db.execute(QStringLiteral("DELETE FROM T_県名"));
        db.execute(QStringLiteral("DELETE FROM T_郵便番号"));
        db.execute(QStringLiteral(
            "INSERT INTO T_県名 (コード, 県名, ふりがな) VALUES (13, '東京都', 'とうきょうと')"));
        // Columns are postcode, city, town, city reading and town reading. The two 本町 differ in
        // postcode and town reading alone.
        const char* places[][5] = {
            {"190-0001", "立川市", "本町", "ﾀﾁｶﾜｼ", "ﾎﾝﾁｮｳ"},
            {"190-0002", "立川市", "本町", "ﾀﾁｶﾜｼ", "ﾎﾝﾏﾁ"},
            {"190-0003", "立川市", "五割%通", "ﾀﾁｶﾜｼ", "ｺﾞﾜﾘ"},
            {"190-0004", "立川市", "五割引通", "ﾀﾁｶﾜｼ", "ｺﾞﾜﾘﾋﾞｷ"},
        };
        for (const auto& p : places)
            db.execute(
                QStringLiteral(
                    "INSERT INTO T_郵便番号 (郵便番号8, 県名, 住所1, 住所2, 住所1カナ, 住所2カナ) VALUES "
                    "('%1', '東京都', '%2', '%3', '%4', '%5')")
                    .arg(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                         QString::fromUtf8(p[3]), QString::fromUtf8(p[4])));
        // An empty string means the connection opened. Any other text is the error, and the fatal
        // assertion keeps the test body from running.
        ASSERT_EQ(sfGetConnect(gCodeConnection, path), QString());
    }
    void TearDown() override {
        // The form goes first, so that nothing in it can run against a closed connection.
        screen.reset();
        gCodeConnection->close();
        gCodeConnection.reset();
    }
    void open() {
        screen = std::make_unique<frm郵便番号検索>();
        // The signal passes both arguments by reference; answers keeps copies, which stay valid
        // after the form has gone.
        screen->frm検索終了.connect(
            [this](int32_t& result, QString& code) { answers << qMakePair(result, code); });
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself. The row must exist and be in view.
    void choose(forms::ListBox* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    LocalDatabase local;
    CurrentCompanyFile company;
    InstalledMessages messages;
    std::unique_ptr<frm郵便番号検索> screen;
    // One pair per signal, oldest first: 1 comes with the chosen postcode, -1 means that none was
    // chosen.
    QList<QPair<int32_t, QString>> answers;
};

TEST_F(PostalScreen, TwoTownsOfOneNameKeepTheirOwnPostcodesAndOKHandsItBack) {
    open();
    screen->prefecture()->setListIndex(0);
    // The four places share one city, which must be listed once.
    ASSERT_EQ(screen->list(0)->listCount(), 1);
    choose(screen->list(0), 0);
    ASSERT_EQ(screen->list(1)->listCount(), 4);
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << "no key error for the repeated name";
    // Towns are listed by reading: ｺﾞﾜﾘ, ｺﾞﾜﾘﾋﾞｷ, ﾎﾝﾁｮｳ, ﾎﾝﾏﾁ. Rows 2 and 3 are therefore the two
    // 本町.
    choose(screen->list(1), 2);
    EXPECT_EQ(screen->postcode()->text(), QStringLiteral("190-0001"));
    choose(screen->list(1), 3);
    EXPECT_EQ(screen->postcode()->text(), QStringLiteral("190-0002"));
    screenshot::save(*screen, QStringLiteral("postal_town_chosen"));
    QTest::mouseClick(screen->command(0), Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].first, 1);
    EXPECT_EQ(answers[0].second, QStringLiteral("190-0002"));
}

TEST_F(PostalScreen, APercentSignIsSearchedForItself) {
    open();
    screen->prefecture()->setListIndex(0);
    screen->tabs()->setCurrentIndex(1);
    screen->searchText()->setFocus();
    // The key press alone starts the search. Read as a wildcard, % would hit all four places;
    // taken literally it is found in 五割%通 alone.
    QTest::keyClick(screen->searchText(), Qt::Key_Percent, Qt::ShiftModifier, 0);
    ASSERT_EQ(screen->list(2)->listCount(), 1);
    EXPECT_EQ(screen->list(2)->itemText(0), QStringLiteral("190-0003  立川市五割%通"));
    screenshot::save(*screen, QStringLiteral("postal_free_search"));
}

// Hits of one address are told apart by the postcode each shows, and each hands back its own.
TEST_F(PostalScreen, SearchHitsShowTheirPostcodes) {
    open();
    screen->prefecture()->setListIndex(0);
    screen->tabs()->setCurrentIndex(1);
    screen->searchText()->setFocus();
    // Key clicks send key codes, and kanji have none, so the text comes through the clipboard.
    QApplication::clipboard()->setText(u"本町"_qs);
    QTest::keyClick(screen->searchText(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(screen->list(2)->listCount(), 2);
    EXPECT_EQ(screen->list(2)->itemText(0), QStringLiteral("190-0001  立川市本町"));
    EXPECT_EQ(screen->list(2)->itemText(1), QStringLiteral("190-0002  立川市本町"));
    choose(screen->list(2), 1);
    EXPECT_EQ(screen->postcode()->text(), QStringLiteral("190-0002"));
    screenshot::save(*screen, QStringLiteral("postal_hits_with_postcodes"));
}

// A NUL pasted into the search text never reaches it: the rest is searched, without a word.
TEST_F(PostalScreen, ANulInTheSearchTextIsRefused) {
    open();
    screen->prefecture()->setListIndex(0);
    screen->tabs()->setCurrentIndex(1);
    screen->searchText()->setFocus();
    // Three characters are pasted and two arrive. The two hits below show that the search ran with
    // 本町, as if the NUL had not been there.
    QApplication::clipboard()->setText(u"本"_qs + QChar(0) + u"町"_qs);
    QTest::keyClick(screen->searchText(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(screen->searchText()->text(), u"本町"_qs);
    EXPECT_TRUE(messages.boxes->prompts.isEmpty());
    EXPECT_EQ(screen->list(2)->listCount(), 2);
}

TEST_F(PostalScreen, OKWithoutAPostcodeAndTheCloseBoxAnswerMinusOne) {
    open();
    QTest::mouseClick(screen->command(0), Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].first, -1);
    // The form object survives its first answer, so it can be shown again; closing the window then
    // adds a second answer.
    screen->showForm();
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->close();
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[1].first, -1);
}

}  // namespace
