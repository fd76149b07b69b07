/*
 * Works the screen frm資料せん with mouse and keys and checks its progress bar, its grid, its messages
 * and the local copy of the supplier roster. SetUp creates a payables file in which only supplier
 * 7 exists and two slip lines with different sub-accounts; a test then opens the screen, fills in
 * period and account and clicks button 0. The values the bar takes show how far the build came: 1,
 * 2, 3, 0 for a full run, 1, 2, 0 when it stops after the roster copy, and 1, 0 when the copy
 * itself fails.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

#include "client/context/ui/frmCSV.h"
#include "client/engine/EngineFixture.h"
#include "client/payables/frm資料せん.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/MessageBox.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Message boxes recorded, each answered with its default.
class RecordedMessages : public forms::MessageBoxService {
public:
    // Returns at once, so a prompt cannot hold up the test waiting for a click.
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        return request.defaultAnswer();
    }
    QStringList prompts;
};

// Puts the recorder in place for as long as the object lives and gives the former service back at
// the end, so one test's recorder does not stay installed for the next.
struct InstalledMessages {
    InstalledMessages() : boxes(std::make_shared<RecordedMessages>()) {
        previous = forms::setMessageBoxService(boxes);
    }
    ~InstalledMessages() { forms::setMessageBoxService(previous); }
    // Shared with the installed service, so a test reads here what the screen has asked.
    std::shared_ptr<RecordedMessages> boxes;
    std::shared_ptr<forms::MessageBoxService> previous;
};

class StatementScreen : public EngineTest {
public:
    // The application object must exist before any widget, and the base SetUp provides the company
    // that slip() and line() write to.
    void SetUp() override {
        testApp();
        EngineTest::SetUp();
        g会社.日付の書式 = 1;  // western years, as a new company has them
        const QString payablesPath = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, payablesPath);
        jet::Database payables = jet::Database::open(payablesPath);
        payables.execute(
            QStringLiteral("INSERT INTO T_名簿 (順番, 取引先名, 住所1, 住所2, 削除) VALUES (7, '甲商事', "
                           "'東京都千代田区', '一丁目', 2)"));
        g取引先MDBPath = payablesPath;
        // The two lines differ in sub-account and month. The one of May is listed first and finds
        // supplier 7; the one of June has code 8, for which the roster has no row.
        line(slip(3, QDate(2024, 5, 1)), {{QStringLiteral("借方副科目ID"), QStringLiteral("501")},
                                          {QStringLiteral("借方税抜金額"), QStringLiteral("1000")}});
        line(slip(3, QDate(2024, 6, 1)), {{QStringLiteral("借方副科目ID"), QStringLiteral("502")},
                                          {QStringLiteral("借方税抜金額"), QStringLiteral("800")}});
    }
    void TearDown() override {
        // The screen goes before the base takes down the company and connections it works on.
        screen.reset();
        EngineTest::TearDown();
    }
    // Keys and focus need an active window, hence the wait. A failed ASSERT here leaves this
    // helper but does not stop the test that called it.
    void open() {
        screen = std::make_unique<frm資料せん>();
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    // The period of the year; the account typed into its box.
    void conditions(const QString& account) {
        // The dates are set through the control, the account by real keys, so the box goes through
        // its own editing as with a user.
        screen->date(0)->MyDate(QStringLiteral("2024/04/01"));
        screen->date(1)->MyDate(QStringLiteral("2025/03/31"));
        typeInto(screen->field(0), account);
    }
    // A click into the box, its text selected and typed over (deleted for an empty text).
    static void typeInto(lumeno::SuperTB* box, const QString& text) {
        QTest::mouseClick(box->Text1(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(box->Text1(), Qt::Key_A, Qt::ControlModifier);
        // Typing an empty text would press no key and leave the selected old text standing, so
        // Delete is pressed instead.
        if (text.isEmpty()) {
            QTest::keyClick(box->Text1(), Qt::Key_Delete);
        } else {
            QTest::keyClicks(box->Text1(), text);
        }
    }
    // Clicks 実行 and gives the values the bar took during the build.
    std::vector<int> run() {
        // The build runs inside the click, so the list is complete when mouseClick returns. The
        // bar signals only a changed value: setting the value it already has adds no entry. The
        // connection is cut afterwards because it writes to a local list that ends with this call.
        std::vector<int> steps;
        const QMetaObject::Connection watching = QObject::connect(
            screen->progressBar(), &QProgressBar::valueChanged, [&](int v) { steps.push_back(v); });
        QTest::mouseClick(screen->button(0), Qt::LeftButton, {}, QPoint(8, 8));
        QObject::disconnect(watching);
        return steps;
    }
    std::vector<int32_t> localRoster() {
        std::vector<int32_t> numbers;
        for (const Row& row : local(QStringLiteral("SELECT 順番 FROM T_名簿 ORDER BY 順番")))
            numbers.push_back(vb::CLng(row.at(0)));
        return numbers;
    }

    InstalledMessages messages;
    std::unique_ptr<frm資料せん> screen;
};

TEST_F(StatementScreen, RunListsTheLinesWithTheirSupplierAndDataShowsThemAsText) {
    open();
    screen->date(0)->MyDate(QStringLiteral("2024/04/01"));
    screen->date(1)->MyDate(QStringLiteral("2025/03/31"));
    screen->field(0)->Text(QStringLiteral("9002"));
    std::vector<int> steps;
    QObject::connect(screen->progressBar(), &QProgressBar::valueChanged, [&](int v) { steps.push_back(v); });
    QTest::mouseClick(screen->button(0), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << messages.boxes->prompts.join(u'|').toStdString();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 0})) << "the bar follows the build and ends at 0";
    // Row 0 holds the headings, so two lines make three rows.
    ASSERT_EQ(screen->grid()->rows(), 3);
    EXPECT_EQ(screen->grid()->textMatrix(1, 2), QStringLiteral("甲商事"));
    // The two address columns of the roster are joined into one cell without a separator.
    EXPECT_EQ(screen->grid()->textMatrix(1, 6), QStringLiteral("東京都千代田区一丁目"));
    EXPECT_EQ(screen->grid()->textMatrix(2, 2), QString()) << "code 8 names no supplier";
    screenshot::save(*screen, QStringLiteral("statement_listed"));

    // Button 1 opens the viewer with the listed data as plain text. It is a window of its own and
    // is activated before its text is read.
    QTest::mouseClick(screen->button(1), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_NE(screen->viewer(), nullptr);
    QApplication::setActiveWindow(screen->viewer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->viewer()));
    EXPECT_TRUE(screen->viewer()->textBox()->toPlainText().contains(QStringLiteral("甲商事")));
}

TEST_F(StatementScreen, MissingConditionsAreSaidAndTheListStays) {
    open();
    // Nothing has been entered yet, so the click must end in the message and leave the grid with
    // its heading row alone.
    QTest::mouseClick(screen->button(0), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("条件設定に不備があります")});
    EXPECT_EQ(screen->grid()->rows(), 1);
}

// Without a payables file the build ends at its first step, in the words of the connection.
TEST_F(StatementScreen, RunWithoutAPayablesFileSaysSoInTheConnectionsWords) {
    g取引先MDBPath.clear();
    open();
    conditions(QStringLiteral("9002"));
    // The bar goes to 1 and back to 0: 2 would mean that the roster had been copied. The message
    // puts the connection's text first and the calling step behind the bar sign.
    EXPECT_EQ(run(), (std::vector<int>{1, 0}));
    EXPECT_EQ(messages.boxes->prompts,
              QStringList{QStringLiteral("sfGetConnect Pathが空です | sfデータ作成 の呼び出しでエラー")});
    EXPECT_EQ(screen->grid()->rows(), 1);
}

// A period without a line of the account is no failure: the screen says there is no data, in
// the system's words for an empty result, and the list shown stays.
TEST_F(StatementScreen, NoLineInThePeriodSaysThereIsNoDataAndTheListStays) {
    open();
    conditions(QStringLiteral("9002"));
    // The first run fills the grid, so that the second, for July with no slip line, has a list to
    // leave alone. The single prompt expected below also shows that the first run said nothing.
    run();
    ASSERT_EQ(screen->grid()->rows(), 3);
    screen->date(0)->MyDate(QStringLiteral("2024/07/01"));
    screen->date(1)->MyDate(QStringLiteral("2024/07/31"));
    // The roster is copied, which gives 2, but nothing is found to list, so 3 is not reached.
    EXPECT_EQ(run(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("データがありません")});
    EXPECT_EQ(screen->grid()->rows(), 3);
    EXPECT_EQ(screen->grid()->textMatrix(1, 2), QStringLiteral("甲商事"));
}

// A condition left out is said once the roster has been copied; the list shown stays.
// The period shows the years in the company's date format: western (1) or era (2).
TEST_F(StatementScreen, ThePeriodFollowsTheCompanysDateFormat) {
    for (const int16_t format : {int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(format);
        // The format is set before the screen is created and the screen is dropped after each
        // round, so each format is checked on a screen opened under it.
        g会社.日付の書式 = format;
        open();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(screen->date(i)->Reki(), format == 1 ? sorvik::西暦 : sorvik::和暦) << i;
        screen.reset();
    }
}

TEST_F(StatementScreen, AConditionLeftOutIsSaidAfterTheRosterCopyAndTheListStays) {
    const struct {
        const char* name;
        // A function and not a pointer, because each case opens a new screen with boxes of its
        // own.
        std::function<lumeno::SuperTB*(frm資料せん&)> box;  // the box emptied
    } cases[] = {
        {"no account", [](frm資料せん& s) { return s.field(0); }},
        {"no first date", [](frm資料せん& s) { return s.date(0)->年(); }},
        {"no last date", [](frm資料せん& s) { return s.date(1)->年(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        conditions(QStringLiteral("9002"));
        // A full run comes first, so that there are three rows which the failed run must keep.
        run();
        ASSERT_EQ(screen->grid()->rows(), 3);
        // Row 99 is not in the payables file. When only 7 is left afterwards, the copy was made
        // again although the conditions were incomplete.
        gLocalConnection->execute(QStringLiteral("INSERT INTO T_名簿 (順番, 取引先名) VALUES (99, '前回')"));
        typeInto(c.box(*screen), QString());
        messages.boxes->prompts.clear();
        EXPECT_EQ(run(), (std::vector<int>{1, 2, 0}));
        EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("条件設定に不備があります")});
        EXPECT_EQ(localRoster(), std::vector<int32_t>{7}) << "the roster copied afresh";
        EXPECT_EQ(screen->grid()->rows(), 3);
        screen.reset();
    }
}

}  // namespace
