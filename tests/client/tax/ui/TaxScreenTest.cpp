// The consumption-tax screen by keys and clicks over the golden company: the journal-type lists,
// the refused condition, the simplified relabel and the return editor. Slips of the issue's
// general anchor set are entered in March 2025, where the company has no taxed line of its own.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/tax/ui/frm消費税.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/ListBox.h"
#include "runtime/jet/Database.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/report/Report.h"
#include "support/widgets/Screenshot.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"
#include "tests/client/tax/ui/ReportPdf.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/Goldco.h"

namespace {

constexpr int 売上高 = 67, 仕入高 = 70, k課税仕入 = 3, k課税売上 = 7, k課税売上軽減 = 17;

class TaxScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        testApp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        g会社.部門設定 = 2;
        g入力期間開始日 = g会社.会計期間開始日;
        g入力期間終了日 = g会社.会計期間終了日;
        addSlip(1, "2025/03/03", false, 売上高, k課税売上, 10, 1000000, 100000);
        addSlip(2, "2025/03/04", false, 売上高, k課税売上軽減, 8, 200000, 16000);
        addSlip(3, "2025/03/05", true, 仕入高, k課税仕入, 10, 300000, 30000);
        screen = new frm消費税;
        screen->setDestroyOnUnload(true);
        screen->showForm();
        QApplication::processEvents();
        screen->date(0)->MyDate(u"2025/03/01"_qs);
    }
    void TearDown() override {
        if (screen) screen->unload();
        QApplication::processEvents();
    }
    void addSlip(int n, const char* date, bool debit, int account, int category, int rate, int64_t net,
                 int64_t tax) {
        const int id = 500 + n;
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                           "(%1, 3, 6, #%2#, 2)")
                .arg(id)
                .arg(QString::fromLatin1(date)));
        const QString side = debit ? u"借方"_qs : u"貸方"_qs, other = debit ? u"貸方"_qs : u"借方"_qs;
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 仕訳タイプ, 削除, %1主科目ID, "
                           "%1税区分ID, %1税率, %1税抜金額, %1税金額, %1税込金額, %2主科目ID, "
                           "%2税区分ID, %2税抜金額, %2税込金額) VALUES (%3, 1, #%4#, 6, 2, %5, %6, %7, "
                           "%8, %9, %10, 1, 1, %10, %10)")
                .arg(side, other)
                .arg(id)
                .arg(QString::fromLatin1(date))
                .arg(account)
                .arg(category)
                .arg(rate)
                .arg(net)
                .arg(tax)
                .arg(net + tax));
    }
    void press(int button) {
        QTest::mouseClick(screen->button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    void clickCell(int row, int col) {
        forms::FlexGrid* grid = screen->grid();
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    void clickEntry(int list, int entry) {
        forms::ListBox* l = screen->list(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(entry)).center());
        QApplication::processEvents();
    }
    QString cell(int row, int col) const { return screen->grid()->textMatrix(row, col); }
    // The company's year made 2019-04-01 to 2020-03-31, the screen closed meanwhile.
    void moveTheYearOver2019() {
        screen->unload();
        QApplication::processEvents();
        company.execute(
            u"UPDATE T_会社情報 SET 会計期間開始日 = #2019/04/01#, 会計期間終了日 = #2020/03/31#"_qs);
        ASSERT_EQ(sfSetUDT(), QString());
        g会社.部門設定 = 2;
        g入力期間開始日 = g会社.会計期間開始日;
        g入力期間終了日 = g会社.会計期間終了日;
    }
    void openOverTheYear() {
        screen = new frm消費税;
        screen->setDestroyOnUnload(true);
        screen->showForm();
        QApplication::processEvents();
        screen->date(0)->MyDate(u"2019/04/01"_qs);
        screen->date(1)->MyDate(u"2020/03/31"_qs);
    }

    LocalDatabase local;
    Goldco company;
    forms::ScriptedServices services;
    QPointer<frm消費税> screen;
};

TEST_F(TaxScreenTest, GeneralReturnAndTheInterimPaymentEditor) {
    press(1);
    EXPECT_TRUE(services.prompts().empty());
    ASSERT_EQ(screen->表名(), u"消費税申告書"_qs);
    ASSERT_EQ(screen->grid()->rows(), 34);
    const std::pair<int, const char16_t*> amounts[] = {{3, u"1,200,000"}, {4, u"90,480"},  {7, u"23,400"},
                                                       {12, u"67,000"},   {28, u"18,800"}, {33, u"85,800"}};
    for (const auto& [row, text] : amounts) EXPECT_EQ(cell(row, 4), QString::fromUtf16(text)) << row;
    EXPECT_EQ(cell(13, 4), QString());
    EXPECT_EQ(cell(27, 2), u"(17×25%)"_qs);
    EXPECT_EQ(screen->grid()->item(12, 4)->background().color(), QColor(0, 255, 255));

    // A click on 中間納付税額 lays the box over its cell; Enter recomputes.
    clickCell(13, 4);
    lumeno::SuperTB* box = screen->box(0);
    ASSERT_TRUE(box->isVisible());
    screenshot::save(*screen, u"tax_return_editing"_qs);
    QTest::keyClicks(QApplication::focusWidget(), u"20050"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(cell(13, 4), u"20,000"_qs);
    EXPECT_EQ(cell(14, 4), u"47,000"_qs);
    EXPECT_EQ(cell(33, 4), u"65,800"_qs);
    // Left with Enter, the box opens again on a click; left by a click elsewhere, the click on
    // its cell that follows is ignored.
    clickCell(13, 4);
    ASSERT_TRUE(box->isVisible());
    QTest::mouseClick(screen->button(0), Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    screen->grid()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    clickCell(13, 4);
    EXPECT_FALSE(box->isVisible());
    clickCell(13, 4);
    EXPECT_FALSE(box->isVisible());

    // 中間納付譲渡割額 by click, left with Down: the current cell moves to the line below.
    clickCell(29, 4);
    ASSERT_TRUE(screen->box(1)->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), u"5000"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_FALSE(screen->box(1)->isVisible());
    EXPECT_EQ(screen->grid()->row(), 30);
    EXPECT_EQ(cell(30, 4), u"13,800"_qs);
    EXPECT_EQ(cell(33, 4), u"60,800"_qs);
    const QImage picture = screenshot::save(*screen, u"tax_return"_qs);
    EXPECT_FALSE(picture.isNull());

    // Up from box 0 moves to line 12; no box is shown there.
    clickCell(12, 4);
    clickCell(13, 4);
    ASSERT_TRUE(box->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(screen->grid()->row(), 12);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(services.prompts().empty());
}

TEST_F(TaxScreenTest, StatementsAndTheSimplifiedRelabel) {
    press(2);
    EXPECT_EQ(screen->表名(), u"消費税計算書"_qs);
    EXPECT_TRUE(screen->説明().startsWith(u"課税標準額合計   = 1,200,000"_qs));
    EXPECT_EQ(cell(1, 0), u"課税売上内訳"_qs);
    EXPECT_EQ(cell(0, 0), QString());
    screenshot::save(*screen, u"tax_statement"_qs);

    QTest::mouseClick(screen->check(2), Qt::LeftButton);
    ASSERT_EQ(screen->check(2)->Value(), 1);
    press(2);
    EXPECT_EQ(screen->表名(), u"控除対象仕入税額の計算書"_qs);
    // Without business kinds on the lines the schedule is refused, named.
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_TRUE(services.prompts()[0].endsWith(u" | sf消費税計算書の呼び出しでエラー"_qs));

    press(4);
    EXPECT_EQ(screen->表名(), u"課税売上割合計算書"_qs);
    press(3);
    EXPECT_EQ(screen->表名(), u"科目別課税対象額集計表"_qs);
    EXPECT_EQ(screen->grid()->cols(), 10);
    screenshot::save(*screen, u"tax_by_account"_qs);
}

TEST_F(TaxScreenTest, JournalTypeListsAndTheRefusedCondition) {
    QTest::mouseClick(screen->check(0), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(screen->list(0)->isVisible());
    ASSERT_EQ(screen->list(0)->count(), 3);
    // No entry chosen: every button, 閉じる and 月選択 too, only refuses (印刷 once its document
    // "印刷" has a printer).
    gLocalConnection->execute(
        u"INSERT INTO T_印刷の設定 (文書名, プリンタ名, サイズ) VALUES ('印刷', 'テストプリンタ', 9);"_qs);
    for (int button : {0, 1, 2, 3, 4, 5, 6, 7}) press(button);
    ASSERT_EQ(services.prompts().size(), 8u);
    for (const QString& prompt : services.prompts()) EXPECT_EQ(prompt, u"条件設定でエラー"_qs);
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen->表名(), QString());

    // Choosing 決算仕訳 as the start moves the end to it; an end above the start snaps back.
    clickEntry(0, 2);
    EXPECT_EQ(screen->list(1)->listIndex(), 2);
    clickEntry(1, 0);
    EXPECT_EQ(screen->list(1)->listIndex(), 2);
    clickEntry(0, 1);
    EXPECT_EQ(screen->list(1)->listIndex(), 1);
    clickEntry(1, 2);
    EXPECT_EQ(screen->list(1)->listIndex(), 2);
    screenshot::save(*screen, u"tax_lists"_qs);
    // Up on the first entry clears the choice.
    clickEntry(0, 0);
    QTest::keyClick(screen->list(0), Qt::Key_Up);
    EXPECT_EQ(screen->list(0)->listIndex(), -1);

    // 期中仕訳 to 決算仕訳 over March: the return is built.
    clickEntry(0, 1);
    clickEntry(1, 2);
    press(1);
    EXPECT_EQ(screen->表名(), u"消費税申告書"_qs);
    EXPECT_EQ(cell(33, 4), u"85,800"_qs);
}

// A fiscal year over 2019-10-01, opened afresh: sales 1,080,000 at the old 8 % (September), 2,200,000
// at 10 % and 540,000 at the reduced 8 %; purchases 2,160,000 at the old 8 % and 1,100,000 at 10 %.
// By hand: base 1,000,000 + 2,500,000; national tax 63,000 + 156,000 + 31,200 = 250,200; purchases
// 126,000 + 78,000; due 46,200. Local tax: 17/63 of the old lines' −63,000 (−17,000) and 22/78 of the
// new lines' 109,200 (30,800): 13,800 (22/78 of the whole 46,200 would be 13,000).
TEST_F(TaxScreenTest, AYearOverTheReducedRatesStartIsReturnedWithEachLocalShare) {
    ASSERT_NO_FATAL_FAILURE(moveTheYearOver2019());
    addSlip(11, "2019/09/10", false, 売上高, k課税売上, 8, 1000000, 80000);
    addSlip(12, "2019/11/05", false, 売上高, k課税売上, 10, 2000000, 200000);
    addSlip(13, "2019/12/02", false, 売上高, k課税売上軽減, 8, 500000, 40000);
    addSlip(14, "2019/09/20", true, 仕入高, k課税仕入, 8, 2000000, 160000);
    addSlip(15, "2020/01/15", true, 仕入高, k課税仕入, 10, 1000000, 100000);
    gLocalConnection->execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 9 WHERE 文書名 IN "
        "('印刷消費税申告書', '印刷消費税計算書');"_qs);
    openOverTheYear();
    press(1);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    ASSERT_EQ(screen->表名(), u"消費税申告書"_qs);
    const std::pair<int, const char16_t*> amounts[] = {{3, u"3,500,000"}, {4, u"250,200"}, {7, u"204,000"},
                                                       {10, u"204,000"},  {11, u"0"},      {12, u"46,200"},
                                                       {14, u"46,200"},   {24, u"0"},      {25, u"46,200"},
                                                       {27, u""},         {28, u"13,800"}, {33, u"60,000"}};
    for (const auto& [row, text] : amounts) EXPECT_EQ(cell(row, 4), QString::fromUtf16(text)) << row;
    screenshot::save(*screen, u"tax_return_over_2019_10"_qs);

    // An interim local tax of 5,000: 8,800 left to pay on the year's 13,800.
    clickCell(29, 4);
    ASSERT_TRUE(screen->box(1)->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), u"5000"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cell(28, 4), u"13,800"_qs);
    EXPECT_EQ(cell(30, 4), u"8,800"_qs);
    EXPECT_EQ(cell(33, 4), u"55,000"_qs);

    press(5);
    ASSERT_TRUE(services.prompts().empty());
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText pdf = exportedPdf(*screen->shownReport(), u"tax_return_over_2019_10.pdf"_qs);
    ASSERT_EQ(pdf.pageCount, 1);
    EXPECT_TRUE(pdf.pages[0].contains(u"自2019/04/01至2020/03/31"_qs)) << pdf.pages[0].toStdString();
    EXPECT_TRUE(pdf.pages[0].contains(u"課税標準額13,500,000"_qs)) << pdf.pages[0].toStdString();
    EXPECT_TRUE(pdf.pages[0].contains(u"2013,800"_qs)) << pdf.pages[0].toStdString();
    EXPECT_TRUE(pdf.pages[0].contains(u"228,800"_qs)) << pdf.pages[0].toStdString();

    // The statement of the same year: its totals are the return's.
    press(2);
    EXPECT_EQ(screen->表名(), u"消費税計算書"_qs);
    const QStringList summary = screen->説明().remove(u'\r').split(u'\n');
    ASSERT_EQ(summary.size(), 3);
    EXPECT_TRUE(summary[0].endsWith(u"= 3,500,000"_qs)) << summary[0].toStdString();
    EXPECT_TRUE(summary[1].endsWith(u"= 250,200"_qs)) << summary[1].toStdString();
    EXPECT_TRUE(summary[2].endsWith(u"= 204,000"_qs)) << summary[2].toStdString();
    screenshot::save(*screen, u"tax_statement_over_2019_10"_qs);
    // Printed, each rate's row with its own national part: 6.3 % of the old 8 % (63,000), 6.24 % of
    // the reduced (31,200).
    press(5);
    ASSERT_TRUE(services.prompts().empty());
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText statement = exportedPdf(*screen->shownReport(), u"tax_statement_over_2019_10.pdf"_qs);
    ASSERT_GE(statement.pageCount, 1);
    EXPECT_TRUE(statement.pages[0].contains(u"合計1,080,000税額4%63,000"_qs))
        << statement.pages[0].toStdString();
    EXPECT_TRUE(statement.pages[0].contains(u"合計540,000税額4%31,200"_qs))
        << statement.pages[0].toStdString();

    // The simplified method, every sale of the fifth kind (50 %): [4] 250,200, deemed 125,100 shared
    // 31,500 and 93,600 by [4]; local tax 8,500 + 26,400 (22/78 of the whole 125,100: 35,200).
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方事業区分 = 6 WHERE ID IN (511, 512, 513)"_qs);
    QTest::mouseClick(screen->check(2), Qt::LeftButton);
    press(1);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    const std::pair<int, const char16_t*> simplified[] = {{4, u"250,200"},  {7, u"125,100"},
                                                          {12, u"125,100"}, {25, u"125,100"},
                                                          {28, u"34,900"},  {33, u"160,000"}};
    for (const auto& [row, text] : simplified) EXPECT_EQ(cell(row, 4), QString::fromUtf16(text)) << row;
    screenshot::save(*screen, u"tax_simplified_return_over_2019_10"_qs);
}

// A company that takes the tax on its sales from the tax-included totals (売上の消費税積上計算 しない),
// a year over 2019-10-01: sales 1,080,540 at the old 8 %, 2,200,990 at 10 % and 540,540 at the
// reduced 8 %, all of the fourth kind (60 %). By hand: each rate's base cut down to thousands,
// 1,000,000 + 2,000,000 + 500,000, taxed 63,000 + 156,000 + 31,200; deemed 150,120, shared 37,800 and
// 112,320 by [4]; local tax 17/63 of 25,200 and 22/78 of 74,880: 6,800 + 21,120. The screen, the
// schedule and the printed return show these, not the posted taxes' 250,332.
TEST_F(TaxScreenTest, TheSimplifiedReturnTakesTheSalesTaxFromTheTaxIncludedTotals) {
    ASSERT_NO_FATAL_FAILURE(moveTheYearOver2019());
    company.execute(u"UPDATE T_会社情報 SET 売上の消費税積上計算 = 2"_qs);
    ASSERT_EQ(sfSetUDT(), QString());
    g会社.部門設定 = 2;
    addSlip(31, "2019/06/10", false, 売上高, k課税売上, 8, 1000500, 80040);
    addSlip(32, "2019/11/10", false, 売上高, k課税売上, 10, 2000900, 200090);
    addSlip(33, "2019/11/11", false, 売上高, k課税売上軽減, 8, 500500, 40040);
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方事業区分 = 5 WHERE ID IN (531, 532, 533)"_qs);
    gLocalConnection->execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 9 WHERE 文書名 IN "
        "('印刷消費税申告書', '印刷控除対象仕入税額の計算書');"_qs);
    openOverTheYear();
    QTest::mouseClick(screen->check(2), Qt::LeftButton);
    press(1);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    ASSERT_EQ(screen->表名(), u"消費税申告書"_qs);
    const std::pair<int, const char16_t*> amounts[] = {{3, u"3,500,000"}, {4, u"250,200"},  {7, u"150,120"},
                                                       {12, u"100,000"},  {25, u"100,000"}, {28, u"27,900"},
                                                       {33, u"127,900"}};
    for (const auto& [row, text] : amounts) EXPECT_EQ(cell(row, 4), QString::fromUtf16(text)) << row;
    screenshot::save(*screen, u"tax_simplified_return_from_included_totals"_qs);
    press(5);
    ASSERT_TRUE(services.prompts().empty());
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText pdf =
        exportedPdf(*screen->shownReport(), u"tax_simplified_return_from_included_totals.pdf"_qs);
    ASSERT_EQ(pdf.pageCount, 1);
    EXPECT_TRUE(pdf.pages[0].contains(u"課税標準額13,500,000"_qs)) << pdf.pages[0].toStdString();
    EXPECT_TRUE(pdf.pages[0].contains(u"消費税額2250,200"_qs)) << pdf.pages[0].toStdString();
    EXPECT_TRUE(pdf.pages[0].contains(u"127,900"_qs)) << pdf.pages[0].toStdString();
    // The return printed names the method it was computed by, not the company's stored one.
    EXPECT_TRUE(pdf.pages[0].contains(u"採用した課税制度:簡易課税"_qs)) << pdf.pages[0].toStdString();

    press(2);
    ASSERT_EQ(screen->表名(), u"控除対象仕入税額の計算書"_qs);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    EXPECT_EQ(cell(1, 3), u"250,200"_qs);
    EXPECT_EQ(cell(4, 3), u"250,200"_qs);
    EXPECT_EQ(cell(5, 3), u"150,120"_qs);
    screenshot::save(*screen, u"tax_schedule5_from_included_totals"_qs);
    press(5);
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText f5 = exportedPdf(*screen->shownReport(), u"tax_schedule5_from_included_totals.pdf"_qs);
    ASSERT_EQ(f5.pageCount, 1);
    EXPECT_TRUE(f5.pages[0].contains(u"[1]課税標準額に対する消費税額250,200"_qs))
        << f5.pages[0].toStdString();
    EXPECT_TRUE(f5.pages[0].contains(u"[5]1種類の事業の専業者の場合150,120"_qs)) << f5.pages[0].toStdString();
}

// A year over 2019-10-01 whose sales at 8 % are all on 課税売上: the September lines at the old 8 %,
// the December ones at the reduced rate, which the table keeps as 8 both. The statements on screen
// and printed name each row's rate, so the two rows of code 8 read apart; by hand, the old rate's
// national part 6.3 % of 1,000,000 (63,000), the reduced 6.24 % of 500,000 (31,200).
TEST_F(TaxScreenTest, AYearOverTheReducedRatesStartNamesTheOldAndTheReducedRate) {
    ASSERT_NO_FATAL_FAILURE(moveTheYearOver2019());
    addSlip(31, "2019/09/10", false, 売上高, k課税売上, 8, 1000000, 80000);
    addSlip(32, "2019/11/05", false, 売上高, k課税売上, 10, 2000000, 200000);
    addSlip(33, "2019/12/02", false, 売上高, k課税売上, 8, 500000, 40000);
    gLocalConnection->execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 9 WHERE 文書名 IN "
        "('印刷消費税計算書', '印刷課税売上割合計算書');"_qs);
    openOverTheYear();
    press(2);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    ASSERT_EQ(screen->表名(), u"消費税計算書"_qs);
    const char16_t* const rows[][4] = {{u"8", u"8%", u"1,000,000", u"63,000"},
                                       {u"8", u"8%(軽減)", u"500,000", u"31,200"},
                                       {u"8", u"10%", u"2,000,000", u"156,000"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell(i + 1, 1), QString::fromUtf16(rows[i][0])) << i;
        EXPECT_EQ(cell(i + 1, 3), QString::fromUtf16(rows[i][1])) << i;
        EXPECT_EQ(cell(i + 1, 4), QString::fromUtf16(rows[i][2])) << i;
        EXPECT_EQ(cell(i + 1, 7), QString::fromUtf16(rows[i][3])) << i;
    }
    screenshot::save(*screen, u"tax_statement_old_and_reduced_8"_qs);
    press(5);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText statement = exportedPdf(*screen->shownReport(), u"tax_statement_old_and_reduced_8.pdf"_qs);
    ASSERT_EQ(statement.pageCount, 1);
    const QString t = statement.pages[0];
    EXPECT_TRUE(
        t.contains(u"8課税売上本体金額1,000,000税率8%課税売上内訳消費税額80,000合計1,080,000税額4%63,000"_qs))
        << t.toStdString();
    EXPECT_TRUE(t.contains(
        u"8課税売上本体金額500,000税率8%(軽減)課税売上内訳消費税額40,000合計540,000税額4%31,200"_qs))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"税率10%課税売上内訳"_qs)) << t.toStdString();

    press(4);
    ASSERT_EQ(screen->表名(), u"課税売上割合計算書"_qs);
    EXPECT_EQ(cell(1, 3), u"8%"_qs);
    EXPECT_EQ(cell(2, 3), u"8%(軽減)"_qs);
    press(5);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    const PdfText ratio = exportedPdf(*screen->shownReport(), u"tax_sales_ratio_old_and_reduced_8.pdf"_qs);
    ASSERT_EQ(ratio.pageCount, 1);
    EXPECT_TRUE(ratio.pages[0].contains(u"8課税売上売上金額1,000,000税率8%消費税額80,000"_qs))
        << ratio.pages[0].toStdString();
    EXPECT_TRUE(ratio.pages[0].contains(u"8課税売上売上金額500,000税率8%(軽減)消費税額40,000"_qs))
        << ratio.pages[0].toStdString();
}

// Sales of trillions in March 2025 besides the company's own: the statement's row at 10 % and its
// national part as worked out by hand (the part's product at four decimals passes the range of
// money above 1.18 trillion), printed too; sales whose sum money cannot hold are refused by the
// procedure that meets them, named.
TEST_F(TaxScreenTest, SalesOfTrillionsAreStatedWhole) {
    addSlip(41, "2025/03/10", false, 売上高, k課税売上, 10, 2'000'000'000'000, 200'000'000'000);
    addSlip(42, "2025/03/11", false, 売上高, k課税売上, 10, 48'000'000'000'000, 4'800'000'000'000);
    gLocalConnection->execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 9 WHERE 文書名 = '印刷消費税計算書'"_qs);
    press(2);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    // 10 %: 1,000,000 of the company's own and 50,000,000,000,000 of the two; 7.8 % of them.
    EXPECT_EQ(cell(1, 4), u"50,000,001,000,000"_qs);
    EXPECT_EQ(cell(1, 6), u"55,000,001,100,000"_qs);
    EXPECT_EQ(cell(1, 7), u"3,900,000,078,000"_qs);
    EXPECT_TRUE(screen->説明().startsWith(u"課税標準額合計   = 50,000,001,200,000"_qs))
        << screen->説明().toStdString();
    press(5);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    const PdfText statement = exportedPdf(*screen->shownReport(), u"tax_statement_trillions.pdf"_qs);
    EXPECT_TRUE(statement.pages[0].contains(u"合計55,000,001,100,000税額4%3,900,000,078,000"_qs))
        << statement.pages[0].toStdString();

    // 900,000,001,000,000 and its tax: sums money holds, their tax-included total beyond it.
    addSlip(43, "2025/03/12", false, 売上高, k課税売上, 10, 425'000'000'000'000, 42'500'000'000'000);
    addSlip(44, "2025/03/13", false, 売上高, k課税売上, 10, 425'000'000'000'000, 42'500'000'000'000);
    press(2);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_TRUE(services.prompts()[0].contains(u"オーバーフロー"_qs)) << qPrintable(services.prompts()[0]);
    EXPECT_TRUE(services.prompts()[0].startsWith(u"sfGet各消費税"_qs)) << services.prompts()[0].toStdString();
    EXPECT_TRUE(services.prompts()[0].endsWith(u" | sf消費税計算書の呼び出しでエラー"_qs))
        << services.prompts()[0].toStdString();
}

// A year over 2019-10-01 with a bad debt of a 5 % sale written off in December (消費税V2, which it was
// sent to, has no column for the 10 % lines): sales 1,080,000 at the old 8 % and 2,200,000 at 10 %,
// the bad debt 105,000 at 5 %, purchases 550,000 at 10 %. By hand: base 3,000,000; tax 63,000 +
// 156,000; deductions 39,000 + 4,000; due 176,000. Local tax by share: a quarter of the 5 % lines'
// −4,000 (−1,000), 17/63 of 63,000 (17,000), 22/78 of 117,000 (33,000): 49,000.
TEST_F(TaxScreenTest, AYearOverTheReducedRatesStartWithABadDebtOfAFivePercentSale) {
    constexpr int 貸倒損失 = 100, k貸倒損失 = 9;
    ASSERT_NO_FATAL_FAILURE(moveTheYearOver2019());
    addSlip(21, "2019/09/10", false, 売上高, k課税売上, 8, 1000000, 80000);
    addSlip(22, "2019/11/05", false, 売上高, k課税売上, 10, 2000000, 200000);
    addSlip(23, "2019/12/10", true, 貸倒損失, k貸倒損失, 5, 100000, 5000);
    addSlip(24, "2020/01/15", true, 仕入高, k課税仕入, 10, 500000, 50000);
    openOverTheYear();
    press(1);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    ASSERT_EQ(screen->表名(), u"消費税申告書"_qs);
    const std::pair<int, const char16_t*> amounts[] = {
        {3, u"3,000,000"}, {4, u"219,000"},  {7, u"39,000"}, {9, u"4,000"},   {10, u"43,000"},
        {12, u"176,000"},  {25, u"176,000"}, {27, u""},      {28, u"49,000"}, {33, u"225,000"}};
    for (const auto& [row, text] : amounts) EXPECT_EQ(cell(row, 4), QString::fromUtf16(text)) << row;
    screenshot::save(*screen, u"tax_return_over_2019_10_with_a_5_percent_bad_debt"_qs);
}

// A screen closed while its preview is open closes the preview: no hidden window keeps the report.
TEST_F(TaxScreenTest, ClosingTheScreenClosesItsPreviewAndLetsTheReportGo) {
    gLocalConnection->execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ' WHERE 文書名 = '印刷消費税申告書';"_qs);
    press(1);
    press(5);
    ASSERT_TRUE(services.prompts().empty());
    ASSERT_NE(screen->shownReport(), nullptr);
    const std::weak_ptr<report::Report> report = screen->shownReport();
    const QPointer<report::PreviewWindow> preview = screen->shownReport()->previewWindow();
    ASSERT_TRUE(preview && preview->isVisible());
    screen->unload();
    // The screen goes at the next deferred deletion, the preview it closes at the one after.
    for (int round = 0; round < 2; ++round) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(report.expired()) << "no hidden preview keeps the report";
    EXPECT_TRUE(preview.isNull());
}

// The printed return and schedule 5 read back: the document's own printer, the period and tax
// system, amounts "#,###,###" with 0 left blank, shares "0.00%".
TEST_F(TaxScreenTest, PrintedReturnAndSchedule5) {
    gLocalConnection->execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 9 WHERE 文書名 IN "
        "('印刷消費税申告書', '印刷控除対象仕入税額の計算書');"_qs);
    press(1);
    clickCell(13, 4);
    QTest::keyClicks(QApplication::focusWidget(), u"20050"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    press(5);
    ASSERT_TRUE(services.prompts().empty());
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText pdf = exportedPdf(*screen->shownReport(), u"tax_return.pdf"_qs);
    ASSERT_EQ(pdf.pageCount, 1);
    const QString page = pdf.pages[0];
    EXPECT_TRUE(page.contains(u"消費税申告書"_qs));
    EXPECT_TRUE(page.contains(u"自2025/03/01至2025/03/31"_qs)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"採用した課税制度:"_qs));
    EXPECT_TRUE(page.contains(u"課税標準額11,200,000"_qs)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"中間納付税額1020,000"_qs));
    // 控除不足還付税額 is 0: its amount prints blank.
    EXPECT_TRUE(page.contains(u"控除不足還付税額(7-2-3)8差引税額"_qs)) << page.toStdString();

    // Schedule 5 of business kinds 3 (first kind) and 2 (kind none) on the sales lines.
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方事業区分 = 2 WHERE ID = 501"_qs);
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方事業区分 = 6 WHERE ID = 502"_qs);
    QTest::mouseClick(screen->check(2), Qt::LeftButton);
    press(2);
    ASSERT_EQ(screen->表名(), u"控除対象仕入税額の計算書"_qs);
    ASSERT_TRUE(services.prompts().empty());
    press(5);
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText f5 = exportedPdf(*screen->shownReport(), u"tax_schedule5.pdf"_qs);
    ASSERT_EQ(f5.pageCount, 1);
    EXPECT_TRUE(f5.pages[0].contains(u"付表5"_qs));
    // 1,000,000 of 1,200,000 on the first kind: 83.33 %.
    EXPECT_TRUE(f5.pages[0].contains(u"[7]/[13]第一種事業1,000,00083.33%"_qs)) << f5.pages[0].toStdString();
    EXPECT_TRUE(services.prompts().empty());
}

// The by-account table printed in the layout of its last build, on A3 landscape.
TEST_F(TaxScreenTest, PrintedTaxableAmountsByAccount) {
    gLocalConnection->execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 8, 印刷の向き = 2 "
        "WHERE 文書名 = '印刷科目別課税対象額集計表';"_qs);
    QTest::mouseClick(screen->check(1), Qt::LeftButton);
    press(3);
    ASSERT_EQ(screen->grid()->cols(), 12);
    QTest::mouseClick(screen->check(1), Qt::LeftButton);
    press(5);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText pdf = exportedPdf(*screen->shownReport(), u"tax_by_account.pdf"_qs);
    ASSERT_EQ(pdf.pageCount, 1);
    EXPECT_TRUE(pdf.pages[0].contains(u"科目別課税対象額集計表"_qs));
    EXPECT_TRUE(pdf.pages[0].contains(u"Page:1"_qs)) << pdf.pages[0].toStdString();
    EXPECT_TRUE(pdf.pages[0].contains(u"主科目名コード副科目名"_qs));
    EXPECT_TRUE(pdf.pages[0].contains(u"売上高01,316,0001,200,000116,000"_qs)) << pdf.pages[0].toStdString();
}

// The two grouped statements printed over their parent/child print data, read back: exports and
// non-taxable sales beside the fixture's sales make three kinds of sales in the order written, each
// closed by its "売上合計"; a tax of 0 prints nothing, a group sum "#,##0". The computation
// statement prints each section title as one group, in section order, though the sales section
// holds two categories.
TEST_F(TaxScreenTest, PrintedGroupedStatements) {
    constexpr int k輸出売上 = 11, k非課税売上 = 12;
    addSlip(4, "2025/03/06", false, 売上高, k輸出売上, 0, 300000, 0);
    addSlip(5, "2025/03/07", false, 売上高, k非課税売上, 0, 100000, 0);
    gLocalConnection->execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'テストプリンタ', サイズ = 9 WHERE 文書名 IN "
        "('印刷課税売上割合計算書', '印刷消費税計算書');"_qs);
    press(4);
    ASSERT_EQ(screen->表名(), u"課税売上割合計算書"_qs);
    press(5);
    ASSERT_TRUE(services.prompts().empty()) << services.prompts()[0].toStdString();
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText ratio = exportedPdf(*screen->shownReport(), u"tax_sales_ratio.pdf"_qs);
    ASSERT_EQ(ratio.pageCount, 1);
    const QString r = ratio.pages[0];
    EXPECT_TRUE(r.startsWith(u"課税売上割合計算書自2025/03/01至2025/03/31課税売上"_qs)) << r.toStdString();
    const char16_t* const expected[] = {
        u"8課税売上売上金額1,000,000税率10%消費税額100,000対価の額1,000,000",
        u"31課税売上(軽減)売上金額200,000税率8%(軽減)消費税額16,000対価の額200,000売上合計1,200,000免税売上",
        u"16輸出売上売上金額300,000税率0%消費税額対価の額300,000売上合計300,000非課税売上",
        u"17非課税売上売上金額100,000税率0%消費税額対価の額100,000売上合計100,000",
        u"(1,200,000+300,000)---------------------------------(1,200,000+300,000+100,000+0)=0.9375=93.75%",
    };
    qsizetype at = 0;
    for (const char16_t* part : expected) {
        const qsizetype found = r.indexOf(QString::fromUtf16(part), at);
        EXPECT_GE(found, at) << QString::fromUtf16(part).toStdString() << "\n" << r.toStdString();
        if (found >= 0) at = found;
    }

    press(2);
    ASSERT_EQ(screen->表名(), u"消費税計算書"_qs);
    press(5);
    ASSERT_TRUE(services.prompts().empty());
    const PdfText statement = exportedPdf(*screen->shownReport(), u"tax_statement.pdf"_qs);
    ASSERT_EQ(statement.pageCount, 1);
    const QString t = statement.pages[0];
    // 一括比例配分 at a ratio of 0.9375: Int(23,400 × 0.9375) = 21,937.
    EXPECT_TRUE(
        t.startsWith(u"消費税計算書自2025/03/01至2025/03/31控除税額の計算方法:一括比例配分方法"
                     "課税標準額合計=1,200,000消費税額合計=90,480控除対象仕入税額=21,937課税売上内訳"_qs))
        << t.toStdString();
    EXPECT_EQ(t.count(u"税額4%の合計"_qs), 2);
    EXPECT_EQ(t.count(u"課税売上内訳"_qs), 3);
    EXPECT_TRUE(t.contains(u"税額4%78,00031課税売上(軽減)本体金額200,000"_qs)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"税額4%12,480税額4%の合計90,480課税売上対応分仕入"_qs));
    EXPECT_TRUE(t.endsWith(u"税額4%23,400税額4%の合計23,400"_qs));
    EXPECT_TRUE(services.prompts().empty());
}

}  // namespace
