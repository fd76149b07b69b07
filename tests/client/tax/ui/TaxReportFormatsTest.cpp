// The number formats of the consumption-tax reports, read back from their PDFs: amounts
// "#,###,###" (0 and empty print nothing, halves away from zero), shares "0.00%" above 0 only, and
// the group sums of the ratio statement "#,##0" (a sum of 0 prints 0).
#include <map>

#include "client/tax/ui/Report消費税簡易付表5.h"
#include "client/tax/ui/Report課税売上割合計算書.h"
#include "runtime/ado/Constants.h"
#include "runtime/report/RowSource.h"
#include "support/widgets/TestApp.h"
#include "tests/client/tax/ui/ReportPdf.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/MemoryRecordset.h"

namespace {

using vb::Variant;

// Feeds small hand-made data to two reports, exports them and compares the extracted text, in
// which neighbouring cells run together and a blank amount shows as nothing between its
// neighbours. Both tests go through this helper, which sets a fixed printer setup before
// exporting, so no stored print setting is involved. The schedule takes a flat recordset, the
// ratio statement a parent source whose rows lead to child sources.
PdfText printed(report::Report& made, const QString& name) {
    made.setPrinterSetup(report::PrinterSetup{u"テストプリンタ"_qs, 9, 1, 1, 1440, 1440, 0, 0});
    return exportedPdf(made, name);
}

TEST(TaxReportFormats, Schedule5AmountsAndShares) {
    testApp();
    const Variant null = Variant::null();
    // The rows cover zero, null, negative and half values in the amounts, and a positive,
    // negative, null and zero share.
    const auto rows = memoryRecordset({{u"項目"_qs, ado::adVarWChar},
                                       {u"金額1"_qs, ado::adCurrency},
                                       {u"売上割合"_qs, ado::adDouble},
                                       {u"金額2"_qs, ado::adCurrency}},
                                      {{u"a"_qs, 0, 0.75, -1234},
                                       {u"b"_qs, 1234567.5, 0.6667, 12345678},
                                       {u"c"_qs, null, -0.1, null},
                                       {u"d"_qs, 5, null, 0},
                                       {u"e"_qs, -2.5, 0, 1}});
    auto schedule = std::make_shared<Report消費税簡易付表5>();
    schedule->setDataSource(*rows);
    const PdfText pdf = printed(*schedule, u"tax_formats_schedule5.pdf"_qs);
    ASSERT_EQ(pdf.pageCount, 1);
    // Row b rounds 1,234,567.5 up to 1,234,568. Row c prints just its name, since its amounts are
    // null and its share is negative. Row e ends the text as "e-31": −2.5 becomes -3, the zero
    // share is blank, and 1 follows.
    EXPECT_TRUE(pdf.pages[0].endsWith(u"a75.00%-1,234b1,234,56866.67%12,345,678cd5e-31"_qs))
        << pdf.pages[0].toStdString();
}

// Parent rows with their chapters, as the shaped print data gives them.
class Rows : public report::RowSource {
public:
    Rows(QStringList names, std::vector<std::vector<Variant>> rows) : names_(names), rows_(std::move(rows)) {}
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    // An unknown name gives -1, and value() then throws from at() instead of reading outside the
    // row.
    int fieldIndex(const QString& name) const override { return static_cast<int>(names_.indexOf(name)); }
    Variant value(int row, int field) const override { return rows_.at(row).at(field); }
    // Children are found by parent row and chapter name together; a pair that was not registered
    // gives null.
    std::shared_ptr<const RowSource> chapter(int row, const QString& name) const override {
        const auto found = chapters_.find({row, name});
        return found == chapters_.end() ? nullptr : found->second;
    }
    // Public so that a test can attach children after building the parent. The shared pointers
    // keep them alive as long as the parent.
    std::map<std::pair<int, QString>, std::shared_ptr<const RowSource>> chapters_;

private:
    QStringList names_;
    std::vector<std::vector<Variant>> rows_;
};

TEST(TaxReportFormats, RatioStatementGroupSums) {
    testApp();
    const QStringList lineFields = {u"何売上"_qs,   u"コード"_qs,   u"税区分名"_qs, u"税率"_qs,
                                    u"売上金額"_qs, u"消費税額"_qs, u"対価の額"_qs};
    auto data = std::make_shared<Rows>(QStringList{u"何売上"_qs},
                                       std::vector<std::vector<Variant>>{{u"課税売上"_qs}, {u"免税売上"_qs}});
    // The sale of 1,000 and the return of −1,000 cancel out, which gives a group sum of exactly 0
    // while its lines are not 0.
    data->chapters_[{0, u"rst課税売上割合計算書Sub"_qs}] = std::make_shared<Rows>(
        lineFields,
        std::vector<std::vector<Variant>>{{u"課税売上"_qs, 8, u"課税売上"_qs, 10, 1000, 100, 1000},
                                          {u"課税売上"_qs, 9, u"売上返還"_qs, 10, -1000, -100, -1000}});
    data->chapters_[{1, u"rst課税売上割合計算書Sub"_qs}] = std::make_shared<Rows>(
        lineFields,
        std::vector<std::vector<Variant>>{{u"免税売上"_qs, 16, u"輸出売上"_qs, 0, 1234567, 0, 1234567}});
    auto ratio = std::make_shared<Report課税売上割合計算書>();
    ratio->setDataSource(data);
    ratio->set期間(u"自 2024/04/01  至 2025/03/31"_qs);
    ratio->set説明(u"課税売上割合"_qs);
    const PdfText pdf = printed(*ratio, u"tax_formats_ratio.pdf"_qs);
    ASSERT_EQ(pdf.pageCount, 1);
    // The taxable group sums to 0 and prints 0; the export's tax of 0 prints nothing.
    EXPECT_TRUE(pdf.pages[0].contains(u"対価の額-1,000売上合計0免税売上"_qs)) << pdf.pages[0].toStdString();
    // The two labels stand side by side because the tax between them is blank, while the single
    // line's 1,234,567 reappears as its group sum.
    EXPECT_TRUE(pdf.pages[0].contains(u"消費税額対価の額1,234,567売上合計1,234,567課税売上割合"_qs));
}

}  // namespace
