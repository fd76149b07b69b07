// The ledger print: the page layout of one account, the condition record, the print run on the
// golden company (department by department, preview, no printer) and the screen by real keys.
#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <algorithm>
#include <set>

#include "client/context/ui/Mプリンタ.h"
#include "client/engine/帳面ページ.h"
#include "client/reports/C科目コード欄.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/Report帳面.h"
#include "client/reports/ResultPrint.h"
#include "client/reports/frm帳面印刷.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"
#include "tests/client/reports/ReportScreenFixture.h"
#include "tests/runtime/report/PdfText.h"

namespace {

// ---- The page layout of one account ---------------------------------------------------------------------

class LedgerPages : public ReportScreenTest {
public:
    // n ledger rows of main account `main`: 100 debit each, the running balance 100 × row, the
    // rows at the positions in `monthTotals` month totals without balance.
    void addRows(int main, int n, std::initializer_list<int> monthTotals = {}) {
        // One transaction encloses all the inserts, up to 1000 of them, instead of a commit for
        // each row.
        gLocalConnection->beginTrans();
        for (int i = 1; i <= n; ++i) {
            // A month total differs from a ledger row in three ways: row type 1, no ID and no
            // balance. Each row gets its own date, 1 April 2024 plus i days, so sorting by date
            // gives the order of insertion. Every row starts with 順番 1; the layout is what numbers
            // them.
            const bool total = std::find(monthTotals.begin(), monthTotals.end(), i) != monthTotals.end();
            gLocalConnection->execute(
                QStringLiteral(
                    "INSERT INTO T_帳面表示データ (行タイプ, ID, 順番, 日付, 主科目の順番, 相手主科目, "
                    "借方金額, 貸方金額, 残高) VALUES (%1, %2, 1, #%3#, %4, '%5', 100, 0, %6)")
                    .arg(total ? 1 : 0)
                    .arg(total ? u"NULL"_qs : QString::number(i))
                    .arg(QDate(2024, 4, 1).addDays(i).toString(u"yyyy/MM/dd"_qs))
                    .arg(main)
                    .arg(total ? u"4 月 計"_qs : u"現金"_qs)
                    .arg(total ? u"NULL"_qs : QString::number(100 * i)));
        }
        gLocalConnection->commitTrans();
    }
    // Lays out one account as a main-account ledger, which is why the combined code is Null. The
    // recordset is opened updatable because the layout renumbers the rows and adds the opening row
    // and the carried pairs, and its sort order decides which row counts as the 27th of a page.
    void layOut(int main, const vb::Variant& opening, const 帳面行の高さ& height = {}) {
        auto rows = std::make_shared<ado::Recordset>();
        rows->open(QStringLiteral("SELECT T_帳面表示データ.* From T_帳面表示データ WHERE "
                                  "T_帳面表示データ.主科目の順番=%1 ORDER BY T_帳面表示データ.日付, "
                                  "T_帳面表示データ.行タイプ, T_帳面表示データ.ID, T_帳面表示データ.順番;")
                       .arg(main),
                   gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
        帳面ページの科目 account;
        account.主科目の順番 = main;
        account.主副コード = vb::Variant::null();
        account.開始残高 = opening;
        account.日付From = vb::CDate(u"2024/04/01"_qs);
        sf帳面ページ割付(*rows, account, height);
        rows->close();
    }
    struct Row {
        double order;
        QString text;
        vb::Variant balance, debit;
    };
    // Reads the rows back in the order the layout gave them. The opening row has 順番 1 and ledger
    // row k has k + 1; a carried pair takes .5 and .6 after the last row of its page, so a pair
    // after row 27 stands at 28.5 and 28.6, before row 28 at 29.
    std::vector<Row> rowsOf(int main) {
        auto rst = gLocalConnection->execute(
            QStringLiteral("SELECT 順番, 相手主科目, 残高, 借方金額, 主副コード From T_帳面表示データ WHERE "
                           "主科目の順番=%1 ORDER BY 順番;")
                .arg(main));
        std::vector<Row> rows;
        for (; !rst->eof(); rst->moveNext())
            rows.push_back({vb::CDbl(rst->value(0)), vb::CStr(rst->value(1)), rst->value(2), rst->value(3)});
        return rows;
    }
};

TEST_F(LedgerPages, CarriedPairsFollowEveryFullPageThatMoreRowsFollow) {
    struct Case {
        int rows;
        std::vector<double> pairs;  // the 順番 of each "次項へ繰越"
    };
    // A pair is due after each full page that at least one more row follows. For 1000 rows p runs
    // to 37, since 27 × 37 = 999, and the last pair stands at 1000.5 with a single row on the page
    // after it. Exactly 27 or 54 rows end with a full page and get no pair for it.
    std::vector<double> long1000;
    for (int p = 1; 27 * p < 1000; ++p) long1000.push_back(27 * p + 1.5);
    const Case cases[] = {{1, {}},      {13, {}},     {26, {}},           {27, {}},
                          {28, {28.5}}, {54, {28.5}}, {55, {28.5, 55.5}}, {1000, long1000}};
    int main = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // A new account for each case, because the rows of the earlier cases stay in the table.
        ++main;
        addRows(main, c.rows);
        layOut(main, vb::CCur(u"1234.5678"_qs));
        const std::vector<Row> rows = rowsOf(main);
        // One opening row and two rows for each pair are added: 55 ledger rows with two pairs give
        // 55 + 1 + 4 = 60.
        ASSERT_EQ(rows.size(), size_t(c.rows + 1 + 2 * c.pairs.size()));
        // The opening row keeps the exact amount.
        EXPECT_EQ(rows[0].order, 1);
        EXPECT_EQ(rows[0].text, u"繰越"_qs);
        EXPECT_EQ(vb::CStr(rows[0].balance), u"1234.5678"_qs);
        std::vector<double> found;
        int ledger = 0;
        for (size_t i = 1; i < rows.size(); ++i) {
            const Row& r = rows[i];
            if (r.text == u"次項へ繰越"_qs) {
                found.push_back(r.order);
                // The number of pairs found so far is the number of pages that have ended, so at
                // the second pair 54 ledger rows must have passed and the carried balance is 5400.
                const int p = int(found.size());
                EXPECT_EQ(ledger, 27 * p) << "the page ends after its 27th row";
                EXPECT_EQ(vb::CCur(r.balance), vb::Currency(100 * ledger));
                ASSERT_LT(i + 1, rows.size());
                EXPECT_EQ(rows[i + 1].text, u"前項より繰越"_qs);
                EXPECT_DOUBLE_EQ(rows[i + 1].order, r.order + 0.1);
                EXPECT_EQ(vb::CCur(rows[i + 1].debit), vb::CCur(r.debit));
            } else if (r.text == u"現金"_qs) {
                ++ledger;
                EXPECT_EQ(r.order, ledger + 1);
            }
        }
        EXPECT_EQ(found, c.pairs);
    }
}

TEST_F(LedgerPages, SumsRestartAtAMonthTotalAndForEachAccount) {
    addRows(10, 30, {10});
    addRows(20, 28, {27});
    layOut(10, vb::Variant::null());
    layOut(20, vb::Variant());
    const std::vector<Row> first = rowsOf(10);
    // The opening row is at index 0 and ledger rows 1 to 27 at the same index, so the pair is at
    // 28 and 29. The Null opening balance has to read as 0, not stay Null on the printed row.
    ASSERT_EQ(first.size(), 30u + 1 + 2);
    EXPECT_EQ(vb::CCur(first[0].balance), vb::Currency());
    // Rows 11 … 27 after the month total.
    EXPECT_EQ(first[28].text, u"次項へ繰越"_qs);
    // Rows 11 to 27 are 17 rows of 100 each, which makes 1700. Without the restart at the month
    // total in row 10 the earlier rows would be counted as well.
    EXPECT_EQ(vb::CCur(first[28].debit), vb::Currency(1700));
    // The second account starts from 0; its 27th row is a month total: sums 0, and the balance of
    // the 26th row (100 × 26), the last before the pair that has one, carried on both rows.
    const std::vector<Row> second = rowsOf(20);
    ASSERT_EQ(second[28].text, u"次項へ繰越"_qs);
    EXPECT_EQ(vb::CCur(second[28].debit), vb::Currency());
    EXPECT_EQ(vb::CCur(second[28].balance), vb::Currency(2600));
    ASSERT_EQ(second[29].text, u"前項より繰越"_qs);
    EXPECT_EQ(vb::CCur(second[29].balance), vb::Currency(2600));
    // A main-account ledger's added rows carry an empty sub-account code.
    auto codes = gLocalConnection->execute(
        u"SELECT Count(*) From T_帳面表示データ WHERE 主科目の順番=20 AND 主副コード=''"_qs);
    // The three are the opening row and the two rows of the one carried pair.
    EXPECT_EQ(vb::CLng(codes->value(0)), 3);
}

// A row that prints taller than the others takes its height from its page: a page ends before a row
// that does not fit in what is left of its 27 rows' height, in the layout of one account and in that
// of a ledger run's every account.
TEST_F(LedgerPages, APageEndsBeforeARowThatDoesNotFitInWhatIsLeft) {
    struct Case {
        const char* what;
        std::vector<int> tall;      // the rows (1 …) of the counter account 長い, 1.5 rows high
        std::vector<double> pairs;  // the 順番 of each "次項へ繰越"
    };
    const Case cases[] = {
        {"none taller: 27 a page", {}, {28.5}},
        // 10 rows of 1.5 and 12 of 1 fill 27; the 23rd starts page 2.
        {"the first ten taller", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {23.5}},
        // 26 rows fill 26; the 27th, 1.5 high, does not fit in the 1 left.
        {"the 27th taller", {27}, {27.5}},
        {"the 28th taller", {28}, {28.5}},
    };
    // The height is given in units of a normal row and judged from the row's texts, so marking a
    // row as tall only takes a change of its counter account.
    const 帳面行の高さ height = [](const 帳面行の文字& texts) {
        return texts.相手主科目 == u"長い"_qs ? 1.5 : 1.0;
    };
    int main = 200;
    for (const bool wholeRun : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (wholeRun ? ", whole run" : ", one account"));
            ++main;
            addRows(main, 40);
            for (const int row : c.tall)
                gLocalConnection->execute(
                    u"UPDATE T_帳面表示データ SET 相手主科目 = '長い' WHERE 主科目の順番 = %1 AND ID = %2;"_qs
                        .arg(main)
                        .arg(row));
            if (wholeRun) {
                // The table is emptied so that the whole run finds just the account of this case.
                // The accounts laid out by the cases before it would otherwise be in the run
                // again. The book number 5 in the new row is the one passed to the layout.
                gLocalConnection->execute(u"DELETE FROM T_残高参照;"_qs);
                gLocalConnection->execute(
                    u"INSERT INTO T_残高参照 (帳簿No, 主科目の順番, 開始残高) VALUES (5, %1, 0);"_qs.arg(
                        main));
                sf帳面ページ割付全科目(5, vb::CDate(u"2024/04/01"_qs), false, {}, height);
            } else {
                layOut(main, vb::Variant(), height);
            }
            std::vector<double> found;
            std::vector<Row> rows = rowsOf(main);
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].text == u"次項へ繰越"_qs) {
                    found.push_back(rows[i].order);
                    // The balance of the ledger line before the pair (100 × its row).
                    EXPECT_EQ(vb::CCur(rows[i].balance), vb::Currency(100 * int(rows[i].order - 1.5)));
                }
            EXPECT_EQ(found, c.pairs);
        }
    }
}

// ---- The screen -----------------------------------------------------------------------------------------

class LedgerPrint : public ReportScreenTest {
public:
    void SetUp() override {
        ReportScreenTest::SetUp();
        udt帳面印刷条件 = {};
        // The period is set before the screen opens; the start date the screen then puts into the
        // record, 1 April 2024, is checked in ConditionRecord.
        g入力期間開始日 = g会社.会計期間開始日;
        g入力期間終了日 = g会社.会計期間終了日;
        for (const vb::Variant& e : *gCol主科目) {
            if (vb::CStr(e(2)) == u"現金"_qs) cash = vb::CStr(e(1));
            if (vb::CLng(e(0)) == 8) receivable = vb::CStr(e(1));
        }
        open();
    }
    void TearDown() override {
        // The report is reached through the screen, so a preview still open is hidden before the
        // screen is unloaded.
        if (screen && screen->report()) screen->report()->hide();
        if (frm帳面印刷* s = gfrm帳面印刷()) s->unload();
        ReportScreenTest::TearDown();
    }
    // Also used by the test that opens the screen a second time: the print job belongs to one
    // instance of the screen, so a new one has to be given it again.
    void open() {
        open帳面印刷();
        screen = gfrm帳面印刷();
        QApplication::processEvents();
        ASSERT_NE(screen, nullptr);
        screen->setPrintJob([this](report::Report& report, const QString& title) {
            // The job is stored before its file is named, so the size is already 1 for the first
            // one and the files count from 1. Nothing reaches a printer: the report is exported to
            // PDF and read back as text. The empty string returned means success; any other text
            // is the reason for a failure.
            jobs.push_back({title, report.shared_from_this(), report.topMargin, {}});
            const QString path = jobPdf(jobs.size());
            report.exportPdf(path);
            jobs.back().pdf = PdfText::read(path);
            return QString();
        });
    }
    // The file of the n-th print job, named after the test: ctest runs the tests of this fixture at
    // the same time, and one test must never read back a file that another is writing.
    static QString jobPdf(size_t n) {
        const QString test = QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        return screenshot::folder() + u"/ledger_print_%1_job%2.pdf"_qs.arg(test, QString::number(n));
    }
    // The top margin is stored as 720 so that the tests can see the run replace it with 0, while
    // the left margin has to arrive unchanged. The printer name holds an apostrophe, which has to
    // survive being stored.
    void storePrinter(int16_t leftMargin = 1134) {
        プリンタ設定DataType stored;
        stored.プリンタ名 = u"Kaimo's Printer"_qs;
        stored.サイズ = 9;
        stored.印刷の向き = 1;
        stored.給紙方法 = 1;
        stored.Topマージン = 720;
        stored.Leftマージン = leftMargin;
        ASSERT_EQ(sfSetFrontEndプリンタ設定(u"帳面印刷"_qs, stored), QString());
    }
    void choose(int option, int16_t value) {
        screen->option(option)->Value(value);
        screen->option(option)->Change.raise();
    }
    // 印刷 of 現金 to 売掛金, department by department from 1 to 4, on the stored printer.
    void printCashToReceivableOfDepartments1To4() {
        // The printer comes first, since a run without one stops at once. The departments are set
        // before the accounts because a new department empties the account field.
        storePrinter();
        choose(10, 2);
        screen->department(0)->code()->Text(u"1"_qs);
        screen->department(1)->code()->Text(u"4"_qs);
        screen->accounts(0)->mainCode()->Text(cash);
        screen->accounts(1)->mainCode()->Text(receivable);
        screen->clicked(frm帳面印刷::k印刷);
    }
    static QString text(const vb::Variant& v) {
        return v.isNull() ? u"Null"_qs : v.isEmpty() ? u"Empty"_qs : vb::CStr(v);
    }
    QString lastPrompt() const { return services.prompts().empty() ? QString() : services.prompts().back(); }
    // Counts the accounts the engine has listed for this print. Zero after a press of 印刷 means
    // that the run was stopped before the engine wrote anything.
    int kind6Accounts() {
        auto rst = gLocalConnection->execute(u"SELECT Count(*) From T_残高参照 WHERE 帳簿No=6"_qs);
        return vb::CLng(rst->value(0));
    }

    struct Job {
        QString title;
        std::shared_ptr<report::Report> report;  // kept, so that each instance stays apart
        int top;
        PdfText pdf;
    };
    frm帳面印刷* screen = nullptr;
    std::vector<Job> jobs;
    QString cash, receivable;
};

TEST_F(LedgerPrint, ConditionRecord) {
    struct Case {
        const char* name;
        QString mainFrom, subFrom, mainTo, subTo;
        bool complete;
        QString 主科目From, 主科目To, 副科目From, 副科目To, 主副コードFrom, 主副コードTo;
    };
    // Main accounts and sub-accounts are put in order separately, and a combined code keeps the
    // pair it was typed as. From 100 with 5 to 200 with 3 gives mains 100 to 200 and subs 3 to 5,
    // but the combined codes follow the subs, 02000003 first and 01000005 second. A value given on
    // one side only stands at both ends.
    const Case cases[] = {
        {"main 120 to 35",
         u"120"_qs,
         {},
         u"35"_qs,
         {},
         true,
         u"35"_qs,
         u"120"_qs,
         u"Null"_qs,
         u"Null"_qs,
         u"Null"_qs,
         u"Null"_qs},
        {"only the to main account",
         {},
         {},
         u"35"_qs,
         {},
         true,
         u"35"_qs,
         u"35"_qs,
         u"Null"_qs,
         u"Null"_qs,
         u"Null"_qs,
         u"Null"_qs},
        {"sub 5 under 100 and 3 under 200", u"100"_qs, u"5"_qs, u"200"_qs, u"3"_qs, true, u"100"_qs,
         u"200"_qs, u"3"_qs, u"5"_qs, u"02000003"_qs, u"01000005"_qs},
        {"only the from sub-account",
         u"100"_qs,
         u"7"_qs,
         {},
         {},
         true,
         u"100"_qs,
         u"100"_qs,
         u"7"_qs,
         u"7"_qs,
         u"01000007"_qs,
         u"01000007"_qs},
        {"only the to sub-account",
         u"100"_qs,
         {},
         u"200"_qs,
         u"4"_qs,
         true,
         u"100"_qs,
         u"200"_qs,
         u"4"_qs,
         u"4"_qs,
         u"02000004"_qs,
         u"02000004"_qs},
        {"no main account", {}, u"5"_qs, {}, {}, false, {}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are written in every case, blanks included, because the same screen serves
        // all cases and would otherwise keep the codes of the one before.
        for (int side = 0; side < 2; ++side) {
            C科目コード欄& a = *screen->accounts(side);
            a.mainCode()->Text(side == 0 ? c.mainFrom : c.mainTo);
            a.subCode()->Text(side == 0 ? c.subFrom : c.subTo);
        }
        udt帳面印刷条件.出力種別 = 6;
        ASSERT_EQ(screen->sf条件チェック(udt帳面印刷条件), c.complete);
        const 検索条件DataType& r = udt帳面印刷条件;
        EXPECT_EQ(r.日付From, vb::CDate(u"2024/04/01"_qs));
        // A refused condition is compared no further than its start date; the rest of the record
        // is not looked at when the check answers false.
        if (!c.complete) continue;
        EXPECT_EQ(text(r.主科目From), c.主科目From);
        EXPECT_EQ(text(r.主科目To), c.主科目To);
        EXPECT_EQ(text(r.副科目From), c.副科目From);
        EXPECT_EQ(text(r.副科目To), c.副科目To);
        EXPECT_EQ(text(r.主副コードFrom), c.主副コードFrom);
        EXPECT_EQ(text(r.主副コードTo), c.主副コードTo);
        EXPECT_EQ(r.部門リスト.size(), 1u);
        EXPECT_TRUE(r.部門From.isNull());
    }
    // Departments 4 to 1 in the 部門 scope become 1 … 4; a tax-exempt company reads 3.
    choose(10, 2);
    screen->department(0)->code()->Text(u"4"_qs);
    screen->department(1)->code()->Text(u"1"_qs);
    // Set after the departments, since changing a department empties the account, and without a
    // main account the condition would count as incomplete.
    screen->accounts(0)->mainCode()->Text(cash);
    g会社.業者区分 = 2;
    ASSERT_TRUE(screen->sf条件チェック(udt帳面印刷条件));
    g会社.業者区分 = 1;
    EXPECT_EQ(text(udt帳面印刷条件.部門From), u"1"_qs);
    EXPECT_EQ(text(udt帳面印刷条件.部門To), u"4"_qs);
    EXPECT_EQ(udt帳面印刷条件.税抜税込, 3);
    // A group gives its departments; a group without departments is refused.
    choose(10, 3);
    screen->tree()->tree()->NodeClick.raise(screen->tree()->tree()->nodes().item(u"10番"_qs));
    ASSERT_TRUE(screen->sf条件チェック(udt帳面印刷条件));
    EXPECT_TRUE(udt帳面印刷条件.部門From.isNull());
    // Group 10番 has at least two departments; the group scope leaves the department range Null and
    // hands over this list instead.
    EXPECT_GE(udt帳面印刷条件.部門リスト.size(), 2u);
    screen->tree()->tree()->NodeClick.raise(screen->tree()->tree()->nodes().item(u"20番"_qs));
    EXPECT_FALSE(screen->sf条件チェック(udt帳面印刷条件));
}

TEST_F(LedgerPrint, NoPrinterStopsBeforeTheEngineRuns) {
    // An empty settings record counts as no printer. The check has to come before the engine, so
    // besides the message the test looks for no listed account, no job and no report.
    ASSERT_EQ(sfSetFrontEndプリンタ設定(u"帳面印刷"_qs, プリンタ設定DataType{}), QString());
    screen->accounts(0)->mainCode()->Text(cash);
    screen->clicked(frm帳面印刷::k印刷);
    EXPECT_EQ(lastPrompt(), u"プリンターがありません"_qs);
    EXPECT_EQ(kind6Accounts(), 0);
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(screen->report(), nullptr);
}

TEST_F(LedgerPrint, EmptyGroupIsRefusedAsIncompleteConditions) {
    // With a printer stored the run gets past the printer check, so it is the group without
    // departments that stops it.
    storePrinter();
    screen->accounts(0)->mainCode()->Text(cash);
    choose(10, 3);
    screen->tree()->tree()->NodeClick.raise(screen->tree()->tree()->nodes().item(u"20番"_qs));
    screen->clicked(frm帳面印刷::k印刷);
    EXPECT_EQ(
        lastPrompt(),
        u"条件設定に不備があります | ControlCmdButton1_Click sfRst帳面印刷データ設定の呼び出しでエラー"_qs);
    EXPECT_EQ(kind6Accounts(), 0);
}

// A date whose month its user has erased is no date: the run is refused as incomplete conditions,
// not with the conversion's error line.
TEST_F(LedgerPrint, AnErasedMonthIsRefusedAsIncompleteConditions) {
    storePrinter();
    screen->accounts(0)->mainCode()->Text(cash);
    lumeno::SuperTB* month = screen->date(1)->月();
    // The month is erased by keys in the inner text box, as a user would do it, and the check
    // after it makes sure that the field really is empty before the run is tried.
    month->Text1()->setFocus();
    month->Text1()->selectAll();
    QTest::keyClick(month->Text1(), Qt::Key_Backspace);
    ASSERT_EQ(month->Text(), QString());
    screen->clicked(frm帳面印刷::k印刷);
    EXPECT_EQ(lastPrompt().toStdString(),
              "条件設定に不備があります | ControlCmdButton1_Click sfRst帳面印刷データ設定の呼び出しでエラー");
    EXPECT_EQ(kind6Accounts(), 0);
    EXPECT_TRUE(jobs.empty());
}

TEST_F(LedgerPrint, GoldcoPrintsDepartmentByDepartment) {
    // The name is set to a known text so that looking for it in the PDF means something: it must
    // not appear in the header.
    g会社.会社名 = u"株式会社見本"_qs;
    printCashToReceivableOfDepartments1To4();
    ASSERT_FALSE(jobs.empty()) << lastPrompt().toStdString();
    EXPECT_TRUE(services.prompts().empty()) << lastPrompt().toStdString();
    // Titles 部門の順番/部門名/主科目の順番/主科目名// in department order, a report per department.
    std::vector<int> departments;
    std::set<report::Report*> reports;  // instances, kept alive by the jobs
    for (const Job& job : jobs) {
        const QStringList parts = job.title.split(u'/');
        // A title of a main-account ledger holds five slashes and so splits into six parts; the
        // last two, the places for a sub-account, stay empty.
        ASSERT_EQ(parts.size(), 6) << job.title.toStdString();
        EXPECT_TRUE(parts[4].isEmpty() && parts[5].isEmpty()) << job.title.toStdString();
        EXPECT_FALSE(parts[1].isEmpty());
        // Notes a department only when it changes. If the walk came back to an earlier one it
        // would be listed twice, and the comparison with the size of the set below would fail.
        if (departments.empty() || departments.back() != parts[0].toInt())
            departments.push_back(parts[0].toInt());
        reports.insert(job.report.get());
        EXPECT_EQ(job.top, 0);
        ASSERT_GE(job.pdf.pageCount, 1);
        // Blanks are removed from the title because the page text is compared without them.
        EXPECT_TRUE(job.pdf.pages[0].contains(PdfText::withoutBlanks(job.title))) << job.title.toStdString();
        EXPECT_TRUE(job.pdf.pages[0].contains(u"繰越"_qs));
        // The header's company-name and tax-mode places stay blank.
        EXPECT_FALSE(job.pdf.pages[0].contains(u"株式会社見本"_qs));
        EXPECT_FALSE(job.pdf.pages[0].contains(u"税抜"_qs));
    }
    EXPECT_GE(departments.size(), 2u);
    EXPECT_TRUE(std::is_sorted(departments.begin(), departments.end()));
    EXPECT_EQ(std::set<int>(departments.begin(), departments.end()).size(), departments.size())
        << "each department printed once";
    // There are exactly as many report instances as departments, so the accounts of one department
    // share a report. The addresses can be compared because the jobs keep all instances alive and
    // none can be reused.
    EXPECT_EQ(reports.size(), departments.size());
    EXPECT_EQ(screen->progressBar()->value(), 0);
}

// Each account prints what its rows give when all the run's rows are held in one recordset that is
// filtered to the account and sorted as printed: a run over several accounts, department by
// department, in which the accounts listed without rows (no lines: 明細が無い場合は印刷しない)
// print nothing.
TEST_F(LedgerPrint, EachAccountPrintsAsItsRowsHeldInOneRecordset) {
    // Cash gets four more copies of each of its lines, so that its ledger runs over several pages.
    const QString cashId =
        vb::CStr(company.scalar(u"SELECT 主科目ID FROM T_主科目 WHERE 主科目名='現金'"_qs));
    // Only lines with a 順番 below 100 are copied, and each copy moves up by 100 × copy. The copies
    // are therefore left out by the next round, and the lines grow by the same number each time
    // instead of doubling.
    for (int copy = 1; copy <= 4; ++copy) {
        // The four statements depend on their order. The ID is cleared before the insert so that a
        // copy does not bring the ID of its source line along, and the helper table is dropped so
        // that the next round can create it again.
        for (const QString& sql :
             {u"CREATE TEMP TABLE t_copy AS SELECT * FROM T_仕訳伝票明細 WHERE 削除 = 2 AND (借方主科目ID = "
              u"%1 "
              "OR 貸方主科目ID = %1) AND 順番 < 100;"_qs.arg(cashId),
              u"UPDATE t_copy SET 明細ID = NULL, 順番 = 順番 + %1;"_qs.arg(100 * copy),
              u"INSERT INTO T_仕訳伝票明細 SELECT * FROM t_copy;"_qs, u"DROP TABLE t_copy;"_qs}) {
            jet::Query write = company.db().queryNative(sql);
            write.next();
        }
    }
    printCashToReceivableOfDepartments1To4();
    ASSERT_TRUE(services.prompts().empty()) << lastPrompt().toStdString();

    プリンタ設定DataType settings;
    ASSERT_EQ(readDocumentPrinter(u"帳面印刷"_qs, settings), QString());
    // The run prints with a top margin of 0 whatever is stored, so the reports built here for
    // comparison need the same, or their pages would break at other places.
    settings.Topマージン = 0;
    auto all = std::make_shared<ado::Recordset>();
    all->open(
        u"SELECT T_帳面表示データ.* From T_帳面表示データ ORDER BY T_帳面表示データ.日付, "
        "T_帳面表示データ.行タイプ, T_帳面表示データ.ID, T_帳面表示データ.順番;"_qs,
        gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    auto departments = gLocalConnection->execute(
        u"SELECT 部門の順番 From T_残高参照 WHERE 帳簿No=6 GROUP BY 部門の順番;"_qs);
    std::set<QString> listed;
    size_t job = 0;
    int skipped = 0, pages = 0;
    for (; !departments->eof(); departments->moveNext()) {
        const QString department = vb::CStr(departments->value(0));
        auto accounts = gLocalConnection->execute(
            u"SELECT * From T_残高参照 WHERE 帳簿No=6 AND 部門の順番=%1;"_qs.arg(department));
        for (; !accounts->eof(); accounts->moveNext()) {
            const QString main = vb::CStr(accounts->value(u"主科目の順番"_qs));
            // The same account and department can be listed more than once; only the first entry
            // counts, as the run prints the pair once.
            if (!listed.insert(main + u'/' + department).second) continue;
            all->setFilter(u"[主科目の順番]=%1 and [部門の順番]=%2"_qs.arg(main, department));
            // A single row is just the opening balance, so the account has no lines and the run
            // prints nothing for it. No job is taken up here, which keeps the job index in step
            // with the accounts that were printed.
            if (all->recordCount() <= 1) {
                ++skipped;
                continue;
            }
            all->setSort(u"順番, 日付, 行タイプ, ID"_qs);
            const QString title = department + u'/' + vb::CStr(accounts->value(u"部門名"_qs)) + u'/' + main +
                                  u'/' + vb::CStr(accounts->value(u"主科目名"_qs)) + u"//"_qs;
            SCOPED_TRACE(title.toStdString());
            ASSERT_LT(job, jobs.size());
            EXPECT_EQ(jobs[job].title, title);
            // Builds the same report from the filtered recordset and exports it the same way, so
            // the raw page contents of both files can be compared as they are.
            auto held = std::make_shared<Report帳面>();
            held->set科目名(title);
            prepareReport(*held, *all, settings);
            const QString path = screenshot::folder() + u"/ledger_print_held_%1.pdf"_qs.arg(job);
            held->exportPdf(path);
            const PdfText expected = PdfText::read(path);
            ASSERT_GE(expected.pageCount, 1);
            EXPECT_EQ(jobs[job].pdf.rawPages, expected.rawPages);
            pages += expected.pageCount;
            ++job;
        }
    }
    // All jobs have to be accounted for, so the run printed nothing extra. The two checks after it
    // make sure that the data really held both an account without lines and one of several pages;
    // without them the comparison could pass on simpler data.
    EXPECT_EQ(job, jobs.size());
    EXPECT_GT(skipped, 0) << "an account listed without rows";
    EXPECT_GT(pages, int(jobs.size())) << "an account over several pages";
}

TEST_F(LedgerPrint, SubAccountRunPrintsEachSubAccountOnce) {
    storePrinter();
    for (int side : {0, 1}) screen->accounts(side)->mainCode()->Text(receivable);
    screen->accounts(0)->subCode()->Text(u"1"_qs);
    screen->accounts(1)->subCode()->Text(u"2"_qs);
    screen->clicked(frm帳面印刷::k印刷);
    ASSERT_EQ(jobs.size(), 2u) << lastPrompt().toStdString();
    // A sub-account title names the main account and the sub-account, each with its number and
    // name, and in the whole-company scope no department stands in front of it.
    EXPECT_EQ(jobs[0].title, receivable + u"/売掛金/1/甲商事"_qs);
    EXPECT_EQ(jobs[1].title, receivable + u"/売掛金/2/乙商店"_qs);
}

// A print job that fails stops the walk with the reason; nothing is printed a second time.
TEST_F(LedgerPrint, AFailedJobStopsTheWalkAndSaysWhy) {
    storePrinter();
    screen->accounts(0)->mainCode()->Text(cash);
    screen->accounts(1)->mainCode()->Text(receivable);
    int calls = 0;
    // Replaces the fixture's print job with one that always fails. One call in the end means that
    // the walk neither tried the account again nor went on to the next.
    screen->setPrintJob([&calls](report::Report&, const QString&) {
        ++calls;
        return u"プリンターの準備ができていません"_qs;
    });
    screen->clicked(frm帳面印刷::k印刷);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(lastPrompt().contains(u"プリンターの準備ができていません"_qs)) << lastPrompt().toStdString();
}

TEST_F(LedgerPrint, PreviewShowsTheFirstAccountWithMoreThanOneRow) {
    storePrinter();
    // The range 1 to 9999 takes in a wide span of accounts, so the preview has to find for itself
    // the first one that has something to show.
    screen->accounts(0)->mainCode()->Text(u"1"_qs);
    screen->accounts(1)->mainCode()->Text(u"9999"_qs);
    screen->clicked(frm帳面印刷::kプレビュー);
    ASSERT_NE(screen->report(), nullptr) << lastPrompt().toStdString();
    ASSERT_NE(screen->report()->previewWindow(), nullptr);
    EXPECT_TRUE(jobs.empty());
    // The first account of the run whose page rows number more than one.
    auto accounts =
        gLocalConnection->execute(u"SELECT 主科目の順番, 主科目名 From T_残高参照 WHERE 帳簿No=6"_qs);
    QString expected;
    for (; !accounts->eof() && expected.isEmpty(); accounts->moveNext()) {
        auto n =
            gLocalConnection->execute(u"SELECT Count(*) From T_帳面表示データ WHERE 主科目の順番=%1"_qs.arg(
                vb::CStr(accounts->value(0))));
        // More than one row means that there is something besides the opening balance. The title
        // built here has an empty place for the sub-account, hence the two slashes at its end.
        if (vb::CLng(n->value(0)) > 1)
            expected = vb::CStr(accounts->value(0)) + u'/' + vb::CStr(accounts->value(1)) + u"//"_qs;
    }
    ASSERT_FALSE(expected.isEmpty());
    const QString path = screenshot::folder() + u"/ledger_print_preview.pdf"_qs;
    screen->report()->exportPdf(path);
    const PdfText pdf = PdfText::read(path);
    ASSERT_GE(pdf.pageCount, 1);
    EXPECT_TRUE(pdf.pages[0].contains(PdfText::withoutBlanks(expected))) << expected.toStdString();
    // Of the stored margins, 720 at the top is replaced by 0 and 1134 at the left is kept.
    EXPECT_EQ(screen->report()->topMargin, 0);
    EXPECT_EQ(screen->report()->leftMargin, 1134);
}

TEST_F(LedgerPrint, ScreenByKeys) {
    EXPECT_EQ(screen->caption(), u"帳面印刷"_qs);
    EXPECT_EQ(screen->accounts(0)->mainCode()->tag(), u"42;CTLName基本主科目から;DTint;"_qs);
    EXPECT_EQ(screen->accounts(1)->subList()->tag(), u"-79"_qs);
    EXPECT_EQ(screen->condition()->listCount(), 3);
    EXPECT_EQ(screen->condition()->itemData(screen->condition()->listIndex()), 1);
    // A typed main account shows its name and the sub-accounts of the account.
    screen->activateWindow();
    screen->accounts(0)->mainCode()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), receivable);
    EXPECT_FALSE(screen->accounts(0)->mainName()->text().isEmpty());
    EXPECT_EQ(screen->accounts(0)->subList()->itemText(0), u"選択しない"_qs);
    // Enter on a matched main account moves on to its sub-account code; the focus may lie on a
    // widget inside that field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && screen->accounts(0)->subCode()->isAncestorOf(focused));
    QTest::keyClicks(focused, u"2"_qs);
    EXPECT_EQ(screen->accounts(0)->subName()->text(), u"乙商店"_qs);
    // The 部門 scope shows the department fields, グループ the tree.
    choose(10, 2);
    // isVisibleTo asks whether a control would show if the screen itself were shown, so it tells
    // which fields the scope has hidden without depending on the state of the window.
    EXPECT_TRUE(screen->department(0)->code()->isVisibleTo(screen));
    EXPECT_TRUE(screen->departmentTo()->isVisibleTo(screen));
    EXPECT_FALSE(screen->tree()->tree()->isVisibleTo(screen));
    screen->department(0)->code()->Text(u"3"_qs);
    EXPECT_EQ(screen->department(0)->name()->text(), u"東店"_qs);
    EXPECT_TRUE(screen->accounts(0)->mainCode()->Text().isEmpty()) << "a new department empties the account";
    QApplication::processEvents();
    screenshot::save(*screen, u"ledger_print_department"_qs);
    choose(10, 3);
    EXPECT_FALSE(screen->department(0)->code()->isVisibleTo(screen));
    EXPECT_TRUE(screen->tree()->tree()->isVisibleTo(screen));
    QApplication::processEvents();
    screenshot::save(*screen, u"ledger_print_group"_qs);
    for (int i : {frm帳面印刷::k印刷, frm帳面印刷::kプレビュー, frm帳面印刷::k閉じる})
        EXPECT_EQ(screenshot::widgetAtCentreOf(*screen->button(i)), screen->button(i)) << i;
    // F12 closes the screen when no control has the focus; a control keeps its keys.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_EQ(gfrm帳面印刷(), screen);
    // With the focus cleared, the key is sent to the screen itself and this time closes it. The
    // pointer is then dropped so that TearDown does not use a closed screen.
    QApplication::focusWidget()->clearFocus();
    QTest::keyClick(screen, Qt::Key_F12);
    EXPECT_EQ(gfrm帳面印刷(), nullptr);
    screen = nullptr;
}

TEST_F(LedgerPrint, CompanyWithoutDepartmentsShowsNeitherTreeNorDepartmentFields) {
    screen->unload();
    QApplication::processEvents();
    // The setting has to change between the unloading and the opening, because the new screen
    // arranges itself for it. The test puts it back to 1 at the end.
    g会社.部門設定 = 2;
    open();
    EXPECT_EQ(screen->option(10)->Value(), 1);
    EXPECT_FALSE(screen->option(10)->Enabled());
    EXPECT_FALSE(screen->tree()->tree()->isVisibleTo(screen));
    for (int side : {0, 1}) EXPECT_FALSE(screen->department(side)->code()->isVisibleTo(screen)) << side;
    EXPECT_FALSE(screen->departmentTo()->isVisibleTo(screen));
    screen->activateWindow();
    screen->accounts(0)->mainCode()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), cash);
    EXPECT_EQ(screen->accounts(0)->mainName()->text(), u"現金"_qs);
    QApplication::processEvents();
    screenshot::save(*screen, u"ledger_print_without_departments"_qs);
    udt帳面印刷条件.出力種別 = 6;
    ASSERT_TRUE(screen->sf条件チェック(udt帳面印刷条件));
    // Without departments the record holds no department limit, and the condition still counts as
    // complete.
    EXPECT_TRUE(udt帳面印刷条件.部門From.isNull());
    g会社.部門設定 = 1;
}

}  // namespace

// Paper too narrow for the ledger with its margins (kept by the printer settings): the user is told
// so, and to try a bigger paper, in plain words; nothing is printed or shown.
TEST_F(LedgerPrint, APaperTooNarrowIsToldInPlainWords) {
    // A left margin of 9000 in place of the usual 1134 leaves too little width for the ledger; all
    // other settings stay as in the tests that print.
    storePrinter(9000);
    screen->accounts(0)->mainCode()->Text(cash);
    screen->accounts(1)->mainCode()->Text(receivable);
    for (int button : {frm帳面印刷::kプレビュー, frm帳面印刷::k印刷}) {
        SCOPED_TRACE(button == frm帳面印刷::k印刷 ? "印刷" : "プレビュー");
        // Emptied for each button, so that the comparison sees the two messages of this press
        // alone and would notice a third.
        services.messages.clear();
        QTest::mouseClick(screen->button(button), Qt::LeftButton);
        EXPECT_EQ(services.prompts(), (std::vector<QString>{u"レポートの幅が用紙の幅を超えています。"_qs,
                                                            u"大きい用紙にしてみて下さい"_qs}));
    }
    EXPECT_FALSE(screen->report() && screen->report()->previewWindow());
}
