// The transition layouts written to PDF and read back: the transition table in its three widths
// and the debit and credit transition as the screen previews it.
#include <QDir>
#include <QTest>

#include "client/reports/transition/Report推移表.h"
#include "client/reports/transition/frm推移表.h"
#include "client/transition/TransitionFixture.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"
#include "tests/runtime/report/PdfText.h"

namespace {

// Fills the work tables with fixed rows, writes the report layouts to PDF and compares the text
// read back from the file. The transition table is built directly with newReport推移表 and given its
// data source and paper by hand, once per width. The debit and credit layout is taken from the
// screen after a click on its preview button, so the screen's own preparation of the rows is
// covered as well. Most checks work on lines with the blanks removed, where neighbouring cells run
// together into one string.
class TransitionReportTest : public TransitionFixture {
protected:
    PdfText print(report::Report& report, const QString& name) {
        // Beside the screen pictures, for a person to look at.
        const QString path = QDir(screenshot::folder()).filePath(name + QStringLiteral(".pdf"));
        report.exportPdf(path);
        return PdfText::read(path);
    }
    // The lines of the first page that hold the text (blanks removed).
    static QStringList linesWith(const PdfText& pdf, const QString& text) {
        // value(0) yields an empty text when the PDF has no page, so the result is then an empty
        // list and the caller's comparison fails instead of the program.
        QStringList found;
        for (const QString& line : pdf.rawPages.value(0).split(u'\n'))
            if (PdfText::withoutBlanks(line).contains(text)) found << PdfText::withoutBlanks(line);
        return found;
    }
};

TEST_F(TransitionReportTest, HeadingsOfTheThreeWidthsZerosBlankAndMinusSigns) {
    struct Case {
        int periods;
        const char16_t* first;
        const char16_t* eighth;
        const char16_t* last;
    };
    // The eighth label tells the widths apart. Counting from April, index 7 is November; with 期首
    // in front it moves back to October; with 中間 after September's 期中 it is that 中間 entry itself.
    const Case cases[] = {
        {12, u"2023年04月", u"2023年11月", u"2024年03月"},
        {14, u"2023年04月期首", u"2023年10月期中", u"2024年03月決算"},
        {15, u"2023年04月期首", u"2023年09月中間", u"2024年03月決算"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.periods);
        const QStringList labels = periodLabels(c.periods);
        ASSERT_EQ(labels.size(), c.periods);
        EXPECT_EQ(labels.first(), QString::fromUtf16(c.first));
        EXPECT_EQ(labels[7], QString::fromUtf16(c.eighth));
        EXPECT_EQ(labels.last(), QString::fromUtf16(c.last));
        // Drops and creates T_推移表 anew, because the number of amount columns changes with each
        // case.
        fillTransitionTable(labels);
        ado::Recordset rst;
        // Sorting by code and type puts 発生 before 累計 within an account, and the totals, stored
        // under code 10000, after the accounts.
        rst.open(
            QStringLiteral("SELECT T_推移表.* From T_推移表 ORDER BY T_推移表.[コード], T_推移表.[Type];"),
            gLocalConnection);
        auto report = newReport推移表(c.periods);
        report->set税(QStringLiteral("税込"));
        report->set月の推移(periodTable(labels));
        report->setDataSource(rst);
        report::PrinterSetup a3;
        a3.プリンタ名 = QStringLiteral("テストプリンタ");
        // 8 is the number the fixture's printer catalogue pairs with A3, which the page size read
        // back must confirm.
        a3.サイズ = 8;
        a3.印刷の向き = 2;
        report->setPrinterSetup(a3);
        report->leftMargin = report->rightMargin = report->topMargin = report->bottomMargin = 720;
        const PdfText pdf = print(*report, QStringLiteral("推移表%1").arg(c.periods));
        ASSERT_EQ(pdf.pageCount, 1);
        EXPECT_TRUE(pdf.pageSize.contains(QStringLiteral("A3"))) << pdf.pageSize.toStdString();
        EXPECT_EQ(pdf.title, QStringLiteral("推移表"));
        // Every period heading in order, then the total's.
        EXPECT_EQ(linesWith(pdf, labels.first()).value(0),
                  QStringLiteral("コード摘要") + labels.join(QString()) + QStringLiteral("合計"))
            << pdf.rawPages[0].toStdString();
        EXPECT_EQ(linesWith(pdf, QStringLiteral("税込")).size(), 1);
        // Zeros and Null print nothing; negatives with a leading minus.
        EXPECT_EQ(linesWith(pdf, QStringLiteral("現金発生")).value(0),
                  QStringLiteral("100現金発生400,000-250,000300,000450,000"));
        // The raw text still has its blanks, so this shows the minus sign directly before the
        // digits, which the comparison above could not.
        EXPECT_TRUE(pdf.rawPages[0].contains(QStringLiteral("-250,000")));
        // The total rows: no code, their name and type.
        const QStringList totals = linesWith(pdf, QStringLiteral("合計発生"));
        ASSERT_EQ(totals.size(), 1);
        // The first total is 400,000 + 1,234,567 = 1,634,567. The zeros of the second and fourth
        // periods leave no trace between the amounts.
        EXPECT_TRUE(totals[0].startsWith(QStringLiteral("合計発生1,634,567-250,000300,000")))
            << totals[0].toStdString();
        // 10000 is the stored code that sorts the totals last; it must not reach the paper.
        EXPECT_TRUE(linesWith(pdf, QStringLiteral("10000")).isEmpty());
    }
}

TEST_F(TransitionReportTest, DebitCreditNamesOnceZeroAsDigitAndThePeriod) {
    const QStringList labels = periodLabels(12);
    fillDebitCreditTable(labels);
    auto* screen = new frm推移表;
    screen->setDestroyOnUnload(true);
    screen->set税(QStringLiteral("税込"));
    screen->showForm();
    screen->set月の推移(periodTable(labels));
    screen->setタイトル(QStringLiteral("推移表貸借"));
    QTest::mouseClick(screen->button(5), Qt::LeftButton);
    ASSERT_NE(screen->shownReport(), nullptr);
    const PdfText pdf = print(*screen->shownReport(), QStringLiteral("推移表貸借"));
    ASSERT_EQ(pdf.pageCount, 1);
    const QString text = pdf.pages[0];
    EXPECT_TRUE(text.contains(QStringLiteral("貸借の推移表")));
    EXPECT_TRUE(text.contains(QStringLiteral("2023年04月から2024年03月税込")));
    // The caption is compared with its wide and narrow blanks, which the page text above has lost.
    EXPECT_EQ(screen->shownReport()
                  ->section(QStringLiteral("Sectionヘッダー"))
                  .control(QStringLiteral("Label会計期間"))
                  .caption,
              QStringLiteral("2023年04月　から　2024年03月  税込"));
    EXPECT_TRUE(text.contains(QStringLiteral("年月主科目名副科目名前月残高借方残高貸方残高当月残高")));
    // Twelve rows per account are printed, but the name appears on the first of them alone.
    EXPECT_EQ(text.count(QStringLiteral("現金")), 1);
    EXPECT_EQ(text.count(QStringLiteral("売上高")), 1);
    // Opening 5,000, debit 1,000, credit 0, closing 6,000. May then opens at 6,000 and the credit
    // of 8,000 takes it to -2,000.
    EXPECT_EQ(linesWith(pdf, QStringLiteral("2023年04月現金")).value(0),
              QStringLiteral("2023年04月現金5,0001,00006,000"));
    // May has a line for each account; the first is cash because account 100 is printed before
    // 500.
    EXPECT_EQ(linesWith(pdf, QStringLiteral("2023年05月")).value(0),
              QStringLiteral("2023年05月6,00008,000-2,000"));
    // The table itself keeps every account name.
    ado::Recordset rst;
    // Printing a name once must not be done by clearing it in the table, since the export reads
    // the names from there.
    rst.open(QStringLiteral("SELECT Count(*) AS n FROM T_推移表貸借 WHERE 主科目名 Is Null;"),
             gLocalConnection);
    EXPECT_EQ(vb::CLng(rst.value(QStringLiteral("n"))), 0);
    screen->unload();
}

}  // namespace
