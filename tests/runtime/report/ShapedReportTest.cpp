// A grouped report over a parent/child set read from a file as the journal reads it: the slips of a
// period, and a child statement over the live lines of every slip of the file, related by ID.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/report/Report.h"

namespace {

// Slips 1-4 in April (slip 3 without lines, slip 4 deleted), slips 5-6 in May; the lines are
// inserted out of their order, and line 2 of slip 2 is deleted.
class ShapedReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = dir_.filePath(QStringLiteral("slips.mdb"));
        {
            jet::Database db = jet::Database::create(path);
            db.execute(QStringLiteral("CREATE TABLE T_伝票 (ID LONG, 日付 DATETIME, 削除 LONG)"));
            db.execute(
                QStringLiteral("CREATE TABLE T_明細 (ID LONG, 順番 LONG, 摘要 TEXT(20), 金額 CURRENCY, "
                               "削除 LONG)"));
            for (const char* slip : {"1, #2024/04/03#, 2", "2, #2024/04/10#, 2", "3, #2024/04/20#, 2",
                                     "4, #2024/04/25#, 1", "5, #2024/05/01#, 2", "6, #2024/05/02#, 2"})
                db.execute(QStringLiteral("INSERT INTO T_伝票 VALUES (%1)").arg(QString::fromUtf8(slip)));
            for (const char* line : {"5, 1, '五月', 5000, 2", "2, 3, '消耗品', 30, 2", "1, 2, '家賃', 200, 2",
                                     "2, 1, '通信', 10, 2", "6, 1, '五月', 6000, 2", "1, 1, '売上', 100, 2",
                                     "2, 2, '削除', 999, 1", "4, 1, '削除', 888, 2"})
                db.execute(QStringLiteral("INSERT INTO T_明細 VALUES (%1)").arg(QString::fromUtf8(line)));
        }
        cn_ = std::make_shared<ado::Connection>();
        cn_->setConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_qs + path);
        cn_->open();
    }

    std::shared_ptr<ado::Recordset> aprilSlips() const {
        auto rs = std::make_shared<ado::Recordset>();
        rs->open(
            QStringLiteral(" SHAPE {SELECT T_伝票.* From T_伝票 WHERE (((T_伝票.削除)=2) AND ((T_伝票.日付) "
                           "Between #2024/04/01# And #2024/04/30#)) ORDER BY T_伝票.日付, T_伝票.ID; }  AS "
                           "rst伝票 APPEND ({SELECT T_明細.ID, T_明細.順番, T_明細.摘要, T_明細.金額 FROM "
                           "T_明細 Where (((T_明細.削除) = 2)) ORDER BY T_明細.順番;}  AS rst明細 RELATE "
                           "'ID' TO 'ID') AS rst明細"),
            cn_);
        return rs;
    }

    QTemporaryDir dir_;
    std::shared_ptr<ado::Connection> cn_;
};

// Slip header, its lines, its subtotal; a grand total; 5 bands to a page.
std::shared_ptr<report::Report> journal() {
    auto report = std::make_shared<report::Report>();
    report->width = 6000;
    report::PrinterSetup setup;
    setup.サイズ = 9;
    setup.印刷の向き = 1;
    report->setPrinterSetup(setup);
    report->topMargin = report->bottomMargin = 1440;
    auto& slip = report->addGroup(QStringLiteral("Slip"), 2600, QStringLiteral("SlipTotal"), 2600);
    slip.header->addTextBox(QStringLiteral("txtID"), {0, 0, 1000, 240}, QStringLiteral("ID"));
    slip.footer->addFunction(QStringLiteral("fn小計"), {0, 0, 1500, 240}, QStringLiteral("金額"),
                             QStringLiteral("#,##0"));
    auto& line = report->addDetail(QStringLiteral("Line"), 2600, QStringLiteral("rst明細"));
    line.addTextBox(QStringLiteral("txt順番"), {0, 0, 500, 240}, QStringLiteral("順番"));
    line.addTextBox(QStringLiteral("txt摘要"), {600, 0, 1500, 240}, QStringLiteral("摘要"));
    auto& total = report->addReportFooter(QStringLiteral("Total"), 2600);
    total
        .addFunction(QStringLiteral("fn合計"), {0, 0, 1500, 240}, QStringLiteral("金額"),
                     QStringLiteral("#,##0"))
        .dataMember = QStringLiteral("rst明細");
    return report;
}

TEST_F(ShapedReportTest, EachSlipOfThePeriodPrintsItsOwnLiveLinesInOrderWithItsSubtotal) {
    auto report = journal();
    report->setDataSource(*aprilSlips());
    const report::Document& document = report->document();
    // The paper holds five bands of 2,600 twips (A4 less two inches of margin).
    const QStringList expected[] = {
        {"1", "1", QStringLiteral(u"売上"), "2", QStringLiteral(u"家賃"), "300", "2"},
        {"1", QStringLiteral(u"通信"), "3", QStringLiteral(u"消耗品"), "40", "3", "0"},
        {"340"},
    };
    ASSERT_EQ(document.pages.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(document.pages[i].textList(), expected[i]) << i;
}

}  // namespace
