// Rows read forward from a statement: the values a recordset on the statement gives, and a report
// that writes its pages as it lays them out.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PdfText.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/report/QueryRows.h"
#include "runtime/report/RecordsetRows.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// The rows go into the table from 100 down to 1, so this ORDER BY is what puts them in ascending
// order; without it the two readers could agree on an order nobody asked for.
const QString kRows = QStringLiteral("SELECT T_行.* FROM T_行 ORDER BY T_行.順番");

// 100 rows of every kind of column a ledger prints, Null in some.
class QueryRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = dir_.filePath(QStringLiteral("rows.mdb"));
        {
            // The block ends the life of the Database object before the connection opens the same
            // file by its path.
            jet::Database db = jet::Database::create(path);
            db.execute(
                QStringLiteral("CREATE TABLE T_行 (順番 DOUBLE, 日付 DATETIME, 相手 TEXT(40), 金額 "
                               "CURRENCY, ID LONG)"));
            // Nulls fall on different columns at different steps: the date at multiples of 7, the
            // amount at multiples of 3, the ID at multiples of 5. Row 15 becomes 15, #2024/04/16#,
            // "相手 15", Null, Null. Multiples of 10 get a half added, so 10 is stored as 10.5 and
            // the DOUBLE column holds fractions too, still sorted between 9 and 11.
            for (int i = 100; i >= 1; --i)
                db.execute(QStringLiteral("INSERT INTO T_行 VALUES (%1, %2, '%3', %4, %5)")
                               .arg(i % 10 == 0 ? i + 0.5 : i)
                               .arg(i % 7 == 0 ? u"NULL"_qs : u"#2024/04/%1#"_qs.arg(1 + i % 28))
                               .arg(u"相手 "_qs + QString::number(i))
                               .arg(i % 3 == 0 ? u"NULL"_qs : QString::number(i * 100.25, 'f', 2))
                               .arg(i % 5 == 0 ? u"NULL"_qs : QString::number(i)));
        }
        cn_ = std::make_shared<ado::Connection>();
        cn_->setConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_qs + path);
        cn_->open();
    }

    std::shared_ptr<ado::Recordset> recordset() const {
        auto rs = std::make_shared<ado::Recordset>();
        rs->open(kRows, cn_, ado::adOpenDynamic, ado::adLockOptimistic);
        return rs;
    }

    // Two text lines a row: 18 rows to a page of the paper given, the page number in the header.
    std::shared_ptr<report::Report> listing(const std::shared_ptr<const report::RowSource>& rows) const {
        auto report = std::make_shared<report::Report>();
        report->width = 9000;
        report->addPageHeader(QStringLiteral("Header"), 600)
            .addLabel(QStringLiteral("Page"), {0, 0, 2000, 240}, QStringLiteral("Page %p"));
        auto& row = report->addDetail(QStringLiteral("Detail"), 720);
        // Columns start 1800 twips apart and are 1700 wide, so the fifth runs from 7200 to 8900
        // and stays inside the report width of 9000.
        int left = 0;
        for (const char* field : {"順番", "日付", "相手", "金額", "ID"}) {
            row.addTextBox(QString::fromUtf8(field), {left, 0, 1700, 240}, QString::fromUtf8(field));
            left += 1800;
        }
        report::PrinterSetup setup;
        setup.サイズ = 9;
        setup.印刷の向き = 1;
        report->setPrinterSetup(setup);
        report->setDataSource(rows);
        return report;
    }

    // Exports into the temporary directory and reads the file back, so a comparison sees what was
    // written and not the layout in memory. Two reports in one test need different names.
    PdfText pdfOf(report::Report& report, const QString& name) const {
        const QString path = dir_.filePath(name);
        report.exportPdf(path);
        return PdfText::read(path);
    }

    // Declared before the connection, so it is destroyed after it: the connection lets go of the
    // database file before the directory is removed.
    QTemporaryDir dir_;
    std::shared_ptr<ado::Connection> cn_;
};

TEST_F(QueryRowsTest, GivesTheValuesOfARecordsetOnTheStatement) {
    auto rs = recordset();
    const report::RecordsetRows held(*rs);
    const report::QueryRows read(cn_, kRows);
    ASSERT_EQ(read.rowCount(), 100);
    ASSERT_EQ(held.rowCount(), 100);
    for (const char* name : {"順番", "日付", "相手", "金額", "ID"})
        EXPECT_EQ(read.fieldIndex(QString::fromUtf8(name)), held.fieldIndex(QString::fromUtf8(name))) << name;
    EXPECT_EQ(read.fieldIndex(QStringLiteral("無い")), -1);
    for (int row = 0; row < 100; ++row) {
        for (int field = 0; field < 5; ++field) {
            // Types are compared as well as texts, since a number and a string could give the same
            // CStr. Null is spelled out by hand instead of being passed to CStr.
            const vb::Variant a = read.value(row, field), b = held.value(row, field);
            EXPECT_EQ(a.type(), b.type()) << row << ' ' << field;
            EXPECT_EQ(a.isNull() ? u"Null"_qs : vb::CStr(a), b.isNull() ? u"Null"_qs : vb::CStr(b))
                << row << ' ' << field;
        }
    }
    // An earlier row reads the statement again; a row past the last is refused.
    EXPECT_EQ(vb::CStr(read.value(3, 2)), vb::CStr(held.value(3, 2)));
    // Rows count from 0, so 100 is the first index past the end. If nothing is thrown, FAIL
    // reports it.
    try {
        read.value(100, 0);
        FAIL() << "row 100 of 100";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(QueryRowsTest, AReportWritesThePagesItWouldKeep) {
    auto rs = recordset();
    // The two reports share one layout and differ in their row source alone, so a difference
    // between the PDFs comes from the way the rows are read.
    auto held = listing(std::make_shared<report::RecordsetRows>(*rs));
    auto read = listing(std::make_shared<report::QueryRows>(cn_, kRows));
    const PdfText expected = pdfOf(*held, QStringLiteral("held.pdf"));
    // At 18 rows a page, 100 rows take six pages: five full ones and one of 10. Requiring at least
    // five makes sure that page breaks are exercised, and that there is a last page to look at in
    // the next check.
    ASSERT_GE(expected.pageCount, 5);
    EXPECT_TRUE(expected.pages.last().contains(QStringLiteral("Page%1").arg(expected.pageCount)));
    EXPECT_EQ(pdfOf(*read, QStringLiteral("read.pdf")).rawPages, expected.rawPages);
    // The statement has been let go: the table can change its shape.
    EXPECT_NO_THROW(cn_->execute(QStringLiteral("DROP TABLE T_行")));
}

}  // namespace
