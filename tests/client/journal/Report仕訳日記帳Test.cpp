// The journal daybook over a company file made from the template, written to PDF and read back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

#include "client/context/ContextFixture.h"
#include "client/journal/Report仕訳日記帳.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Puts a date into VB's format, where mm is the month; the Qt format in slip() needs MM for it,
// since mm means minutes there.
QString ymd(const vb::Variant& date) { return vb::Format(date, QStringLiteral("yyyy/mm/dd")); }

// The index counts months from 0 at the fiscal start, and a period ends the day before the next
// one begins. From 2024/04/16, index 11 gives 2025/03/16 to 2025/04/15; from 2024/04/01, index 10
// crosses the year and ends on the 28th, as February 2025 has no leap day.
TEST(DaybookPeriods, MonthsFollowTheFiscalStartDay) {
    struct Case {
        QDate start;
        int i;
        const char* from;
        const char* to;
    };
    const Case cases[] = {{QDate(2024, 4, 1), 0, "2024/04/01", "2024/04/30"},
                          {QDate(2024, 4, 1), 2, "2024/06/01", "2024/06/30"},
                          {QDate(2024, 4, 1), 10, "2025/02/01", "2025/02/28"},
                          {QDate(2024, 4, 16), 0, "2024/04/16", "2024/05/15"},
                          {QDate(2024, 4, 16), 11, "2025/03/16", "2025/04/15"}};
    for (const Case& c : cases) {
        vb::Variant from, to;
        Report仕訳日記帳::df月の期間(vb::Variant::date(c.start), c.i, from, to);
        EXPECT_EQ(ymd(from), QString::fromUtf8(c.from)) << c.i;
        EXPECT_EQ(ymd(to), QString::fromUtf8(c.to)) << c.i;
    }
}

class DaybookTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        // The report's query is given dates only, so the company file must be made current before
        // it runs.
        company.makeCurrent();
    }
    void TearDown() override { jet::closeUnusedFiles(); }
    // Adds a slip header and returns its row id, which line() takes as the ID joining lines to it.
    // In these tests deleted is 2 for a live record and 1 for a deleted one.
    int slip(int type, int journalType, const QDate& date, int deleted = 2) {
        company.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (%1, %2, #%3#, %4);")
                .arg(type)
                .arg(journalType)
                .arg(date.toString(QStringLiteral("yyyy/MM/dd")))
                .arg(deleted));
        return int(company.db().lastInsertRowId());
    }
    // Debit and credit both go to account 1, so only the amounts and the text tell lines apart.
    void line(int id, int order, int debit, int credit, const QString& text, int deleted = 2) {
        company.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票明細 (ID, 順番, 削除, 摘要, 借方主科目ID, 貸方主科目ID, 借方入力金額, "
                "貸方入力金額) VALUES (%1, %2, %3, '%4', 1, 1, %5, %6);")
                .arg(id)
                .arg(order)
                .arg(deleted)
                .arg(text)
                .arg(debit)
                .arg(credit));
    }
    CompanyFile company;
};

TEST_F(DaybookTest, LiveSlipsOfTheMonthWithSubtotalsAndTotal) {
    const int first = slip(2, 3, QDate(2024, 6, 5));
    line(first, 1, 1500, 1500, QStringLiteral("六月の一"));
    line(first, 2, 0, 700, QStringLiteral("零の行"));
    // A deleted line inside a live slip; its 9999 would show in both sums if it were counted.
    line(first, 3, 9999, 9999, QStringLiteral("消した行"), 1);
    // Dated on the last day asked for, so the range must include its end.
    line(slip(3, 7, QDate(2024, 6, 30)), 1, 2000, 2000, QStringLiteral("月末の行"));
    line(slip(3, 3, QDate(2024, 6, 10), 1), 1, 8888, 8888, QStringLiteral("消した伝票"));
    line(slip(1, 3, QDate(2024, 7, 1)), 1, 3000, 3000, QStringLiteral("七月の行"));

    std::shared_ptr<ado::Recordset> rst;
    ASSERT_EQ(Report仕訳日記帳::sfRst印刷データ設定(vb::Variant::date(QDate(2024, 6, 1)),
                                                    vb::Variant::date(QDate(2024, 6, 30)), rst),
              QString());
    vb::Clock::setFixed(QDateTime(QDate(2024, 7, 2), QTime(9, 0)));
    auto report = std::make_shared<Report仕訳日記帳>();
    report->setDataSource(*rst);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("daybook.pdf"));
    report->exportPdf(path);
    // Reset before the assertions, because a failed ASSERT leaves the test at once and the clock
    // would stay fixed for later tests.
    vb::Clock::reset();
    const PdfText pdf = PdfText::read(path);
    ASSERT_EQ(pdf.pages.size(), 1);
    const QString text = pdf.pages[0];
    for (const char* absent : {"消した行", "消した伝票", "七月の行"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    // Types 2 and 3 of the first slip give 期中仕訳出金伝票; 3 and 7 of the month-end slip give 決算仕訳振替伝票.
    EXPECT_TRUE(text.contains(QStringLiteral("期中仕訳出金伝票")) &&
                text.contains(QStringLiteral("決算仕訳振替伝票")));
    // Debit comes first: 1500 + 0 = 1,500, then credit: 1500 + 700 = 2,200.
    EXPECT_TRUE(text.contains(QStringLiteral("小計¥1,500小計¥2,200"))) << text.toStdString();
    // The month-end slip adds 2000 to each side: 3,500 and 4,200.
    EXPECT_TRUE(text.contains(QStringLiteral("合計¥3,500合計¥4,200"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0現金700"))) << "an amount of 0 prints 0";

    // A period without slips is reported as a message, where success gives an empty string.
    EXPECT_EQ(Report仕訳日記帳::sfRst印刷データ設定(vb::Variant::date(QDate(2024, 8, 1)),
                                                    vb::Variant::date(QDate(2024, 8, 31)), rst),
              QStringLiteral("RecordSet is Empty"));
}

}  // namespace
