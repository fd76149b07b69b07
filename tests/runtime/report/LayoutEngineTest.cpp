/*
 * Checks where report bands and their texts land on the pages. Each test builds a small report,
 * mostly through flatReport, groupedReport or footedReport, gives it rows from a TableSource, and
 * reads the laid-out document back by searching for printed texts. Heights are chosen as round
 * parts of one fixed page body, so expected pages and positions can be added up by hand. Bands,
 * fields and options are set before the first call that asks for pages or the document. Page
 * indexes count from 0, while printed page numbers start at 1.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFontMetricsF>

#include "LayoutHelpers.h"
#include "TableSource.h"
#include "runtime/report/Report.h"
#include "runtime/report/ReportFont.h"
#include "runtime/report/SectionFormat.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

using report::PageBreak;

// A4 with margins that leave a body of exactly 10,000 twips from top 838.
constexpr int kTop = 838;
constexpr int kBodyBottom = 10838;

// Makes rows whose names and amounts count from 1: 行1 with 1, 行2 with 2. A count of 0 gives a
// table with its columns but no rows.
std::shared_ptr<TableSource> rows(int count, const QString& prefix = QStringLiteral(u"行")) {
    auto source = std::make_shared<TableSource>(QStringList{"名", "額"});
    for (int i = 1; i <= count; ++i)
        source->addRow({prefix + QString::number(i), vb::Currency::fromWhole(i)});
    return source;
}

// Leaves the data source to the caller, so that a test can add bands and change controls before
// the layout runs.
std::shared_ptr<report::Report> flatReport(int detailHeight) {
    auto report = std::make_shared<report::Report>();
    report->topMargin = kTop;
    // 16,838 is the height of A4 in twips, so the bottom margin is 6,000 and the body ends at
    // 10,838.
    report->bottomMargin = 16838 - kBodyBottom;
    report->leftMargin = 1000;
    report->addDetail("Section明細", detailHeight).addTextBox("txt名", {0, 0, 2000, 240}, "名");
    return report;
}

// Gives the page of a text that is found exactly once. A text found nowhere and one found more
// than once both give -1, so comparing with a page also checks that the text is not repeated.
int pageOf(report::Report& report, const QString& text) {
    const auto pages = pagesOf(report.document(), text);
    return pages.size() == 1 ? pages.front() : -1;
}

TEST(LayoutEngine, PutsTheReportHeaderAboveThePageHeaderOnTheFirstPageOnly) {
    auto report = flatReport(4000);
    report->addReportHeader("Section4", 500)
        .addLabel("Label表紙", {0, 0, 2000, 240}, QStringLiteral(u"表紙"));
    report->addPageHeader("Section2", 1000).addLabel("Label頁", {0, 0, 2000, 240}, QStringLiteral(u"頁%p"));
    report->setDataSource(rows(4));

    const report::Document& document = report->document();
    // Page 1 holds 500 + 1,000 + 2 × 4,000 = 9,500 twips. The other two rows follow under the page
    // header on page 2.
    ASSERT_EQ(document.pages.size(), 2u);
    const auto cover = placesOf(document, QStringLiteral(u"表紙"));
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_EQ(cover[0].rect.top(), kTop);
    EXPECT_EQ(placesOf(document, QStringLiteral(u"頁1"))[0].rect.top(), kTop + 500);
    EXPECT_EQ(placesOf(document, QStringLiteral(u"行1"))[0].rect.top(), kTop + 1500);
    // Without the cover above it, the second page header moves up to the top margin.
    EXPECT_EQ(placesOf(document, QStringLiteral(u"頁2"))[0].rect.top(), kTop);
    EXPECT_EQ(placesOf(document, QStringLiteral(u"行1"))[0].rect.left(), 1000);
}

TEST(LayoutEngine, PutsThePageFooterAtTheFootOfEveryPage) {
    auto report = flatReport(4000);
    report->addPageFooter("Section3", 300).addLabel("Label脚", {0, 0, 2000, 240}, QStringLiteral(u"脚%p"));
    report->setDataSource(rows(5));
    const report::Document& document = report->document();
    // 10,000 less the footer's 300 holds two rows of 4,000.
    ASSERT_EQ(document.pages.size(), 3u);
    // The pages hold 2, 2 and 1 rows. The footer keeps its distance from the bottom even on the
    // last page, where a row's height stays empty above it.
    for (int page = 0; page < 3; ++page) {
        const auto foot = placesOf(document, QStringLiteral(u"脚%1").arg(page + 1));
        ASSERT_EQ(foot.size(), 1u);
        EXPECT_EQ(foot[0].page, page);
        EXPECT_EQ(foot[0].rect.top(), kBodyBottom - 300);
    }
}

TEST(LayoutEngine, NeverSplitsABandAcrossPages) {
    auto report = flatReport(3000);
    report->setDataSource(rows(7));
    // Three rows fill 9,000 twips and a fourth would end at 12,000, so the pages take 3, 3 and 1
    // rows. The 1,000 left over stay empty.
    EXPECT_EQ(report->pageCount(), 3);
    EXPECT_EQ(pageOf(*report, QStringLiteral(u"行3")), 0);
    EXPECT_EQ(pageOf(*report, QStringLiteral(u"行4")), 1);
    EXPECT_EQ(placesOf(report->document(), QStringLiteral(u"行4"))[0].rect.top(), kTop);
}

// One break setting with the page expected for each of the three rows. pageCount may be one more
// than the rows need, where the report footer gets a page to itself.
struct BreakCase {
    const char* name;
    PageBreak detailBreak;
    bool withFooter;
    std::vector<int> rowPages;
    int pageCount;
};

class ForcedBreaks : public ::testing::TestWithParam<BreakCase> {};

// All bands together need 400 + 3 × 500 + 300 = 2,200 twips, far less than a page, so every page
// after the first comes from a forced break.
TEST_P(ForcedBreaks, StartPagesWhereTheBandsAsk) {
    const BreakCase& c = GetParam();
    auto report = flatReport(500);
    report->detail()->forcePageBreak = c.detailBreak;
    report->addPageHeader("Section2", 400);
    if (c.withFooter)
        report->addReportFooter("Section5", 300).addLabel("Label計", {0, 0, 900, 240}, QStringLiteral(u"計"));
    report->setDataSource(rows(3));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(pageOf(*report, QStringLiteral(u"行%1").arg(row + 1)), c.rowPages[row]) << "row " << row;
    EXPECT_EQ(report->pageCount(), c.pageCount);
}

// A break after the last row takes effect only if something follows: with the report footer there
// are 4 pages, without it 3. With breaks on both sides, the one after a row and the one before the
// next open a single page. The case names become test names, so they may hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Bands, ForcedBreaks,
    ::testing::Values(BreakCase{"None", PageBreak::None, true, {0, 0, 0}, 1},
                      BreakCase{"Before", PageBreak::Before, true, {0, 1, 2}, 3},
                      BreakCase{"AfterLeavesNoEmptyLastPage", PageBreak::After, false, {0, 1, 2}, 3},
                      BreakCase{"AfterPutsTheFooterOnANewPage", PageBreak::After, true, {0, 1, 2}, 4},
                      BreakCase{"BeforeAndAfter", PageBreak::BeforeAndAfter, false, {0, 1, 2}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutEngine, AnEmptyReportHeaderLeavesTheFirstBreakBeforeOnItsPage) {
    auto report = flatReport(500);
    // A band without height does not count as printed matter. The first row's break before it
    // therefore opens no new page, while the second row's does.
    report->addReportHeader("Section4", 0);
    report->detail()->forcePageBreak = PageBreak::Before;
    report->setDataSource(rows(2));
    EXPECT_EQ(pageOf(*report, QStringLiteral(u"行1")), 0);
    EXPECT_EQ(pageOf(*report, QStringLiteral(u"行2")), 1);
}

// Groups of three rows of 1,000 under a header of 500: 3,500 twips each.
std::shared_ptr<report::Report> groupedReport(bool keepTogether, bool repeat) {
    auto report = std::make_shared<report::Report>();
    report->topMargin = kTop;
    report->bottomMargin = 16838 - kBodyBottom;
    // The footer has height 0 so that a group's height is its header and rows alone.
    report::Group& group = report->addGroup("Section群", 500, "Section群脚", 0);
    group.keepTogether = keepTogether;
    group.header->repeatOnEachPage = repeat;
    group.header->addTextBox("txt群", {0, 0, 2000, 240}, "群");
    report->addDetail("Section明細", 1000, "rst行").addTextBox("txt名", {0, 0, 2000, 240}, "名");
    auto groups = std::make_shared<TableSource>(QStringList{"群"});
    // Row names carry their group, such as 群3行3, so each text can be found on its own. The chapter
    // name must be the member given to the detail band.
    for (int g = 1; g <= 3; ++g)
        groups->addRow({QStringLiteral(u"群%1").arg(g)})
            .setChapter("rst行", rows(3, QStringLiteral(u"群%1行").arg(g)));
    report->setDataSource(groups);
    return report;
}

TEST(LayoutEngine, MovesAGroupKeptTogetherToTheNextPage) {
    // The first two groups end at 7,000. The third would put its header at 7,000 and its rows up
    // to 8,500, 9,500 and 10,500, so only its last row passes the 10,000 and moves.
    auto split = groupedReport(false, false);
    EXPECT_EQ(pageOf(*split, QStringLiteral(u"群3")), 0);
    EXPECT_EQ(pageOf(*split, QStringLiteral(u"群3行3")), 1);

    // Kept together, the third group needs 3,500 twips where 3,000 are left, so its header moves
    // along with its rows and prints at the top of page 2.
    auto kept = groupedReport(true, false);
    EXPECT_EQ(pageOf(*kept, QStringLiteral(u"群3")), 1);
    EXPECT_EQ(placesOf(kept->document(), QStringLiteral(u"群3"))[0].rect.top(), kTop);
    EXPECT_EQ(pageOf(*kept, QStringLiteral(u"群3行3")), 1);
}

TEST(LayoutEngine, RepeatsAGroupHeaderOnTheNextPageOnlyWhenAsked) {
    // The last row of the third group stands on page 2 in both reports. Only the repeat option
    // brings the header there a second time.
    EXPECT_EQ(pagesOf(groupedReport(false, false)->document(), QStringLiteral(u"群3")), std::vector<int>{0});
    auto repeated = groupedReport(false, true);
    EXPECT_EQ(pagesOf(repeated->document(), QStringLiteral(u"群3")), (std::vector<int>{0, 1}));
    EXPECT_EQ(placesOf(repeated->document(), QStringLiteral(u"群3"))[1].rect.top(), kTop);
    // The moved row starts below the repeated header's 500 twips, not at the top margin.
    EXPECT_EQ(placesOf(repeated->document(), QStringLiteral(u"群3行3"))[0].rect.top(), kTop + 500);
}

TEST(LayoutEngine, NestsFiveGroupLevelsAndReadsFieldsOfOuterLevels) {
    auto report = std::make_shared<report::Report>();
    const QStringList members{"rst1", "rst2", "rst3", "rst4", "rst5"};
    for (int level = 1; level <= 5; ++level) {
        report::Group& group = report->addGroup(QStringLiteral("H%1").arg(level), 240,
                                                QStringLiteral("F%1").arg(level), 240, members[level - 1]);
        group.header->addTextBox(QStringLiteral("txtH%1").arg(level), {0, 0, 2000, 240},
                                 QStringLiteral("k%1").arg(level));
        group.footer->addLabel(QStringLiteral("LabelF%1").arg(level), {0, 0, 2000, 240},
                               QStringLiteral("end%1").arg(level));
    }
    // The detail's own rows have only k6. The box for k1 names no member, so its field has to be
    // found in an enclosing level, while the box for k3 says which level it means.
    auto& detail = report->addDetail("D", 240, "rst6");
    detail.addTextBox("txtD", {0, 0, 2000, 240}, "k6");
    detail.addTextBox("txtOuter", {2000, 0, 2000, 240}, "k1");
    detail.addTextBox("txtNamed", {4000, 0, 2000, 240}, "k3").dataMember = "rst3";
    // The outermost group's name for the top level serves its controls.
    report->section("H1").control("txtH1").dataMember = "rst1";

    // Built from the inside out: each turn wraps what exists so far as the chapter of a single row
    // one level up. After the last turn, inner is the table of k1, which is what the report takes
    // as its source.
    std::shared_ptr<TableSource> inner = std::make_shared<TableSource>(QStringList{"k6"});
    inner->addRow({QStringLiteral("v6")});
    for (int level = 5; level >= 1; --level) {
        auto outer = std::make_shared<TableSource>(QStringList{QStringLiteral("k%1").arg(level)});
        outer->addRow({QStringLiteral("v%1").arg(level)})
            .setChapter(QStringLiteral("rst%1").arg(level + 1), inner);
        // The next level up takes this table as its chapter.
        inner = outer;
    }
    report->setDataSource(inner);

    // Headers print from the outermost level inward, then the three detail boxes, then the footers
    // from the innermost level outward.
    const QStringList printed = report->document().pages[0].textList();
    EXPECT_EQ(printed, (QStringList{"v1", "v2", "v3", "v4", "v5", "v6", "v1", "v3", "end5", "end4", "end3",
                                    "end2", "end1"}));
}

// Sums in group footers and in the report footer, over amounts that binary fractions cannot hold,
// a Null and a group without rows.
TEST(LayoutEngine, SumsPerGroupAndPerReportExactly) {
    auto report = std::make_shared<report::Report>();
    report::Group& group = report->addGroup("Section群", 240, "Section群脚", 240);
    group.footer->addFunction("Function小計", {0, 0, 2000, 240}, "額", "#,##0.00");
    group.footer->addTextBox("txt群", {2000, 0, 2000, 240}, "群");
    report->addDetail("Section明細", 240, "rst行");
    report->addReportFooter("Section計", 240)
        .addFunction("Function合計", {0, 0, 2000, 240}, "額", "#,##0.00");

    auto groups = std::make_shared<TableSource>(QStringList{"群"});
    auto first = std::make_shared<TableSource>(QStringList{"額"});
    // Ten times 0.1 added up as doubles falls just short of 1, so the printed 1.00 is checked with
    // amounts kept as Currency.
    for (int i = 0; i < 10; ++i) first->addRow({vb::Currency::fromRaw(1000)});  // ten times 0.10
    // A Null amount must neither spoil the sum nor change it.
    first->addRow({vb::Variant::null()});
    groups->addRow({QStringLiteral("A")}).setChapter("rst行", first);
    // B gets no chapter of its own, so its sum runs over nothing and prints as 0.00 rather than
    // blank.
    groups->addRow({QStringLiteral("B")});
    groups->addChapterColumn("rst行");
    auto third = std::make_shared<TableSource>(QStringList{"額"});
    third->addRow({vb::Currency::fromWhole(1234567)});
    groups->addRow({QStringLiteral("C")}).setChapter("rst行", third);
    report->setDataSource(groups);

    // The grand total covers all groups: 1.00 + 0.00 + 1,234,567.00 = 1,234,568.00.
    const QStringList printed = report->document().pages[0].textList();
    EXPECT_EQ(printed, (QStringList{"1.00", "A", "0.00", "B", "1,234,567.00", "C", "1,234,568.00"}));
}

TEST(LayoutEngine, RaisesBindingErrorsWhenRefreshed) {
    struct Case {
        QString field;
        QString member;
    };
    // Each case breaks one thing only: a field that no table has, then a known field under an
    // unknown member.
    for (const Case& c : {Case{"無い列", ""}, Case{"名", "rst無い"}}) {
        auto report = flatReport(240);
        report->detail()->control("txt名").dataField = c.field;
        report->detail()->control("txt名").dataMember = c.member;
        report->setDataSource(rows(1));
        try {
            // The error is expected from here. setDataSource stands outside the try, so an error
            // raised there would fail the test.
            report->refresh();
            ADD_FAILURE() << c.field.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 3265);
            // The message has to name what was not found: the member where one is given, otherwise
            // the field.
            EXPECT_TRUE(e.description().contains(c.member.isEmpty() ? c.field : c.member));
        }
    }
    // Asking for a section or a control by an unknown name throws at once, with no data source
    // set.
    auto report = flatReport(240);
    EXPECT_THROW(report->section("Section無い"), vb::Error);
    EXPECT_THROW(report->detail()->control("txt無い"), vb::Error);
}

TEST(LayoutEngine, LetsTheBandsFormatEventHideOrFillItsControls) {
    auto report = flatReport(240);
    report->detail()->addTextBox("txt額", {2000, 0, 2000, 240}, "額");
    // Called for each row before it prints. Row 2 drops its whole band, row 3 loses only its
    // amount, and row 4 prints another text in place of its name.
    report->detail()->format = [](report::SectionFormat& band) {
        const int amount = vb::CStr(band.field("額")).toInt();
        if (amount == 2) band.visible = false;
        if (amount == 3) band.hide("txt額");
        if (amount == 4) band.setValue("txt名", QStringLiteral(u"差替"));
    };
    report->setDataSource(rows(4));
    const QStringList printed = report->document().pages[0].textList();
    EXPECT_EQ(printed, (QStringList{QStringLiteral(u"行1"), "1", QStringLiteral(u"行3"),
                                    QStringLiteral(u"差替"), "4"}));
    const auto third = placesOf(report->document(), QStringLiteral(u"行3"));
    // A dropped band takes up no height, so row 3 stands directly under row 1.
    EXPECT_EQ(third[0].rect.top(), kTop + 240);
}

TEST(LayoutEngine, SkipsHiddenBandsAndControls) {
    auto report = flatReport(240);
    report->addPageHeader("Section2", 1000).addLabel("Label頭", {0, 0, 900, 240}, QStringLiteral(u"頭"));
    report->pageHeader()->visible = false;
    report->detail()->addLabel("Label隠", {3000, 0, 900, 240}, QStringLiteral(u"隠")).visible = false;
    report->setDataSource(rows(1));
    EXPECT_EQ(report->document().pages[0].textList(), QStringList{QStringLiteral(u"行1")});
    // The hidden page header gives back its 1,000 twips as well.
    EXPECT_EQ(placesOf(report->document(), QStringLiteral(u"行1"))[0].rect.top(), kTop);
}

TEST(LayoutEngine, GrowsABandForATextThatNeedsMoreLines) {
    auto report = flatReport(240);
    report->detail()->control("txt名").canGrow = true;
    // Narrow enough that the first text has to wrap. The second row is short and serves to show
    // where the grown band ends.
    report->detail()->control("txt名").rect.width = 600;
    auto source = std::make_shared<TableSource>(QStringList{"名"});
    source->addRow({QStringLiteral(u"とても長い摘要の文字列です")}).addRow({QStringLiteral(u"次")});
    report->setDataSource(source);
    const report::PageText first = report->document().pages[0].texts.at(0);
    // Line breaks show up as newlines in the printed text. Without them it must be the whole
    // original, with nothing lost at a break.
    EXPECT_EQ(first.text.split(u'\n').join(QString()), QStringLiteral(u"とても長い摘要の文字列です"));
    EXPECT_GT(first.text.count(u'\n'), 0);
    EXPECT_GT(first.rect.height(), 240);
    const auto next = placesOf(report->document(), QStringLiteral(u"次"));
    // bottom() is the last unit inside the rectangle, as in QRect, so the next band starts one
    // further down.
    EXPECT_EQ(next[0].rect.top(), first.rect.bottom() + 1);
}

// A box that cannot grow sets a text too long for it smaller, down to the floor of 6 points, until the
// whole text fits; a text that does not fit even there wraps on at the floor and its box grows: nothing
// is cut. A text that fits keeps its size.
TEST(LayoutEngine, ShrinksATextToFitABoxThatCannotGrowThenWrapsIt) {
    const QString label = QStringLiteral(u"負債・資本の部 計合計");
    const QFont nine = report::fontInTwips(report::ReportFont{});
    // The box widths below are taken from the measured width at 9 points, so the cases hold
    // whatever font the machine provides. The blank in the label gives the two-line case a place
    // to break.
    const int wide = int(QFontMetricsF(nine).horizontalAdvance(label));
    struct Case {
        const char* name;
        QString text;
        int width;
        int height;
        bool whole;
        qsizetype lines;
        double largest;  // the size it prints at is at most this
        double smallest;
        bool grows = false;
    };
    // Width shrinks with size: 8/10 of the width calls for about 7.2 points and 2/3 for exactly
    // the floor of 6. At 6/10 even the floor is too wide for one line, but a height of 480 has
    // room for two. The last text is too long for its box at the floor and makes it grow.
    const Case cases[] = {
        {"fits", label, wide + 20, 240, true, 1, 9, 9},
        {"fits a size smaller", label, wide * 8 / 10, 240, true, 1, 7.5, 6},
        {"fits at the floor", label, wide * 2 / 3 + 20, 240, true, 1, 6, 6},
        {"fits in two lines", label, wide * 6 / 10, 480, true, 2, 9, 6},
        {"too long at the floor", QStringLiteral(u"とても長い摘要の文字列です"), 600, 240, true, 3, 6, 6,
         true},
    };
    for (const Case& c : cases) {
        auto report = flatReport(c.height);
        report->detail()->control("txt名").rect = {0, 0, c.width, c.height};
        auto source = std::make_shared<TableSource>(QStringList{"名"});
        source->addRow({c.text});
        report->setDataSource(source);
        const report::PageText text = report->document().pages[0].texts.at(0);
        // Newlines added by wrapping are taken out before comparing with the source text.
        const QString printed = QString(text.text).remove(u'\n');
        EXPECT_EQ(printed == c.text, c.whole) << c.name << " " << qPrintable(text.text);
        EXPECT_TRUE(c.text.startsWith(printed)) << c.name;
        // Bounds rather than one size, because the step that just fits depends on the font's
        // metrics. Where both bounds are equal, the size is fixed.
        EXPECT_LE(text.font.size, c.largest) << c.name;
        EXPECT_GE(text.font.size, c.smallest) << c.name;
        EXPECT_EQ(text.text.split(u'\n').size(), c.lines) << c.name;
        if (c.grows)
            EXPECT_GT(text.rect.height(), c.height) << c.name;
        else
            EXPECT_EQ(text.rect.height(), c.height) << c.name;
    }
}

// A band that grows for a wrapped text stretches the rules and the frame over its whole height and
// moves the rule along its bottom: the next row's rules join on.
TEST(LayoutEngine, ABandThatGrowsStretchesItsRulesAndFrame) {
    auto report = flatReport(240);
    report->detail()->control("txt名").rect = {0, 0, 600, 240};
    report->detail()->addLine("Line縦", 700, 0, 0, 240);
    // Lies at y 240, exactly on the band's lower edge, so it has to move down when the band grows.
    report->detail()->addLine("Line下", 0, 240, 2000, 0);
    report->detail()->addShape("Shape枠", {0, 0, 2000, 240});
    auto source = std::make_shared<TableSource>(QStringList{"名"});
    source->addRow({QStringLiteral(u"とても長い摘要の文字列です")});
    source->addRow({QStringLiteral(u"短")});
    report->setDataSource(source);
    const report::Page& page = report->document().pages[0];
    // The second row starts where the first one ends, so its distance from the top margin is the
    // height the first row has grown to.
    const int grown = placesOf(report->document(), QStringLiteral(u"短"))[0].rect.top() - kTop;
    EXPECT_GT(grown, 240);
    ASSERT_EQ(page.lines.size(), 4u);
    EXPECT_EQ(page.lines[0].to.y() - kTop, grown) << "the vertical rule spans the grown row";
    EXPECT_EQ(page.lines[1].from.y() - kTop, grown) << "the bottom rule moves down";
    EXPECT_EQ(page.lines[2].from.y() - kTop, grown) << "the next row's rule starts there";
    ASSERT_EQ(page.boxes.size(), 2u);
    EXPECT_EQ(page.boxes[0].rect.height(), grown);
}

// A number wider than its box is set smaller until it fits; one that does not fit even at the
// smallest size shows "#" across its box (a spreadsheet's way), never a part of it.
TEST(LayoutEngine, FillsTheBoxOfANumberThatDoesNotFitWithHashes) {
    struct Case {
        const char* label;
        int width;
        bool canGrow;
        QString printed;
        double size;  // points
    };
    // A lone "#" stands for a run of them, whose length depends on the font. The last case shows
    // that a box that can grow keeps its 9 points and still gets hashes: a number is neither set
    // smaller there nor wrapped.
    const Case cases[] = {
        {"fits", 2000, false, QStringLiteral("1,400,236"), 9},
        {"fits at a smaller size", 700, false, QStringLiteral("1,400,236"), 7.5},
        {"too narrow", 500, false, QStringLiteral("#"), 6},
        {"too narrow, can grow", 500, true, QStringLiteral("#"), 9},
    };
    for (const Case& c : cases) {
        auto report = flatReport(240);
        report::Control& amount =
            report->detail()->addTextBox("txt額", {3000, 0, c.width, 240}, "額", report::Alignment::Right);
        amount.formatText = "#,##0";
        amount.canGrow = c.canGrow;
        auto source = std::make_shared<TableSource>(QStringList{"名", "額"});
        source->addRow({QStringLiteral(u"行"), vb::Currency::fromWhole(1400236)});
        report->setDataSource(source);
        // Text 0 is the row's name and text 1 the amount, in the order in which the boxes were
        // added.
        const report::PageText text = report->document().pages[0].texts.at(1);
        if (c.printed == QStringLiteral("#")) {
            // More than one hash is asked for, since the run has to fill the box.
            EXPECT_GT(text.text.size(), 1) << c.label;
            EXPECT_EQ(text.text, QString(text.text.size(), u'#')) << c.label;
        } else {
            EXPECT_EQ(text.text, c.printed) << c.label;
        }
        EXPECT_EQ(text.font.size, c.size) << c.label;
        EXPECT_FALSE(text.text.contains(u'\n')) << c.label;
    }
}

// Groups of 1,000-twip lines under a 1,000-twip header, each closed by a 1,000-twip footer, on a
// body of 10,000 twips.
std::shared_ptr<report::Report> footedReport(const std::vector<int>& linesPerGroup) {
    auto report = std::make_shared<report::Report>();
    report->topMargin = kTop;
    report->bottomMargin = 16838 - kBodyBottom;
    report::Group& group = report->addGroup("Section群", 1000, "Section群脚", 1000);
    group.header->repeatOnEachPage = true;
    group.header->addTextBox("txt群", {0, 0, 2000, 240}, "群");
    group.footer->addLabel("Label計", {0, 0, 2000, 240}, QStringLiteral(u"計"));
    group.footer->addTextBox("txt計群", {2000, 0, 2000, 240}, "群");
    report->addDetail("Section明細", 1000, "rst行").addTextBox("txt名", {0, 0, 2000, 240}, "名");
    auto groups = std::make_shared<TableSource>(QStringList{"群"});
    // One group for each entry, with as many lines as the entry says. Its rows are named 群1行1,
    // 群1行2 and so on.
    for (size_t g = 0; g < linesPerGroup.size(); ++g)
        groups->addRow({QStringLiteral(u"群%1").arg(g + 1)})
            .setChapter("rst行", rows(linesPerGroup[g], QStringLiteral(u"群%1行").arg(g + 1)));
    report->setDataSource(groups);
    return report;
}

TEST(LayoutEngine, KeepsAGroupFooterWithTheLastLineOfItsGroup) {
    struct Case {
        const char* label;
        int lines;
        int lastLinePage;
    };
    // A page has room for ten bands, one of them the header. Eight lines and the footer fill it.
    // Nine lines leave no room for the footer, so the ninth moves on with it. Fourteen put five
    // lines and the footer on page 2. With eighteen the second page is full as well, and the last
    // line goes to a third page with the footer.
    const Case cases[] = {
        {"footer fits under the last line", 8, 0},
        {"footer would stand alone", 9, 1},
        {"the group ends lower on the next page", 14, 1},
        {"footer would stand alone on the second page", 18, 2},
    };
    for (const Case& c : cases) {
        auto report = footedReport({c.lines});
        const QString last = QStringLiteral(u"群1行%1").arg(c.lines);
        EXPECT_EQ(pageOf(*report, last), c.lastLinePage) << c.label;
        // The footer's page must be that of the last line, and it may print only once.
        EXPECT_EQ(pagesOf(report->document(), QStringLiteral(u"計")), std::vector<int>{c.lastLinePage})
            << c.label;
        // Every page holds lines of the group, not only its repeated header and footer.
        for (const report::Page& page : report->document().pages) {
            const QStringList texts = page.textList();
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
                return t.startsWith(QStringLiteral(u"群1行"));
            })) << c.label;
        }
    }
}

// A blank row that ends its group (a spacer) gives way to the group's footer at the foot of a page:
// 8 lines, the header and the footer fill the page, the spacer after the last line is left out and
// the footer stays under it, no page holds the footer alone under the repeated header. Where the
// footer fits with it, the spacer prints.
TEST(LayoutEngine, ASpacerEndingItsGroupGivesWayToTheFooter) {
    // With 8 lines the header, lines and spacer already fill the ten bands, so the spacer has to
    // go for the footer to fit. With 7 lines all of them take exactly ten and the spacer stays.
    for (const int lines : {8, 7}) {
        SCOPED_TRACE(lines);
        auto report = footedReport({lines + 1});
        const QString spacer = QStringLiteral(u"群1行%1").arg(lines + 1);
        // The format event marks the group's last row as a spacer by its name. The name is
        // captured by value, because the event runs later, during the layout.
        report->detail()->format = [spacer](report::SectionFormat& f) {
            f.spacer = vb::CStr(f.field(QStringLiteral(u"名"))) == spacer;
        };
        EXPECT_EQ(report->pageCount(), 1);
        EXPECT_EQ(pagesOf(report->document(), QStringLiteral(u"計")), std::vector<int>{0});
        EXPECT_EQ(pagesOf(report->document(), spacer).size(), lines == 8 ? 0u : 1u);
    }
}

TEST(LayoutEngine, PrintsThePageNumberAndTheDateOfTheClock) {
    // Fixed before the layout, because "%d" takes its date from this clock.
    vb::Clock::setFixed(QDateTime(QDate(2019, 4, 30), QTime(10, 0)));
    // One row of 6,000 fits under the page header's 300 and a second does not, so two rows give
    // two page numbers to check.
    auto report = flatReport(6000);
    report->addPageHeader("Section2", 300).addLabel("Label8", {0, 0, 4000, 240}, "Page : %p  %d");
    report->setDataSource(rows(2));
    EXPECT_EQ(pagesOf(report->document(), "Page : 1  2019/04/30"), std::vector<int>{0});
    EXPECT_EQ(pagesOf(report->document(), "Page : 2  2019/04/30"), std::vector<int>{1});
    // The clock is shared, so later tests need it back. The checks above are EXPECT and do not
    // return early, so a failed one still gets here.
    vb::Clock::reset();
}

TEST(LayoutEngine, PrintsOnePageForNoRows) {
    auto report = flatReport(240);
    report->addPageHeader("Section2", 300).addLabel("Label8", {0, 0, 900, 240}, "%p");
    report->setDataSource(rows(0));
    // An empty source still gives a page with its page header, and no detail band is printed for
    // it.
    EXPECT_EQ(report->pageCount(), 1);
    EXPECT_EQ(report->document().pages[0].textList(), QStringList{"1"});
}

TEST(LayoutEngine, LaysOutOnTheDocumentsPaperTurnedAsSet) {
    auto report = flatReport(240);
    report::PrinterSetup setup;
    setup.サイズ = 12;  // B4
    setup.印刷の向き = 2;
    report->setPrinterSetup(setup);
    // B4 measures 257 by 364 mm, which is 14,570 by 20,636 twips. Turned on its side, the longer
    // edge becomes the width.
    EXPECT_EQ(report->document().paperTwips, QSize(20636, 14570));
}

}  // namespace
