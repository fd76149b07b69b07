// The transition screen on the tables the transition run builds for the golden company: the grid,
// the debit and credit grid and both printed layouts, read back.
#include <QDir>
#include <QTest>

#include "client/context/ui/LocalDatabase.h"
#include "client/reports/transition/frm推移表.h"
#include "client/transitiondata/TransitionFixture.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/report/Report.h"
#include "support/widgets/Screenshot.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/Goldco.h"

namespace {

// Runs the transition build for the golden company and reads the result back from the screen's
// grid and from exported PDFs. SetUp makes that company current, the test runs the engine, and
// open() shows a frm推移表 over the work tables that run left behind. previewed() has the screen make
// its report and returns the text of the PDF written from it. The run has to come before open(),
// since the screen shows what the run stored.
class GoldcoScreenTest : public TransitionTest {
public:
    void SetUp() override {
        testApp();
        TransitionTest::SetUp();
        LocalDatabase::reopenSettings();
        company.makeCurrent();
        // An empty string means success. A fatal failure in SetUp makes GoogleTest skip the test
        // body but still call TearDown.
        ASSERT_EQ(sfSetUDT(), QString());
        // Jet's Like takes * as its wildcard, so one statement sets up both the 推移表印刷 and the
        // 推移表貸借印刷 document.
        gLocalConnection->execute(
            QStringLiteral("UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 8 WHERE 文書名 "
                           "Like '推移表*';"));
    }
    void TearDown() override {
        // These are globals, so what they hold would outlive the test; it is released before the
        // base class tears down.
        gRstForm位置.reset();
        gRstFormControl値.reset();
        QApplication::processEvents();
        TransitionTest::TearDown();
    }
    // The period table as the inquiry hands it to the screen.
    vb::Variant periodTable() const {
        // The bounds are inclusive, giving rows 0 to 14. An unnamed entry leaves its row Empty
        // without closing the gap, so each label keeps the engine's index.
        vb::Array table({{0, 14}, {0, 1}});
        for (int i = 0; i < C推移期間表::kEntries; ++i)
            if (!engine.推移期間表[i].名前.isEmpty()) table(i, 0) = engine.推移期間表[i].名前;
        return vb::Variant(table);
    }
    frm推移表* open(const QString& title) {
        auto* screen = new frm推移表;
        // The screen is destroyed when it is unloaded, so the returned pointer must not be used
        // after the caller's unload().
        screen->setDestroyOnUnload(true);
        screen->set税(QStringLiteral("税込"));
        screen->showForm();
        screen->set月の推移(periodTable());
        screen->setタイプ(1);
        screen->setタイトル(title);
        QApplication::processEvents();
        return screen;
    }
    PdfText previewed(frm推移表* screen, const QString& name) {
        QTest::mouseClick(screen->button(5), Qt::LeftButton);
        EXPECT_NE(screen->shownReport(), nullptr);
        const QString path = QDir(screenshot::folder()).filePath(name + QStringLiteral(".pdf"));
        screen->shownReport()->exportPdf(path);
        return PdfText::read(path);
    }
    Goldco company;
    forms::ScriptedServices services;
};

TEST_F(GoldcoScreenTest, CashAndSalesAsTheRunLeavesThem) {
    // The numbers are looked up by name, so the test does not fix them; the cash number must come
    // back as the code in grid row 1.
    const int32_t cash = order(u"現金"_qs), sales = order(u"売上高"_qs);
    screen.主科目_ = {cash, sales};
    ASSERT_EQ(run(), QString());
    frm推移表* screen = open(QStringLiteral("推移表"));
    ASSERT_TRUE(screen->isVisible());
    EXPECT_TRUE(services.prompts().empty());
    forms::FlexGrid* grid = screen->grid();
    // One heading row, then a 発生 and a 累計 row for each of the two accounts and for the total: 1 +
    // 3 × 2 = 7.
    ASSERT_EQ(grid->rows(), 7);
    EXPECT_EQ(grid->textMatrix(1, 0), QString::number(cash));
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("現金"));
    // Cash by month: nothing in April, 55,000 in June, -22,000 (red) in July.
    EXPECT_EQ(grid->textMatrix(1, 3), QStringLiteral("0"));
    EXPECT_EQ(grid->textMatrix(1, 5), QStringLiteral("55,000"));
    EXPECT_EQ(grid->textMatrix(1, 6), QStringLiteral("-22,000"));
    // cellForeColor() answers for the current cell, so row and column are set first. Red sits in
    // the lowest byte of the colour.
    grid->setRow(1);
    grid->setCol(6);
    EXPECT_EQ(grid->cellForeColor(), 0x000000FFu);
    // Row 2 is the running total of cash: April has no movement, so 480,000 is the balance brought
    // forward.
    EXPECT_EQ(grid->textMatrix(2, 3), QStringLiteral("480,000"));
    EXPECT_EQ(grid->textMatrix(5, 0), QString());
    EXPECT_EQ(grid->textMatrix(5, 1), QStringLiteral("合計"));
    // Periods start at column 3, so twelve months end at column 14 and the three spare period
    // columns have no width.
    for (int col = 15; col <= 17; ++col) EXPECT_EQ(grid->colWidth(col), 0);

    const PdfText pdf = previewed(screen, QStringLiteral("goldco_推移表"));
    ASSERT_EQ(pdf.pageCount, 1);
    // Zero months print nothing, so the amounts run together from June on: 55,000, -22,000,
    // -44,000, 5,000, 33,000, -5,500 and 1,000, which add up to the closing 22,500.
    EXPECT_TRUE(
        pdf.pages[0].contains(QStringLiteral("現金発生55,000-22,000-44,0005,00033,000-5,5001,00022,500")))
        << pdf.rawPages[0].toStdString();
    screen->unload();

    ASSERT_EQ(engine.sf推移貸借データ作成(0), QString());
    frm推移表* debitCredit = open(QStringLiteral("推移表貸借"));
    ASSERT_TRUE(debitCredit->isVisible());
    forms::FlexGrid* rows = debitCredit->grid();
    // One heading row and twelve months for each of two accounts: cash fills rows 1 to 12, sales
    // start at row 13. The name stands on an account's first row, so row 3, cash in June, has
    // none.
    ASSERT_EQ(rows->rows(), 25);
    EXPECT_EQ(rows->textMatrix(1, 2), QStringLiteral("現金"));
    EXPECT_EQ(rows->textMatrix(3, 2), QString());
    EXPECT_EQ(rows->textMatrix(3, 6), QStringLiteral("55,000"));
    // June closes at 480,000 + 55,000 = 535,000, which agrees with the opening balance seen in the
    // first grid.
    EXPECT_EQ(rows->textMatrix(3, 8), QStringLiteral("535,000"));
    EXPECT_EQ(rows->textMatrix(13, 2), QStringLiteral("売上高"));
    screenshot::save(*debitCredit, QStringLiteral("goldco_推移表貸借"));
    const PdfText printed = previewed(debitCredit, QStringLiteral("goldco_推移表貸借"));
    EXPECT_EQ(printed.pages[0].count(QStringLiteral("現金")), 1);
    // Opening balance, debit, credit and closing balance without blanks. Unlike the transition
    // table, this layout prints the zero credit as 0.
    EXPECT_TRUE(printed.pages[0].contains(QStringLiteral("2024年06月480,00055,0000535,000")))
        << printed.rawPages[0].toStdString();
    debitCredit->unload();
}

}  // namespace
