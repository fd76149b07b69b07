// The journal list report over T_仕訳データ, written to PDF and read back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include "client/context/ProgramGlobals.h"
#include "client/journal/Report仕訳検索.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/report/FieldText.h"
#include "runtime/vb/Clock.h"
#include "schema/Schema.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Prints rows of T_仕訳データ through Report仕訳検索 and checks the text of the resulting PDF. Each fixture
// test gets a new local database, opened as the global gLocalConnection. A test inserts its rows
// with line() first and then calls print(), which queries them, lays out the report, exports it
// and reads the pages back as strings. The plain test between the fixture tests needs no database
// and checks amount formats and the names of the type codes.
class JournalReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, path);
        gLocalConnection = std::make_shared<ado::Connection>();
        gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    }
    void TearDown() override {
        // The connection is closed and dropped before closeUnusedFiles runs, so that it no longer
        // holds the database file. The temporary directory goes later, with the fixture object.
        gLocalConnection->close();
        gLocalConnection.reset();
        jet::closeUnusedFiles();
    }
    // A journal line as kind 1 writes it.
    void line(int id, int order, const QDate& date, int journalType, int slipType, int debit, int credit,
              const QString& text, const QString& taxMark = {}, const QString& tax = QStringLiteral("Null")) {
        // %9 and %10 each appear twice, so the entered amount and the booked amount of a side are
        // equal. The text goes between single quotes as it is and must not contain one; tax goes
        // in bare, so its default becomes an SQL Null.
        gLocalConnection->execute(QStringLiteral("INSERT INTO T_仕訳データ (明細ID, ID, 月度, 順番, "
                                                 "伝票タイプ, 仕訳タイプ, 日付, 借方主科目の順番, "
                                                 "借方主科目名, 貸方主科目の順番, 貸方主科目名, 摘要, "
                                                 "借方入力金額, 貸方入力金額, 借方金額, 貸方金額, "
                                                 "借方カッコ, 借方の税金額) VALUES (%1, %2, %3, %4, %5, %6, "
                                                 "#%7#, 100, '現金', 500, '売上高', '%8', %9, "
                                                 "%10, %9, %10, '%11', %12);")
                                      .arg(id * 10 + order)
                                      .arg(id)
                                      .arg(date.year() * 100 + date.month())
                                      .arg(order)
                                      .arg(slipType)
                                      .arg(journalType)
                                      .arg(date.toString(QStringLiteral("yyyy/MM/dd")), text)
                                      .arg(debit)
                                      .arg(credit)
                                      .arg(taxMark, tax));
    }
    PdfText print() {
        // With the clock fixed, whatever the report takes from it is the same on each run; it is
        // reset after the export.
        vb::Clock::setFixed(QDateTime(QDate(2024, 8, 1), QTime(9, 0)));
        std::shared_ptr<ado::Recordset> rst;
        // An empty string means that rows were found; otherwise the function returns a message.
        EXPECT_EQ(Report仕訳検索::sf仕訳検索データ(rst), QString());
        auto report = std::make_shared<Report仕訳検索>();
        // The stock margins of its document, with which the list screen prints it (at the layout's
        // own 1440 the layout is wider than A4).
        report->leftMargin = report->rightMargin = 720;
        report->setDataSource(*rst);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("journal.pdf"));
        report->exportPdf(path);
        vb::Clock::reset();
        return PdfText::read(path);
    }
    QTemporaryDir dir;
};

TEST_F(JournalReportTest, MonthsOnPagesOfTheirOwnWithSlipAndMonthTotals) {
    line(1, 1, QDate(2024, 6, 3), 3, 2, 1200, 1200, QStringLiteral("六月の一"));
    // A credit of 0 makes the two sides of slip 1 differ, so a total taken from the wrong side
    // would show.
    line(1, 2, QDate(2024, 6, 3), 3, 2, 800, 0, QStringLiteral("六月の二"), QStringLiteral("("),
         QStringLiteral("73"));
    line(2, 1, QDate(2024, 6, 20), 7, 3, 3000, 3000, QStringLiteral("決算の行"));
    line(3, 1, QDate(2024, 7, 1), 1, 1, 5000, 5000, QStringLiteral("七月の行"));
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages.size(), 2);
    const QString june = pdf.pages[0], july = pdf.pages[1];
    EXPECT_TRUE(june.contains(QStringLiteral("6月度")));
    EXPECT_FALSE(june.contains(QStringLiteral("七月の行")));
    EXPECT_TRUE(july.contains(QStringLiteral("7月度")));
    EXPECT_TRUE(june.contains(QStringLiteral("期中仕訳")) && june.contains(QStringLiteral("出金伝票")));
    EXPECT_TRUE(june.contains(QStringLiteral("決算仕訳")) && june.contains(QStringLiteral("振替伝票")));
    EXPECT_TRUE(july.contains(QStringLiteral("期首仕訳")) && july.contains(QStringLiteral("入金伝票")));
    // Slip subtotals and the month total, with the yen sign.
    EXPECT_TRUE(june.contains(QStringLiteral("小計¥2,000小計¥1,200"))) << june.toStdString();
    // Slip 2 adds 3,000 to each side: 2,000 + 3,000 = 5,000 and 1,200 + 3,000 = 4,200.
    EXPECT_TRUE(june.contains(QStringLiteral("月計¥5,000月計¥4,200"))) << june.toStdString();
    EXPECT_TRUE(june.contains(QStringLiteral("(73")));
    // The page number runs on over the change of month.
    EXPECT_TRUE(july.contains(QStringLiteral("Page:2")));
}

TEST(JournalReportFormats, AmountsOfZeroPrintNothingAndCodesTheirNames) {
    // The format has no 0 place, so a zero leaves no digit to print.
    EXPECT_EQ(report::formattedText(vb::Variant(0), QStringLiteral("#,###,###")), QString());
    EXPECT_EQ(report::formattedText(vb::Variant(1234567), QStringLiteral("#,###,###")),
              QStringLiteral("1,234,567"));
    EXPECT_EQ(report::formattedText(vb::Variant(0), QStringLiteral("¥#,##0")), QStringLiteral("¥0"));
    struct Case {
        int code;
        const char* journal;
        const char* slip;
    };
    // A code without a name comes back as its own digits: 4 is a journal type but no slip type,
    // and 9 is neither.
    const Case cases[] = {{1, "期首仕訳", "入金伝票"}, {3, "期中仕訳", "振替伝票"}, {4, "中間決算仕訳", "4"},
                          {6, "期中仕訳", "6"},        {7, "決算仕訳", "7"},        {9, "9", "9"}};
    for (const Case& c : cases) {
        EXPECT_EQ(df仕訳タイプ名(c.code), QString::fromUtf8(c.journal)) << c.code;
        EXPECT_EQ(df伝票タイプ名(c.code), QString::fromUtf8(c.slip)) << c.code;
    }
}

TEST_F(JournalReportTest, AnEmptyListIsNoData) {
    std::shared_ptr<ado::Recordset> rst;
    // SetUp leaves the table without rows, and the query reports that as a message.
    EXPECT_EQ(Report仕訳検索::sf仕訳検索データ(rst), QStringLiteral("RecordSet is Empty"));
}

}  // namespace
