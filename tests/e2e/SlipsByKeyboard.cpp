#include <sqlite3.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "E2E.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmMain.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"

// Slips typed from the keyboard alone, found in the company file with their taxes, and the books made
// from them: the journal printed to a PDF, the trial balance and a ledger shown.
namespace e2e {

namespace {

// One slip as its user types it in the line: what goes into each field the Enter key walks to.
struct Slip {
    int key;  // F1 振替伝票, F2 入金伝票, F3 出金伝票
    const char16_t* window;
    const char16_t* firstField;  // the line's first field the Enter walk reaches
    QStringList typed;           // the line's fields in the order of the walk
    // What the file holds of the line: accounts by their IDs, the taxes of the sides.
    int debitAccount, creditAccount;
    int debitTax, creditTax;
};

const std::vector<Slip>& slips() {
    // The fresh company's chart: 100 現金 (ID 1), 121 普通預金 (4), 500 売上高 (67), 613 消耗品費 (87);
    // amounts include the tax (税込自動, 10 %, 切り捨て).
    static const std::vector<Slip> list = {
        {1, u"振替伝票", u"SuperTB1(1)", {"121", "110000", "500", "110000", "", "売上"}, 4, 67, 0, 10000},
        {2, u"入金伝票", u"SuperTB1(6)", {"500", "55000", "", "売上入金"}, 1, 67, 0, 5000},
        {3, u"出金伝票", u"SuperTB1(1)", {"613", "3300", "", "文具"}, 87, 1, 300, 0},
    };
    return list;
}

// The controls a widget lies in, innermost first: "日<ControlHizuke1", "SuperTB1(1)<DataRepeater1".
QString placeOf(QWidget* widget) {
    QStringList names;
    for (QWidget* w = widget; w && !qobject_cast<forms::Form*>(w); w = w->parentWidget())
        if (forms::Control* c = forms::controlOf(w); c && !c->name().isEmpty())
            names << c->name() + (c->index() >= 0 ? QStringLiteral("(%1)").arg(c->index()) : QString());
    return names.join(u'<');
}

// Every text a window shows: its labels, boxes and the cells of its lists and grids.
QString textsOf(const QWidget* window) {
    QStringList texts;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) texts << edit->text();
        if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
            QAbstractItemModel* model = view->model();
            while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) texts << model->index(r, c).data().toString();
        }
    }
    return texts.join(u'|');
}

// The lines of the company file by slip type: accounts and taxes, read beside the running program.
struct StoredLine {
    int type, debitAccount, creditAccount, debitTax, creditTax;
    QString date;
};

std::vector<StoredLine> storedLines(const QString& file) {
    std::vector<StoredLine> lines;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return lines;
    }
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "SELECT 伝票タイプ, 借方主科目ID, 貸方主科目ID, 借方税金額, 貸方税金額, 日付 FROM T_仕訳伝票明細 "
        "WHERE 借方主科目ID <> 0 OR 貸方主科目ID <> 0 ORDER BY ID, 順番";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            lines.push_back(
                {sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                 sqlite3_column_int(statement, 2), sqlite3_column_int(statement, 3),
                 sqlite3_column_int(statement, 4),
                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 5)))});
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return lines;
}

}  // namespace

class SlipsByKeyboard : public Session {
protected:
    // Alt+3 and the slip's key, F4 for a new slip, the day, Enter through the header into the line, the
    // line's fields, F6 to save; then F12 closes the window.
    void enter(const Slip& slip) {
        SCOPED_TRACE(QString::fromUtf16(slip.window).toStdString());
        forms::Form* window = openFromMenu(3, slip.key);
        ASSERT_NE(window, nullptr) << "the slip window";
        key(Qt::Key_F4);
        EXPECT_EQ(valueOf(byName(window, QStringLiteral("sbStatus"))).toStdString(), "新規レコードの追加中");
        ASSERT_TRUE(placeOf(focus()).contains(QStringLiteral("ControlHizuke1")))
            << "a new slip starts at its date";
        type(QStringLiteral("15"));
        for (int field = 0; field < 4; ++field) key(Qt::Key_Return);
        const QString first = QString::fromUtf16(slip.firstField);
        const bool inLine = placeOf(focus()).startsWith(first + QStringLiteral("<"));
        EXPECT_TRUE(inLine) << "Enter walks from the header into the line's " << first.toStdString()
                            << ", not " << placeOf(focus()).toStdString();
        if (!inLine) {
            const int open = first.indexOf(u'(');
            click(byName(window, first.left(open), first.mid(open + 1, first.size() - open - 2).toInt()));
        }
        for (const QString& text : slip.typed) {
            type(text);
            key(Qt::Key_Return);
        }
        key(Qt::Key_F6);
        EXPECT_EQ(valueOf(byName(window, QStringLiteral("sbStatus"))).toStdString(), "編集中ではない")
            << "saved";
        screenshot(QStringLiteral("saved-") + QString::fromUtf16(slip.window));
        expectNoUnexpectedBoxes(QStringLiteral("entering ") + QString::fromUtf16(slip.window));
        EXPECT_TRUE(closeWindow(window));
    }

    QString companyFile() const {
        const QStringList files =
            QDir(homeFolder() + QStringLiteral("/mdb")).entryList({QStringLiteral("*.mdb")});
        return files.isEmpty() ? QString() : homeFolder() + QStringLiteral("/mdb/") + files.first();
    }
};

TEST_F(SlipsByKeyboard, ThreeSlipsFromTheKeyboardAreFiledWithTheirTaxesAndMakeTheBooks) {
    firstStartToMainMenu();
    for (const Slip& slip : slips()) enter(slip);

    const std::vector<StoredLine> lines = storedLines(companyFile());
    const QString day = company.periodStart.addDays(14).toString(QStringLiteral("yyyy-MM-dd"));
    ASSERT_EQ(lines.size(), slips().size()) << "one line a slip in " << companyFile().toStdString();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Slip& slip = slips()[i];
        SCOPED_TRACE(QString::fromUtf16(slip.window).toStdString());
        EXPECT_EQ(lines[i].type, slip.key == 1 ? 3 : slip.key - 1);
        EXPECT_EQ(lines[i].debitAccount, slip.debitAccount);
        EXPECT_EQ(lines[i].creditAccount, slip.creditAccount);
        EXPECT_EQ(lines[i].debitTax, slip.debitTax);
        EXPECT_EQ(lines[i].creditTax, slip.creditTax);
        EXPECT_TRUE(lines[i].date.startsWith(day)) << lines[i].date.toStdString();
    }

    // The books are read with the frame maximised, as their user reads them.
    frame().showMaximized();
    settle(300);

    // The trial balance of the period, by its 表示 (F1).
    forms::Form* trialBalance = openFromMenu(4, 4);
    ASSERT_NE(trialBalance, nullptr);
    const auto beforeBalance = shownForms();
    key(Qt::Key_F1);
    forms::Form* balance = waitForNewForm(beforeBalance, 10000);
    EXPECT_NE(balance, nullptr) << "the trial balance";
    if (balance) {
        screenshot(QStringLiteral("trial-balance"), balance);
        const QString sheet = textsOf(balance);
        for (const char16_t* expected : {u"現金", u"普通預金", u"51,700", u"110,000", u"147,000"})
            EXPECT_TRUE(sheet.contains(QString::fromUtf16(expected)))
                << "the balance sheet shows " << QString::fromUtf16(expected).toStdString();
        QTabBar* tabs = balance->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        settle(200);
        screenshot(QStringLiteral("trial-balance-income"), balance);
        const QString income = textsOf(balance);
        for (const char16_t* expected : {u"売上高", u"消耗品費", u"150,000", u"3,000"})
            EXPECT_TRUE(income.contains(QString::fromUtf16(expected)))
                << "the income statement shows " << QString::fromUtf16(expected).toStdString();
        closeWindow(balance);
    }
    closeWindow(trialBalance);
    expectNoUnexpectedBoxes(QStringLiteral("the trial balance"));

    // The ledger of the first account, 現金, with the receipt and the payment.
    forms::Form* ledgers = openFromMenu(4, 2);
    ASSERT_NE(ledgers, nullptr);
    // The account is chosen in the list of main accounts.
    ASSERT_TRUE(clickListEntry(ledgers, QStringLiteral("100 現金")));
    settle();
    const auto beforeLedger = shownForms();
    click(byCaption(ledgers, QStringLiteral("帳面")));
    forms::Form* ledger = waitForNewForm(beforeLedger, 10000);
    EXPECT_NE(ledger, nullptr) << "the ledger";
    if (ledger) {
        screenshot(QStringLiteral("ledger"), ledger);
        const QString shown = textsOf(ledger);
        // Its lines are drawn by the repeater; the account and period are in its heading.
        for (const char16_t* expected : {u"100 現金"})
            EXPECT_TRUE(shown.contains(QString::fromUtf16(expected)))
                << "the ledger shows " << QString::fromUtf16(expected).toStdString();
        closeWindow(ledger);
    }
    closeWindow(ledgers);
    expectNoUnexpectedBoxes(QStringLiteral("the ledger"));

    // The journal of the month, previewed and printed on its stock printer "PDF" into a file.
    forms::Form* journal = openFromMenu(4, 1);
    ASSERT_NE(journal, nullptr);
    click(byCaption(journal, QStringLiteral("プレビュー")));
    settle(500);
    QToolButton* print = nullptr;
    for (QToolButton* b : frame().findChildren<QToolButton*>())
        if (b->isVisible() &&
            (b->text().contains(QStringLiteral("印刷")) || b->toolTip().contains(QStringLiteral("印刷"))))
            print = b;
    screenshot(QStringLiteral("journal-preview"));
    const QString pdf = homeFolder() + QStringLiteral("/仕訳帳.pdf");
    services->fileAnswers.push_back(pdf);
    EXPECT_NE(print, nullptr) << "the preview's print button";
    if (print) click(print);
    settle(500);
    expectNoUnexpectedBoxes(QStringLiteral("printing the journal"));
    ASSERT_TRUE(QFile::exists(pdf)) << "the journal printed to " << pdf.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char16_t* expected : {u"普通預金", u"売上高", u"消耗品費", u"110,000", u"55,000", u"3,300"})
        EXPECT_TRUE(printed.contains(QString::fromUtf16(expected)))
            << "the journal prints " << QString::fromUtf16(expected).toStdString();
}

// A command that ends with its message, shown for real over the window, leaves the keyboard where
// every command leaves it: the same F-key runs it again, and after a refused save typed digits reach
// the date.
TEST_F(SlipsByKeyboard, AnFKeyRunsItsCommandAgainAfterTheMessageItShowed) {
    firstStartToMainMenu();
    enter(slips()[0]);
    forms::Form* window = openFromMenu(3, 1);
    ASSERT_NE(window, nullptr) << "the transfer slip window";
    const auto pressTwice = [&](int key, const QString& message) {
        for (int press = 1; press <= 2; ++press) {
            answerRealBox(message, QStringLiteral("OK"));
            this->key(key);
            // The window manager gives back the activation the box took; offscreen the case does.
            if (displayKind().startsWith(QStringLiteral("offscreen"))) window->window()->activateWindow();
            EXPECT_TRUE(waitFor([&] { return window->isActiveWindow(); }, 3000));
            EXPECT_EQ(services->takeUnmet(), QStringList())
                << "press " << press << " of " << message.toStdString();
        }
    };
    pressTwice(Qt::Key_F1, QStringLiteral("前のデータはありません"));
    pressTwice(Qt::Key_F2, QStringLiteral("次のデータはありません"));
    // A new slip whose line has a debit only: its totals differ.
    key(Qt::Key_F4);
    type(QStringLiteral("15"));
    for (int field = 0; field < 4; ++field) key(Qt::Key_Return);
    for (const char* typed : {"121", "110000"}) {
        type(QString::fromLatin1(typed));
        key(Qt::Key_Return);
    }
    pressTwice(Qt::Key_F6, QStringLiteral("貸借金額が不正です"));
    ASSERT_TRUE(placeOf(focus()).contains(QStringLiteral("ControlHizuke1")))
        << placeOf(focus()).toStdString();
    screenshot(QStringLiteral("refused-save"));
    type(QStringLiteral("20"));
    const QString day = company.periodStart.addDays(19).toString(QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(valueOf(byName(window, QStringLiteral("ControlHizuke1"))).toStdString(), day.toStdString());
    key(Qt::Key_F7);
    expectNoUnexpectedBoxes(QStringLiteral("the refused commands"));
    EXPECT_TRUE(closeWindow(window));
}

}  // namespace e2e

namespace e2e {

// A bookkeeper types the date's numbers with their leading zeros: "05" is 5 in the day, month and year
// box of a new slip, typed over the number the box selected as the keyboard entered it, into the
// emptied day, and over a number selected by a double click.
TEST_F(SlipsByKeyboard, ADateTypedWithLeadingZerosIsTakenInEachBox) {
    firstStartToMainMenu();
    forms::Form* window = openFromMenu(3, 1);
    ASSERT_NE(window, nullptr) << "the transfer slip window";
    key(Qt::Key_F4);
    auto* date = dynamic_cast<sorvik::ControlHizuke*>(byName(window, QStringLiteral("ControlHizuke1")));
    ASSERT_NE(date, nullptr);
    ASSERT_EQ(focus(), date->日()->Text1()) << placeOf(focus()).toStdString();
    ASSERT_EQ(date->日()->Text1()->selectedText(), QStringLiteral("1")) << "a new slip's day, selected";
    type(QStringLiteral("05"));
    EXPECT_EQ(date->日()->Text(), QStringLiteral("5")) << "typed over the day the entry selected";
    key(Qt::Key_Backspace);
    type(QStringLiteral("08"));
    EXPECT_EQ(date->日()->Text(), QStringLiteral("8")) << "typed into the emptied day";
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    ASSERT_EQ(focus(), date->月()->Text1());
    type(QStringLiteral("07"));
    EXPECT_EQ(date->月()->Text(), QStringLiteral("7")) << "typed over the month the entry selected";
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    ASSERT_EQ(focus(), date->年()->Text1());
    type(QStringLiteral("06"));
    EXPECT_EQ(date->年()->Text(), QStringLiteral("6")) << "typed over the year the entry selected";
    for (lumeno::SuperTB* box : {date->日(), date->月(), date->年()}) {
        const QString what = box->name();
        QLineEdit* text = box->Text1();
        QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, text->rect().center());
        settle();
        ASSERT_EQ(focus(), text) << what.toStdString();
        EXPECT_EQ(text->selectedText(), text->text()) << "the double click selects " << what.toStdString();
        type(QStringLiteral("09"));
        EXPECT_EQ(box->Text(), QStringLiteral("9"))
            << "typed over the " << what.toStdString() << " the double click selected";
    }
    screenshot(QStringLiteral("date-leading-zeros"));
    expectNoUnexpectedBoxes(QStringLiteral("typing the date"));
}

}  // namespace e2e
