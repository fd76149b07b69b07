// The ledger report over rows of T_帳面表示データ, written to PDF and read back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/reports/Report帳面.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Clock.h"
#include "schema/Schema.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/widgets/TestApp.h"

namespace {

class LedgerReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, path);
        gLocalConnection = std::make_shared<ado::Connection>();
        gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    }
    void TearDown() override {
        gドル表示 = false;
        gLocalConnection->close();
        gLocalConnection.reset();
        jet::closeUnusedFiles();
    }
    // A display row: type, order, date, counter account, description, debit, credit, balance (texts as SQL).
    void row(int type, double order, const QString& date, const QString& counter, const QString& text,
             const QString& debit, const QString& credit, const QString& balance) {
        gLocalConnection->execute(QStringLiteral("INSERT INTO T_帳面表示データ (行タイプ, ID, 順番, 日付, "
                                                 "相手主科目の順番, 相手主科目, 相手部門の順番, "
                                                 "相手部門, 摘要, 税区分コード, 事業区分, 借方金額, "
                                                 "貸方金額, 残高) VALUES (%1, %2, %3, #%4#, %5, '%6', "
                                                 "%7, '%8', '%9', %10, %11, %12, %13, %14);")
                                      .arg(type)
                                      .arg(type == 0 ? QStringLiteral("17") : QStringLiteral("Null"))
                                      .arg(order)
                                      .arg(date)
                                      .arg(type == 0 ? QStringLiteral("500") : QStringLiteral("Null"),
                                           counter, type == 0 ? QStringLiteral("3") : QStringLiteral("Null"),
                                           type == 0 ? u"東店"_qs : QString(), text,
                                           type == 0 ? QStringLiteral("21") : QStringLiteral("Null"),
                                           type == 0 ? QStringLiteral("4") : QStringLiteral("Null"), debit,
                                           credit, balance));
    }
    PdfText print(bool header) {
        vb::Clock::setFixed(QDateTime(QDate(2019, 8, 1), QTime(9, 0)));
        auto rst = std::make_shared<ado::Recordset>();
        rst->open(QStringLiteral("SELECT * FROM T_帳面表示データ ORDER BY 日付, 行タイプ, ID, 順番;"),
                  gLocalConnection);
        auto report = std::make_shared<Report帳面>();
        // The stock margins of its document, with which the list screen prints it (at the layout's
        // own 1440 the layout is wider than A4).
        report->leftMargin = report->rightMargin = 720;
        report->set科目名(QStringLiteral("100 現金"));
        if (header) {
            report->set会社名(QStringLiteral("黄金商事株式会社"));
            report->set税(QStringLiteral("税込"));
        }
        report->setDataSource(*rst);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("ledger.pdf"));
        report->exportPdf(path);
        vb::Clock::reset();
        return PdfText::read(path);
    }
    QTemporaryDir dir;
};

// Both lines of a journal row (date, counter account and tax code; slip number, department,
// description, business kind and the amounts), the page header, a total row with an empty balance
// and a zero month row printing 0; the order of the line within its slip never prints.
TEST_F(LedgerReportTest, RowsOnTwoLinesAndTotalRows) {
    row(0, 7, u"2019/04/30"_qs, u"売上高"_qs, u"四月の売上"_qs, u"1234567"_qs, u"0"_qs, u"-5000"_qs);
    row(1, 0, u"2019/04/30"_qs, u"4 月 計"_qs, QString(), u"1234567"_qs, u"0"_qs, u"Null"_qs);
    row(1, 0, u"2019/05/31"_qs, u"5 月 計"_qs, QString(), u"0"_qs, u"0"_qs, u"Null"_qs);
    const PdfText pdf = print(true);
    ASSERT_EQ(pdf.pages.size(), 1);
    const QStringList lines = pdf.rawPages[0].split(QLatin1Char('\n'));
    const QString page = pdf.pages[0];
    for (const QString& text : {u"100現金"_qs, u"黄金商事株式会社"_qs, u"税込"_qs, u"Page:1"_qs, u"伝票No"_qs,
                                u"相手科目"_qs, u"残高"_qs})
        EXPECT_TRUE(page.contains(text)) << qPrintable(text);
    // The line holding the text, or the n-th line after it.
    auto lineWith = [&](const QString& text, int after = 0) {
        for (qsizetype i = 0; i + after < lines.size(); ++i)
            if (PdfText::withoutBlanks(lines[i]).contains(text))
                return PdfText::withoutBlanks(lines[i + after]);
        return QString();
    };
    EXPECT_EQ(lineWith(u"19/04/30"_qs), u"19/04/30500売上高21"_qs);
    EXPECT_EQ(lineWith(u"四月の売上"_qs), u"173東店四月の売上41,234,5670-5,000"_qs);
    EXPECT_EQ(lineWith(u"4月計"_qs), u"19/04/304月計"_qs);
    EXPECT_EQ(lineWith(u"4月計"_qs, 1), u"1,234,5670"_qs);
    EXPECT_EQ(lineWith(u"5月計"_qs), u"19/05/315月計"_qs);
    EXPECT_EQ(lineWith(u"5月計"_qs, 1), u"00"_qs);
}

// With decimals kept the amounts show two places; without the company name and tax the header's
// places stay blank.
TEST_F(LedgerReportTest, DecimalsAndABlankHeader) {
    gドル表示 = true;
    row(0, 1, u"2019/04/02"_qs, u"売上高"_qs, u"小数"_qs, u"1234.5"_qs, u"0"_qs, u"1234.5"_qs);
    const PdfText pdf = print(false);
    EXPECT_TRUE(pdf.pages[0].contains(u"小数41,234.500.001,234.50"_qs)) << qPrintable(pdf.pages[0]);
    EXPECT_FALSE(pdf.pages[0].contains(u"税込"_qs));
}

}  // namespace
