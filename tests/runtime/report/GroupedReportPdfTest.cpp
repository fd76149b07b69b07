// A journal of three months, two group levels (month, slip) over 300 lines, written to PDF and read
// back with poppler.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>
#include <map>

#include "PdfText.h"
#include "TableSource.h"
#include "runtime/report/FieldText.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Clock.h"

namespace {

using report::Alignment;

constexpr int kMonths[] = {4, 5, 6};
constexpr int kSlipsPerMonth = 25;
constexpr int kLinesPerSlip = 4;

int64_t amountOf(int month, int slip, int line) { return month * 10000 + slip * 100 + line * 7; }
// The first line of every slip carries no tax.
int64_t taxOf(int line) { return line == 1 ? 0 : line * 10; }

// Writes an amount as the report's "#,##0" does, 40114 as "40,114", so that expected totals can be
// searched for in the page text.
QString grouped(int64_t amount) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(amount)); }

// Builds the data as three nested tables: months, the slips of a month, the lines of a slip. The
// chapter names rst伝票 and rst明細 must match the members that JournalReport gives its slip group and
// its detail band.
std::shared_ptr<TableSource> journal() {
    auto months = std::make_shared<TableSource>(QStringList{"月"});
    for (int month : kMonths) {
        auto slips = std::make_shared<TableSource>(QStringList{"ID", "月"});
        for (int slip = 1; slip <= kSlipsPerMonth; ++slip) {
            auto lines = std::make_shared<TableSource>(QStringList{"順番", "摘要", "金額", "税額"});
            for (int line = 1; line <= kLinesPerSlip; ++line)
                lines->addRow({line, QStringLiteral(u"摘要%1-%2").arg(slip).arg(line),
                               vb::Currency::fromWhole(amountOf(month, slip, line)),
                               vb::Currency::fromWhole(taxOf(line))});
            // Slip IDs carry their month: slip 1 of month 4 is 401.
            slips->addRow({month * 100 + slip, month}).setChapter("rst明細", lines);
        }
        months->addRow({month}).setChapter("rst伝票", slips);
    }
    return months;
}

// Prints "税額:" and the amount, and leaves the box out where there is no tax.
void formatTax(report::FieldFormat& field) {
    // Only the box is hidden. The rest of the line still prints.
    if (field.value == 0) {
        field.visible = false;
        return;
    }
    field.value = QStringLiteral(u"税額:") + report::formattedText(field.value, "#,##0");
}

// The layout under test. Its bands follow the nesting of journal(): a month group on the top
// level, a slip group on rst伝票 and the detail on rst明細. Positions, heights and margins are in
// twips, 1,440 to the inch.
class JournalReport : public report::Report {
public:
    JournalReport() {
        caption = QStringLiteral(u"仕訳帳");
        leftMargin = 1440;
        topMargin = 1440;
        rightMargin = 720;
        bottomMargin = 720;
        auto& page = addPageHeader("Section2", 600);
        page.addLabel("Label7", {2438, 0, 3675, 450}, QStringLiteral(u"仕訳帳"), Alignment::Center);
        page.addLabel("Label8", {7711, 0, 800, 240}, "- %p -", Alignment::Right);
        page.addLabel("Label10", {6747, 284, 1871, 240}, "%d", Alignment::Right);

        auto& month = addGroup("Section8", 400, "Section9", 330);
        // A month runs over several pages, and each of them has to show the month it belongs to.
        month.header->repeatOnEachPage = true;
        month.header->forcePageBreak = report::PageBreak::Before;
        month.header->addTextBox("txt月", {113, 57, 454, 300}, "月", Alignment::Right);
        month.header->addLabel("Label月度", {624, 57, 793, 300}, QStringLiteral(u"月度"));
        month.footer->addTextBox("txt月計月", {600, 57, 454, 240}, "月", Alignment::Right);
        month.footer->addLabel("Label月計", {1100, 57, 800, 240}, QStringLiteral(u"月　　計"));
        // A month's own row holds only 月. The amounts lie two levels further down, and dataMember
        // names that level for the sum.
        month.footer->addFunction("Function月計", {2551, 57, 1185, 240}, "金額", "#,##0").dataMember =
            "rst明細";

        auto& slip = addGroup("Section伝票", 300, "Section7", 300, "rst伝票");
        // A slip that does not fit in what is left of a page moves on whole, heading and subtotal
        // included.
        slip.keepTogether = true;
        slip.header->addLabel("Label12", {1531, 0, 765, 240}, QStringLiteral(u"伝票番号"));
        slip.header->addTextBox("Text3", {2324, 0, 700, 240}, "ID");
        slip.footer->addLabel("Label小計", {1474, 57, 795, 240}, QStringLiteral(u"小　　計"));
        slip.footer->addFunction("Function小計", {2665, 57, 1020, 240}, "金額", "#,##0");
        slip.footer->addLine("Line1", 2381, 0, 1530, 0);

        auto& line = addDetail("Section明細", 240, "rst明細");
        line.addTextBox("txt順番", {57, 0, 283, 240}, "順番");
        line.addTextBox("txt摘要", {400, 0, 1600, 240}, QStringLiteral(u"摘要"));
        line.addTextBox("txt金額", {2608, 0, 1100, 240}, QStringLiteral(u"金額"), Alignment::Right)
            .formatText = "#,##0";
        line.addTextBox("txt税額", {3900, 0, 1600, 240}, QStringLiteral(u"税額"), Alignment::Right).format =
            formatTax;

        auto& total = addReportFooter("Section4", 300);
        total.addLabel("Label総合計", {1361, 0, 1000, 240}, QStringLiteral(u"総合計"));
        total.addFunction("Function総合計", {2494, 0, 1185, 240}, "金額", "#,##0");
        addPageFooter("Section3", 300);
    }
};

class GroupedReportPdf : public ::testing::Test {
protected:
    // Lays out and exports the report once for the whole suite. The tests only read the static
    // results, so they can run in any order.
    static void SetUpTestSuite() {
        // Fixed before the export, because the "%d" label prints the clock's date and a test looks
        // for 2024/06/30 on every page. It is reset at the end so that later suites do not inherit
        // it.
        vb::Clock::setFixed(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
        auto report = std::make_shared<JournalReport>();
        report->setDataSource(journal());
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("journal.pdf");
        report->exportPdf(path_);
        laidOutPages_ = report->pageCount();
        pdf_ = PdfText::read(path_);
        vb::Clock::reset();
    }

    // The pages whose text holds the heading of the month.
    static std::vector<int> pagesOfMonth(int month) {
        std::vector<int> pages;
        for (int i = 0; i < pdf_.pages.size(); ++i)
            if (pdf_.pages[i].contains(QStringLiteral(u"%1月度").arg(month))) pages.push_back(i);
        return pages;
    }

    static inline QTemporaryDir dir_;
    static inline QString path_;
    static inline int laidOutPages_ = 0;
    static inline PdfText pdf_;
};

TEST_F(GroupedReportPdf, HasEveryLaidOutPageAndEachMonthOnPagesOfItsOwn) {
    EXPECT_EQ(pdf_.pageCount, laidOutPages_);
    // Fatal on a mismatch, since the tests index the page list. In the count below, the page
    // header's 600 and the month header's 400 leave 13,378 twips a page, room for eight slips. A
    // month's 25 slips therefore take pages of 8, 8, 8 and 1.
    ASSERT_EQ(pdf_.pages.size(), pdf_.pageCount);
    // 25 slips of 1,560 twips a month on a page body of 14,378 twips: four pages a month.
    EXPECT_EQ(pdf_.pageCount, 12);
    // The first page that no month has claimed yet. Month 4 takes pages 0 to 3 and moves it to 4;
    // after month 6 it must equal the page count, so that no page is left over.
    int next = 0;
    for (int month : kMonths) {
        const std::vector<int> pages = pagesOfMonth(month);
        ASSERT_FALSE(pages.empty()) << month;
        EXPECT_EQ(pages.front(), next) << "month " << month << " starts a page";
        // First and last page span exactly as many pages as were found only if there is no gap
        // between them.
        EXPECT_EQ(pages.back() - pages.front() + 1, static_cast<int>(pages.size())) << "pages in a row";
        next = pages.back() + 1;
    }
    EXPECT_EQ(next, pdf_.pageCount);
}

TEST_F(GroupedReportPdf, RepeatsTheMonthHeadingOnEveryPageOfTheMonth) {
    for (const QString& page : pdf_.pages) {
        // Counted over all months together: 0 means the heading was not repeated, 2 that two
        // months share a page.
        int headings = 0;
        for (int month : kMonths) headings += page.count(QStringLiteral(u"%1月度").arg(month));
        EXPECT_EQ(headings, 1) << page.left(80).toStdString();
    }
    EXPECT_GT(pagesOfMonth(4).size(), 1u);
}

TEST_F(GroupedReportPdf, NumbersEveryPageAndDatesIt) {
    for (int i = 0; i < pdf_.pages.size(); ++i) {
        // The pages are numbered from 1 while the list counts from 0.
        EXPECT_TRUE(pdf_.pages[i].contains(QStringLiteral("-%1-").arg(i + 1))) << i;
        EXPECT_TRUE(pdf_.pages[i].contains("2024/06/30")) << i;
    }
}

TEST_F(GroupedReportPdf, PrintsSlipMonthAndGrandTotals) {
    // The totals are worked out again from amountOf, apart from the report's own sums. Month 4
    // comes to 4,131,750, and the three months to 15,395,250.
    int64_t grand = 0;
    for (int month : kMonths) {
        int64_t monthTotal = 0;
        for (int slip = 1; slip <= kSlipsPerMonth; ++slip)
            for (int line = 1; line <= kLinesPerSlip; ++line) monthTotal += amountOf(month, slip, line);
        grand += monthTotal;
        const std::vector<int> pages = pagesOfMonth(month);
        const QString expected = QStringLiteral(u"%1月計%2").arg(month).arg(grouped(monthTotal));
        EXPECT_TRUE(pdf_.pages[pages.back()].contains(expected)) << expected.toStdString();
        // The month's total belongs under its last slip, so the earlier pages of the month must
        // not show it.
        for (int page : pages) {
            if (page == pages.back()) continue;
            EXPECT_FALSE(pdf_.pages[page].contains(QStringLiteral(u"月計"))) << page;
        }
    }
    // Slip 1 of month 4 adds 40,107, 40,114, 40,121 and 40,128 to 160,470.
    int64_t firstSlip = 0;
    for (int line = 1; line <= kLinesPerSlip; ++line) firstSlip += amountOf(4, 1, line);
    EXPECT_TRUE(pdf_.pages[0].contains(QStringLiteral(u"小計%1").arg(grouped(firstSlip))));
    EXPECT_TRUE(pdf_.pages.last().contains(QStringLiteral(u"総合計%1").arg(grouped(grand))));
}

TEST_F(GroupedReportPdf, LeavesOutTheTaxBoxThatItsFormatHid) {
    const QString all = pdf_.pages.join(QString());
    // Three months of 25 slips with three taxed lines each make 225 boxes.
    const int taxedLines = std::size(kMonths) * kSlipsPerMonth * (kLinesPerSlip - 1);
    EXPECT_EQ(all.count(QStringLiteral(u"税額:")), taxedLines);
    // The printed taxes are 20, 30 and 40, so a 0 right after the colon could only come from an
    // untaxed line.
    EXPECT_FALSE(all.contains(QStringLiteral(u"税額:0")));
    EXPECT_TRUE(all.contains(QStringLiteral(u"摘要1-1")));
}

TEST_F(GroupedReportPdf, KeepsEverySlipOnOnePage) {
    for (const QString& page : pdf_.pages) {
        // Each slip prints one heading and one subtotal. If a slip were split, the page where it
        // starts would count a heading more than it has subtotals.
        EXPECT_EQ(page.count(QStringLiteral(u"伝票番号")), page.count(QStringLiteral(u"小計")))
            << page.toStdString();
    }
}

}  // namespace
