// The trial-balance window and the sub-account summary on the golden company: rows, colours,
// drill-downs, the text file and the printed reports read back from PDF.
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>

#include "client/context/M関数_書式.h"
#include "client/journal/frm仕訳帳.h"
#include "client/reports/frm副科目集計表.h"
#include "client/reports/frm試算表.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/SSTab.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"
#include "support/widgets/Screenshot.h"
#include "tests/client/reports/ReportScreenFixture.h"
#include "tests/runtime/report/PagePicture.h"
#include "tests/runtime/report/PdfText.h"

namespace {

constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kOrange = 33023;
constexpr uint32_t kRed = 255;

uint32_t colour(forms::FlexGrid* grid, int row, int col) {
    grid->setRow(row);
    grid->setCol(col);
    return grid->cellForeColor();
}

class ResultWindow : public ReportScreenTest {
public:
    void SetUp() override {
        ReportScreenTest::SetUp();
        // Every document prints on a named printer, so that the print preparation goes on.
        gLocalConnection->database().execute(u"UPDATE T_印刷の設定 SET プリンタ名 = 'PDF';"_qs);
        screen = openInquiry();
        ASSERT_NE(screen, nullptr);
    }
    frm試算表* show(int16_t zero = 2) {
        screen->check(0)->Value(zero);
        screen->clicked(frm試算表問い合わせ::k表示);
        QApplication::processEvents();
        frm試算表* result = screen->result();
        if (result) result->activateWindow();
        QApplication::processEvents();
        return result;
    }
    // The grid row whose 主科目名 (and 副科目名) read so; 0 when none does.
    static int rowOf(forms::FlexGrid* g, const QString& name, const QString& sub = {}) {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1) == name && g->textMatrix(r, 2) == sub) return r;
        return 0;
    }
    PdfText pdf(report::Report* report, const QString& name) {
        const QString path = screenshot::folder() + u'/' + name + QStringLiteral(".pdf");
        report->exportPdf(path);
        return PdfText::read(path);
    }
    frm試算表問い合わせ* screen = nullptr;
};

TEST_F(ResultWindow, GridsRowsAndColours) {
    frm試算表* result = show();
    ASSERT_NE(result, nullptr);
    forms::FlexGrid* balance = result->grid(0);
    EXPECT_EQ(balance->textMatrix(0, 0), u"No"_qs);
    EXPECT_EQ(balance->verticalScrollBar()->value(), 0) << "the sheet opens at its top";
    const int cash = rowOf(balance, u"現金"_qs);
    ASSERT_GT(cash, 0);
    EXPECT_EQ(balance->textMatrix(cash, 0), u"100"_qs);
    EXPECT_EQ(balance->textMatrix(cash, 3), u"480,000"_qs);
    EXPECT_EQ(balance->textMatrix(cash, 7), u"502,500"_qs);
    // Sub-account rows orange, before their account's row.
    const int sub = rowOf(balance, u"売掛金"_qs, u"甲商事"_qs);
    ASSERT_GT(sub, 0);
    EXPECT_EQ(colour(balance, sub, 1), kOrange);
    EXPECT_LT(sub, rowOf(balance, u"売掛金"_qs, u"小  計"_qs));
    // Subtotal rows: no number, blue.
    bool subtotal = false;
    for (int r = 1; r < balance->rows(); ++r)
        if (balance->textMatrix(r, 1).endsWith(u"合計"_qs)) {
            subtotal = true;
            EXPECT_EQ(balance->textMatrix(r, 0), QString());
            EXPECT_EQ(colour(balance, r, 1), kBlue);
        }
    EXPECT_TRUE(subtotal);
    // A negative amount red: 期末商品棚卸高's movement.
    forms::FlexGrid* profit = result->grid(1);
    const int closing = rowOf(profit, u"期末商品棚卸高"_qs);
    ASSERT_GT(closing, 0);
    EXPECT_EQ(profit->textMatrix(closing, 6), u"-250,000"_qs);
    EXPECT_EQ(colour(profit, closing, 6), kRed);
    // No manufacturing statement for this company; the net-income subtotal is gone.
    EXPECT_FALSE(result->grid(2)->isVisibleTo(result));
    EXPECT_EQ(rowOf(profit, u"【当期損益】合計"_qs), 0);
    // Zero rows are gone with ゼロ表示 2.
    for (int r = 1; r < profit->rows(); ++r) {
        if (profit->textMatrix(r, 0).isEmpty()) continue;
        EXPECT_NE(profit->textMatrix(r, 3) + profit->textMatrix(r, 4) + profit->textMatrix(r, 5), u"000"_qs);
    }
    result->tabs()->setCurrentIndex(0);
    screenshot::save(*result, u"result_balance"_qs);
    result->tabs()->setCurrentIndex(1);
    screenshot::save(*result, u"result_profit"_qs);
}

// A company's large balances are shown whole: the amount columns of every sheet fit the widest
// figure of the run.
TEST_F(ResultWindow, AmountColumnsFitTheWidestFigureOfTheRun) {
    frm試算表* result = show();
    ASSERT_NE(result, nullptr);
    gLocalConnection->database().execute(
        u"UPDATE T_試算表 SET 前月残高 = 58222840000, 残高 = 58222840000 WHERE 主科目名 = '現金';"_qs);
    result->SetMSFlexGrid();
    forms::FlexGrid* balance = result->grid(0);
    const int cash = rowOf(balance, u"現金"_qs);
    ASSERT_GT(cash, 0);
    ASSERT_EQ(balance->textMatrix(cash, 3), u"58,222,840,000"_qs);
    const int needed = balance->fontMetrics().horizontalAdvance(balance->textMatrix(cash, 3));
    for (int g = 0; g < 2; ++g)
        for (int c = 3; c <= 7; ++c)
            EXPECT_GT(result->grid(g)->columnWidth(c), needed + 6) << "sheet " << g << ", column " << c;
    result->tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_GT(balance->horizontalScrollBar()->maximum(), 0)
        << "the columns past the window's edge are reached by scrolling";
    screenshot::save(*result, u"result_wide_amounts"_qs);
}

// The spacer rows are inserted once per run: a refill does not add them again, 再集計 replaces them.
TEST_F(ResultWindow, SpacerRowsOncePerRun) {
    frm試算表* result = show();
    ASSERT_NE(result, nullptr);
    const auto spacers = [] {
        jet::Query q = gLocalConnection->database().query(
            u"SELECT Count(*) FROM T_試算表 WHERE 主科目の順番 = 10000 AND 小科目分類 = 15 AND 残高 Is Null;"_qs);
        q.next();
        return vb::CLng(q.value(0));
    };
    EXPECT_EQ(spacers(), 1);
    result->SetMSFlexGrid();
    EXPECT_EQ(spacers(), 1);
    result->clicked(frm試算表::k再集計);
    EXPECT_EQ(spacers(), 1);
}

// The ledger a row opens is its own run's: the row's count of lines is let go before the run, so the
// run's check for rows and the window's carried balance read the file as the run left it. (A count
// left open made both read the table as it stood before: "対象データはありません", or an earlier run's
// balance.)
TEST_F(ResultWindow, ARowsLedgerShowsTheBalanceItsRunWrote) {
    frm試算表* result = show();
    ASSERT_NE(result, nullptr);
    const int cash = rowOf(result->grid(0), u"現金"_qs);
    ASSERT_GT(cash, 0);
    gLocalConnection->database().execute(
        u"INSERT INTO T_残高参照 (帳簿No, 主科目の順番, 主科目名, 開始残高) VALUES (3, 100, '現金', 999999);"_qs);
    result->gridClicked(0, cash);
    QApplication::processEvents();
    ASSERT_NE(screen->ledger(), nullptr) << services.prompts().back().toStdString();
    jet::Query carried = gLocalConnection->database().query(
        u"SELECT 開始残高 FROM T_残高参照 WHERE 帳簿No = 3 AND 主科目の順番 = 100;"_qs);
    ASSERT_TRUE(carried.next());
    const QString written = vb::Format(carried.value(0), df金額Format());
    EXPECT_NE(written, u"999,999"_qs);
    EXPECT_EQ(screen->ledger()->label(u"Label繰越金額"_qs)->text(), written);
    screen->ledger()->unload();
}

TEST_F(ResultWindow, AccountWithSubAccountsOpensTheSummaryAndItsLinesTheLedger) {
    frm試算表* result = show();
    ASSERT_NE(result, nullptr);
    forms::FlexGrid* balance = result->grid(0);
    const int receivable = rowOf(balance, u"売掛金"_qs, u"小  計"_qs);
    ASSERT_GT(receivable, 0);
    result->gridClicked(0, receivable);
    QApplication::processEvents();
    frm副科目集計表* summary = screen->summary();
    ASSERT_NE(summary, nullptr);
    summary->activateWindow();
    QApplication::processEvents();
    forms::FlexGrid* g = summary->grid();
    QStringList names;
    for (int r = 1; r < g->rows(); ++r) names << g->textMatrix(r, 3);
    // The account's own row (named by the run) comes first by its 主副コード; a click on it opens nothing.
    EXPECT_EQ(names, (QStringList{u"小  計"_qs, u"甲商事"_qs, u"乙商店"_qs}));
    summary->gridClicked(1);
    EXPECT_EQ(screen->ledger(), nullptr);
    screenshot::save(*summary, u"summary"_qs);
    // A second summary is refused.
    result->gridClicked(0, receivable);
    EXPECT_EQ(services.prompts().back(), u"副科目集計表が開かれています"_qs);
    // A sub-account line opens its ledger; a second ledger is refused.
    summary->gridClicked(2);
    QApplication::processEvents();
    ASSERT_NE(screen->ledger(), nullptr) << services.prompts().back().toStdString();
    EXPECT_EQ(screen->ledger()->caption(), u"帳面"_qs);
    EXPECT_EQ(vb::CStr(udt試算表条件.主副コードFrom), u"01310001"_qs);
    summary->gridClicked(3);
    EXPECT_EQ(services.prompts().back(), u"帳面が開かれています"_qs);
    // 印刷 prints the summary on the document's printer (here the PDF of its report).
    summary->clicked(frm副科目集計表::kプレビュー);
    ASSERT_NE(summary->shownReport(), nullptr);
    const PdfText printed = pdf(summary->shownReport(), u"summary"_qs);
    ASSERT_EQ(printed.pageCount, 1);
    EXPECT_TRUE(printed.pages[0].contains(u"副科目集計表"_qs));
    EXPECT_TRUE(printed.pages[0].contains(u"甲商事"_qs));
}

TEST_F(ResultWindow, PrintedTrialBalance) {
    struct Case {
        int16_t withoutSubAccounts;
        bool showsSub;
    };
    for (const Case c : {Case{2, true}, Case{1, false}}) {
        screen->check(3)->Value(c.withoutSubAccounts);
        frm試算表* result = show();
        ASSERT_NE(result, nullptr);
        result->clicked(frm試算表::kプレビュー);
        ASSERT_NE(result->shownReport(), nullptr);
        const PdfText printed = pdf(result->shownReport(), u"trialbalance%1"_qs.arg(c.withoutSubAccounts));
        const QString all = printed.pages.join(QString());
        EXPECT_TRUE(all.contains(u"【全社】"_qs));
        EXPECT_TRUE(all.contains(u"貸借対照表"_qs));
        EXPECT_TRUE(all.contains(u"502,500"_qs));
        EXPECT_FALSE(all.contains(u"製造原価報告書"_qs));
        EXPECT_EQ(all.contains(u"甲商事"_qs), c.showsSub);
        // The longest labels print whole, set smaller to fit the account name's cell.
        EXPECT_TRUE(all.contains(u"負債・資本の部計合計1,730,000"_qs)) << qPrintable(all);
        EXPECT_TRUE(all.contains(u"その他の資本剰余金合計0"_qs));
        savePagePicture(result->shownReport()->document(), 0,
                        u"trialbalance%1_page1"_qs.arg(c.withoutSubAccounts));
        result->unload();
        QApplication::processEvents();
    }
}

// Labels too long for the account name's cell at the smallest size wrap to a second line and the row
// grows: a 45-character account name, the subtotal of 法人税、住民税及び事業税 and the capital
// subtotal print whole, each in one text of its row, and the next row starts below it.
TEST_F(ResultWindow, LongLabelsWrapInTheirRowInsteadOfBeingCut) {
    const QString longName =
        u"通信費及び情報システム関連費用クラウド利用料通信回線使用料保守料及び機器賃借料を含むもの等"_qs;
    ASSERT_EQ(longName.size(), 45);
    company.execute(u"UPDATE T_主科目 SET 主科目名 = '%1' WHERE 主科目ID = 87"_qs.arg(longName));
    frm試算表* result = show(1);
    ASSERT_NE(result, nullptr);
    result->clicked(frm試算表::kプレビュー);
    ASSERT_NE(result->shownReport(), nullptr);
    const report::Document& document = result->shownReport()->document();
    for (const QString& label :
         {longName, u"法人税、住民税及び事業税合計"_qs, u"【新株式払込金又は新株式申込証拠金】合計"_qs}) {
        SCOPED_TRACE(label.toStdString());
        bool found = false;
        for (const report::Page& page : document.pages)
            for (const report::PageText& text : page.texts)
                if (QString(text.text).remove(u'\n') == label) {
                    found = true;
                    EXPECT_FALSE(text.overflows);
                }
        EXPECT_TRUE(found);
    }
    // The code heading stays inside its column's rule.
    const int left = result->shownReport()->leftMargin;
    for (const report::PageText& text : document.pages[0].texts)
        if (text.text == u"コード"_qs) {
            EXPECT_LE(text.rect.right(), left + 567);
        }
    // Every page carries the page header and the statement's heading with its column titles; page 2
    // goes on with its first row of accounts right under them, not with the blank row before it.
    ASSERT_GE(document.pages.size(), 3u);
    for (size_t p = 0; p < document.pages.size(); ++p) {
        SCOPED_TRACE(p);
        QStringList texts;
        for (const report::PageText& text : document.pages[p].texts) texts << text.text;
        for (const QString& title : {u"試算表"_qs, u"【全社】"_qs, u"コード"_qs, u"主科目名"_qs,
                                     u"繰越残高"_qs, u"借方"_qs, u"貸方"_qs, u"当月残高"_qs, u"残高"_qs})
            EXPECT_TRUE(texts.contains(title)) << qPrintable(title);
        EXPECT_TRUE(texts.contains(u"貸借対照表"_qs) || texts.contains(u"損益計算書"_qs));
        // Each heading stands over rows of its statement: a row starts right under its column titles.
        for (const report::PageText& heading : document.pages[p].texts) {
            if (heading.text != u"コード"_qs) continue;
            const int under = heading.rect.bottom();
            int rows = 0;
            for (const report::PageText& text : document.pages[p].texts)
                if (text.rect.top() > under && text.rect.top() - under < 100) ++rows;
            EXPECT_GT(rows, 0) << "a heading without rows at " << under;
        }
    }
    // The PDF's pages read back the same: each one with the page header and the column titles.
    const PdfText printed = pdf(result->shownReport(), u"trialbalance_long_labels"_qs);
    ASSERT_EQ(size_t(printed.pageCount), document.pages.size());
    for (int p = 0; p < printed.pageCount; ++p)
        EXPECT_TRUE(printed.pages[p].contains(u"【全社】"_qs) &&
                    printed.pages[p].contains(u"Page:%1"_qs.arg(p + 1)) &&
                    printed.pages[p].contains(u"コード主科目名副科目名繰越残高借方貸方当月残高残高"_qs))
            << qPrintable(printed.pages[p].left(200));
    int headings = -1, first = -1;
    for (const report::PageText& text : document.pages[1].texts) {
        if (text.text == u"コード"_qs) headings = text.rect.bottom();
        if (text.text == u"資産の部合計"_qs) first = text.rect.top();
    }
    ASSERT_GT(headings, 0);
    EXPECT_GT(first, headings);
    EXPECT_LT(first - headings, 100) << "no blank row between the column titles and the first row";
    savePagePicture(document, 0, u"trialbalance_long_labels_page1"_qs);
    savePagePicture(document, 1, u"trialbalance_long_labels_page2"_qs);
    savePagePicture(document, 2, u"trialbalance_long_labels_page3"_qs);
    result->unload();
    QApplication::processEvents();
}

TEST_F(ResultWindow, TextFile) {
    frm試算表* result = show();
    ASSERT_NE(result, nullptr);
    result->clicked(frm試算表::kデータ);
    ASSERT_NE(result->viewer(), nullptr);
    EXPECT_TRUE(result->csvSql().contains(u"Type"_qs));
}

TEST_F(ResultWindow, NoPrinterNamed) {
    gLocalConnection->database().execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = '' WHERE 文書名 = '試算表印刷';"_qs);
    frm試算表* result = show();
    ASSERT_NE(result, nullptr);
    result->clicked(frm試算表::k印刷);
    EXPECT_EQ(services.prompts().back(), u"プリンターがありません"_qs);
    EXPECT_EQ(result->shownReport(), nullptr);
}

}  // namespace
