// The print data of the laid-out statements and the statements report, written to PDF and read back.
#include <QDir>

#include "client/reports/statements/ui/Report決算書.h"
#include "client/reports/statements/決算書印刷データ.h"
#include "client/reports/statements/決算書報告式.h"
#include "client/reports/statements/決算書日付.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Recordset.h"
#include "tests/client/statements/StatementsFixture.h"
#include "tests/runtime/report/PagePicture.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Takes the golden company's statements from their laid-out table rows to nested print data and on
// to a PDF whose text is read back. Each fixture test first calls laidOut(), then may change the
// tables by SQL, and then has sfRst決算書印刷データ設定 build the recordset, so a table change shows only
// after the next build. The levels are checked through column() and chapter(), the pages through
// print(). CoverDates needs none of this and checks the date texts alone.
class PrintTest : public StatementsTest {
public:
    void SetUp() override {
        testApp();
        StatementsTest::SetUp();
    }
    // Each step works on what the one before left in the tables, so the order is fixed. An empty
    // string means success; otherwise the returned text shows up in the failure message. The
    // ASSERT macros return from this method only, not from the calling test.
    void laidOut() {
        ASSERT_EQ(run(), QString());
        ASSERT_EQ(sf報告式(1), QString());
        sf副科目名消去();
    }
    // The chapter texts of one column over the rows of a level.
    static QStringList column(ado::Recordset& level, const QString& name) {
        QStringList texts;
        for (level.moveFirst(); !level.eof(); level.moveNext())
            texts << dfNullToStr(level.field(name).value());
        // Back to the first row, because chapter() reads the parent's current row. Without this a
        // chapter taken after column() would be asked for past the last row.
        level.moveFirst();
        return texts;
    }
    // The rows of the next level hang as a recordset in a field of the parent's current row, so
    // the result depends on where the parent stands.
    static std::shared_ptr<ado::Recordset> chapter(ado::Recordset& parent, const QString& name) {
        return parent.field(name).value().objectAs<ado::Recordset>();
    }
    // Fills the cover fields with fixed values the tests look for, exports to the test's local
    // directory and returns the text read from that file. With a name in pictures, each page is
    // also saved as a picture.
    PdfText print(ado::Recordset& rst, const QString& pictures = {}) {
        auto report = std::make_shared<Report決算書>();
        report->set会社名(u"黄金商事株式会社"_qs);
        report->set住所1(u"東京都千代田区一丁目"_qs);
        report->set期(u"第 12 期"_qs);
        report->set自(df表紙日付(u"自 "_qs, QDate(2024, 4, 1)));
        report->set至(df表紙日付(u"至 "_qs, QDate(2025, 3, 31)));
        report->set税(u"税込"_qs);
        report->setDataSource(rst);
        const QString path = QDir(localDir.path()).filePath(u"statements.pdf"_qs);
        report->exportPdf(path);
        // Pages count from 0 but picture names from 1: three pages with "statements_page" give
        // statements_page1 to statements_page3.
        for (int page = 0; !pictures.isEmpty() && page < report->pageCount(); ++page)
            savePagePicture(report->document(), page, pictures + QString::number(page + 1));
        // KEEP_PDF holds a target path. QFile::copy does not overwrite, so the old file has to go
        // first; after several tests the last printed PDF remains.
        if (qEnvironmentVariableIsSet("KEEP_PDF")) {
            QFile::remove(qEnvironmentVariable("KEEP_PDF"));
            QFile::copy(path, qEnvironmentVariable("KEEP_PDF"));
        }
        return PdfText::read(path);
    }
};

// The cases sit on the era change: 30 April 2019 is still 平成31年 (2019 - 1988), the next day is
// 令和元年, and 2030 gives 令和12年 (2030 - 2018). On the cover a one-digit month or day is padded with a
// blank, the year is not.
TEST(CoverDates, EraTexts) {
    const struct {
        QString prefix;
        QDate date;
        QString text;
    } cases[] = {
        {u"自 "_qs, QDate(2019, 5, 1), u"自 令和元年 5月 1日"_qs},
        {u"至 "_qs, QDate(2019, 4, 30), u"至 平成31年 4月30日"_qs},
        {u"自 "_qs, QDate(2020, 4, 1), u"自 令和2年 4月 1日"_qs},
        {u"至 "_qs, QDate(2021, 3, 31), u"至 令和3年 3月31日"_qs},
        {u"自 "_qs, QDate(2018, 4, 1), u"自 平成30年 4月 1日"_qs},
        {u"至 "_qs, QDate(2030, 12, 31), u"至 令和12年12月31日"_qs},
        {u"自 "_qs, QDate(1989, 4, 1), u"自 平成元年 4月 1日"_qs},
    };
    for (const auto& c : cases) EXPECT_EQ(df表紙日付(c.prefix, c.date), c.text);
    EXPECT_EQ(df決算書日付(QDate(2019, 5, 1)), u"令和元年5月1日"_qs) << "the line texts write 元年 too";
}

// The six levels of the golden company: one department without a name, its statements in order,
// and the lines of a group.
TEST_F(PrintTest, SixLevels) {
    laidOut();
    std::shared_ptr<ado::Recordset> rst;
    ASSERT_EQ(sfRst決算書印刷データ設定(rst), QString());
    ASSERT_TRUE(rst);
    EXPECT_EQ(column(*rst, u"部門の名"_qs), QStringList{QString()});
    auto statements = chapter(*rst, u"rst決算書sub1"_qs);
    ASSERT_EQ(g会社.業種区分, 2) << "a company without manufacturing";
    EXPECT_EQ(column(*statements, u"表名"_qs), (QStringList{u"貸借対照表"_qs, u"損益計算書"_qs}));
    // The statements stand on their first row again, so these are the blocks of 貸借対照表.
    auto blocks = chapter(*statements, u"rst決算書sub2"_qs);
    EXPECT_EQ(column(*blocks, u"【決算部】"_qs), (QStringList{u"資産の部"_qs, u"負債・資本の部"_qs}));
    auto sections = chapter(*blocks, u"rst決算書sub3"_qs);
    auto groups = chapter(*sections, u"rst決算書sub4"_qs);
    EXPECT_EQ(column(*groups, u"科目分類名"_qs).first(), u"流動資産"_qs);
    auto lines = chapter(*groups, u"rst決算書sub5"_qs);
    EXPECT_TRUE(column(*lines, u"摘要1"_qs).contains(u"商品"_qs));

    // A line of the cost report: shown for a manufacturer, left out otherwise.
    gLocalConnection->execute(
        u"INSERT INTO T_決算書 (主科目の順番, 主科目名, 残高, 小科目分類, 科目分類, 部番号, 集計No, "
        u"決算の部No, 摘要1, "
        u"金額1, 貸借区分) VALUES (800, '賃金', 1000, 40, 40, 8, 8, 8, '賃金', 1000, '借+')"_qs);
    ASSERT_EQ(sfRst決算書印刷データ設定(rst), QString());
    EXPECT_EQ(column(*chapter(*rst, u"rst決算書sub1"_qs), u"表名"_qs).size(), 2);
    // The table stays as it is; only the company's kind changes, and the inserted row now yields a
    // third statement.
    g会社.業種区分 = 1;
    ASSERT_EQ(sfRst決算書印刷データ設定(rst), QString());
    EXPECT_EQ(column(*chapter(*rst, u"rst決算書sub1"_qs), u"表名"_qs).last(), u"製造原価報告書"_qs);
}

// The first statement without a block no longer hides the lines of the others; a table without any
// printable line is empty.
TEST_F(PrintTest, EmptyOnlyWithoutAnyLine) {
    laidOut();
    gLocalConnection->execute(u"UPDATE T_科目分類 SET 【決算部】No = 0 WHERE 決算表No <= 1"_qs);
    std::shared_ptr<ado::Recordset> rst;
    ASSERT_EQ(sfRst決算書印刷データ設定(rst), QString());
    ASSERT_TRUE(rst);
    // Only 残高 is cleared and 金額1 keeps its values, so it is the balance that decides whether a
    // line is printable. The failing call must also reset rst, which still holds the earlier
    // result.
    gLocalConnection->execute(u"UPDATE T_決算書 SET 残高 = 0"_qs);
    EXPECT_EQ(sfRst決算書印刷データ設定(rst), u"RecordSet is Empty"_qs);
    EXPECT_FALSE(rst);
}

// The PDF: the cover, then each statement on pages of its own, amounts with separators, 0 blank, the
// brackets of an outer description stripped.
TEST_F(PrintTest, Pdf) {
    laidOut();
    gLocalConnection->execute(u"UPDATE T_決算書 SET 摘要2 = '【売上総利益】' WHERE 主科目の順番 = 40002"_qs);
    gLocalConnection->execute(u"UPDATE T_決算書 SET 金額1 = 0 WHERE 主科目の順番 = 513"_qs);
    std::shared_ptr<ado::Recordset> rst;
    ASSERT_EQ(sfRst決算書印刷データ設定(rst), QString());
    const PdfText pdf = print(*rst, u"statements_page"_qs);
    ASSERT_EQ(pdf.pageCount, 3) << "the cover and one page per statement";
    const QString cover = pdf.pages[0];
    // Blanks are gone from the texts in pages: the cover was given "第 12 期" and is searched for
    // "第12期". For the same reason a label and its amount stand side by side in the checks below.
    for (const QString& text : {u"決算報告書"_qs, u"第12期"_qs, u"自令和6年4月1日"_qs, u"至令和7年3月31日"_qs,
                                u"黄金商事株式会社"_qs, u"東京都千代田区一丁目"_qs})
        EXPECT_TRUE(cover.contains(text)) << qPrintable(text);
    EXPECT_FALSE(cover.contains(u"貸借対照表"_qs));
    EXPECT_TRUE(pdf.pages[1].contains(u"貸借対照表"_qs));
    EXPECT_TRUE(pdf.pages[1].contains(u"令和7年3月31日現在"_qs));
    EXPECT_TRUE(pdf.pages[1].contains(u"単位:円"_qs));
    EXPECT_TRUE(pdf.pages[1].contains(u"商品250,000"_qs)) << qPrintable(pdf.pages[1]);
    EXPECT_TRUE(pdf.pages[1].contains(u"流動資産合計2,022,500"_qs));
    EXPECT_TRUE(pdf.pages[1].contains(u"負債・資本の部計合計2,022,500"_qs)) << "the longest label whole";
    EXPECT_FALSE(pdf.pages[1].contains(u"損益計算書"_qs));
    const QString income = pdf.pages[2];
    EXPECT_TRUE(income.contains(u"損益計算書"_qs));
    EXPECT_TRUE(income.contains(u"税込"_qs));
    EXPECT_TRUE(income.contains(u"売上総利益270,000"_qs)) << qPrintable(income);
    EXPECT_FALSE(income.contains(u"【"_qs));
    EXPECT_TRUE(income.contains(u"期末商品棚卸高\n"_qs) || !income.contains(u"期末商品棚卸高0"_qs));
    EXPECT_TRUE(income.contains(u"前期繰越利益500,000"_qs));
    EXPECT_TRUE(income.contains(u"法人税、住民税及び事業税合計-30,000"_qs)) << "the longest label whole";
}

// A block whose one section bears the block's own name prints that heading once; blocks of several
// sections keep every section heading. The same for the whole company and for each department.
TEST_F(PrintTest, EachHeadingOnce) {
    laidOut();
    struct Case {
        const char* name;
        QStringList departments;
    };
    // The order matters, since both cases work on the same table: the second one renames the rows
    // the first has printed.
    const Case cases[] = {{"company", {QString()}}, {"departments", {u"【本社】"_qs, u"【営業部】"_qs}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.departments.size() > 1) {
            const QString columns =
                u"Type, 主科目ID, 主科目の順番, 主科目名, 副科目のコード, 副科目名, 小科目分類, 科目分類, "
                u"部番号, "
                u"集計No, 貸借区分, 残高, 決算の部No, 摘要1, 摘要2, 金額1, 金額2, 日付"_qs;
            gLocalConnection->execute(u"UPDATE T_決算書 SET 部門の順番 = 1, 部門名 = '本社'"_qs);
            // Copies every row of the first department into a second. The UPDATE before it must
            // have run, as the WHERE picks its rows by the number set there. Both %1 markers are
            // filled by the one arg() call, which keeps the column lists equal.
            gLocalConnection->execute(
                u"INSERT INTO T_決算書 (部門の順番, 部門名, %1) SELECT 2, '営業部', %1 "
                u"FROM T_決算書 WHERE 部門の順番 = 1"_qs.arg(columns));
        }
        std::shared_ptr<ado::Recordset> rst;
        ASSERT_EQ(sfRst決算書印刷データ設定(rst), QString());
        const PdfText pdf =
            print(*rst, c.departments.size() > 1 ? u"statements_departments_page"_qs : QString());
        ASSERT_EQ(pdf.pageCount, 1 + 2 * c.departments.size()) << "the cover and two statements each";
        for (int d = 0; d < c.departments.size(); ++d) {
            QStringList headings;
            // Two pages for each department after the cover: d = 0 reads pages 1 and 2, d = 1
            // reads 3 and 4.
            for (int page : {1 + 2 * d, 2 + 2 * d})
                for (const QString& line : pdf.rawPages[page].split(u'\n'))
                    if (line.trimmed().endsWith(u"の部"_qs) || line.trimmed().endsWith(u"の計算"_qs))
                        headings << PdfText::withoutBlanks(line);
            // Comparing the joined list catches a repeated, a lost and a misplaced heading alike.
            EXPECT_EQ(headings.join(u' ').toStdString(),
                      "資産の部 負債・資本の部 負債の部 資本の部 経常損益の部 営業損益の部 営業外損益の部 "
                      "特別損益の部 当期未処分利益の計算");
            EXPECT_TRUE(pdf.pages[1 + 2 * d].contains(c.departments[d])) << qPrintable(pdf.pages[1 + 2 * d]);
        }
    }
}

// A statement longer than a page: every page it continues on starts with its heading (name, date,
// company, unit), as every page of the report carries its header.
// In department mode the department's name goes on with the heading to every page.
class LongStatement : public PrintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LongStatement, EveryPageCarriesItsHeading) {
    const bool department = GetParam();
    laidOut();
    // 摘要1 is left out because each copied line gets a text of its own.
    const QString columns =
        u"Type, 部門の順番, 部門名, 主科目ID, 主科目の順番, 主科目名, 小科目分類, 科目分類, 部番号, "
        u"集計No, 貸借区分, 決算の部No, 金額1, 残高, 日付"_qs;
    // The copies carry 主科目の順番 150 too, so the Left() condition keeps them from being copied again;
    // otherwise the rows would double with each pass. Nz is needed because a comparison with Null
    // would drop the source row.
    for (int n = 1; n <= 80; ++n)
        gLocalConnection->execute(
            u"INSERT INTO T_決算書 (%1, 摘要1) SELECT %1, '明細%2' FROM T_決算書 WHERE "
            u"主科目の順番 = 150 AND Left(Nz(摘要1, ''), 2) <> '明細'"_qs.arg(columns)
                .arg(n));
    // Runs after the inserts so that the 80 new lines belong to the department as well.
    if (department) gLocalConnection->execute(u"UPDATE T_決算書 SET 部門の順番 = 2, 部門名 = '東店'"_qs);
    std::shared_ptr<ado::Recordset> rst;
    ASSERT_EQ(sfRst決算書印刷データ設定(rst), QString());
    const PdfText pdf =
        print(*rst, department ? u"statements_department_long_page"_qs : u"statements_long_page"_qs);
    ASSERT_GE(pdf.pageCount, 4) << "the cover, the balance sheet on two pages at least, the income statement";
    int sheetPages = 0;
    for (int p = 1; p < pdf.pageCount; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pdf.pages[p].contains(u"単位:円"_qs)) << qPrintable(pdf.pages[p]);
        EXPECT_TRUE(pdf.pages[p].contains(u"黄金商事株式会社"_qs));
        // Checks both ways: the name is on every page in department mode and on none in company
        // mode.
        EXPECT_EQ(pdf.pages[p].contains(u"【東店】"_qs), department);
        if (pdf.pages[p].contains(u"明細"_qs)) {
            ++sheetPages;
            EXPECT_TRUE(pdf.pages[p].contains(u"貸借対照表"_qs));
        }
    }
    // Makes sure the sheet really ran over a page break; on a single page the loop would prove
    // nothing about continued pages.
    EXPECT_GE(sheetPages, 2);
}

// Bool() runs the test with false and true, and the lambda turns these into the name endings
// "company" and "departments".
INSTANTIATE_TEST_SUITE_P(Modes, LongStatement, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "departments" : "company"; });

}  // namespace
