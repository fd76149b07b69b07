/*
 * Lays out the printed trial balance entirely in the constructor: page header, a department group,
 * a statement group within it and one detail line per account. Text boxes name the data field they
 * print, so the sections need no further code once the report has its data. Both layouts come from
 * the same constructor, where subAccounts decides about the sub-account column with its heading,
 * its rule and the widths around it. The setters fill page-header labels that the constructor
 * leaves empty, finding them by section and control name.
 */
#include "client/reports/Report試算表.h"

#include "client/reports/frm試算表.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/report/Section.h"
#include "runtime/report/SectionFormat.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};

// Runs as the format hook of the amount boxes and replaces the value with its formatted text. Null
// and Empty pass through untouched, so an amount that is missing stays blank while a real 0 goes
// through the amount format.
void formatAmount(report::FieldFormat& field) {
    if (!field.value.isNull() && !field.value.isEmpty())
        field.value = vb::Format(field.value, df試算表金額Format());
}

}  // namespace

Report試算表::Report試算表(bool subAccounts) {
    caption = QStringLiteral("試算表");
    width = 10653;
    font = kFont;
    addReportHeader(QStringLiteral("Section4"), 0);
    auto& page = addPageHeader(QStringLiteral("Sectionヘッダー"), 960);
    auto& title = page.addLabel(QStringLiteral("Label9"), {3260, 0, 3270, 397}, QStringLiteral("試算表"),
                                Alignment::Center);
    title.font = report::ReportFont{QStringLiteral("ＭＳ Ｐゴシック"), 16};
    page.addLabel(QStringLiteral("Label1"), {9213, 0, 510, 283}, QStringLiteral("Page :"));
    page.addLabel(QStringLiteral("Label8"), {9780, 0, 285, 283}, QStringLiteral("%p"), Alignment::Right);
    page.addLabel(QStringLiteral("Label10"), {8362, 283, 1710, 285}, QStringLiteral("%d"), Alignment::Right);
    // This label and the next two start without text; set会社名, set期間 and set税 supply it.
    page.addLabel(QStringLiteral("Label会社名"), {0, 680, 5102, 225}, QString());
    page.addLabel(QStringLiteral("Label期間"), {2268, 397, 5215, 255}, QString(), Alignment::Center);
    page.addLabel(QStringLiteral("Label税"), {9354, 680, 705, 225}, QString(), Alignment::Right);

    auto& departments = addGroup(QStringLiteral("Section8"), 15, QStringLiteral("Section9"), 0);
    // The department is carried here invisibly; its readable name prints in the statement header
    // below.
    departments.header->addTextBox(QStringLiteral("txt部門"), {0, 0, 570, 15}, QStringLiteral("部門"))
        .visible = false;
    // Each department begins on a page of its own.
    departments.header->forcePageBreak = report::PageBreak::Before;

    // The header's height of 453 is where the heading's vertical rules end (228 + 225), so they
    // meet the first detail line without a gap. The footer's height is the blank space left after
    // the closing line.
    auto& statements = addGroup(QStringLiteral("Section6"), 453, QStringLiteral("Section7"),
                                subAccounts ? 177 : 147, QStringLiteral("rst試算表Sub1"));
    report::Section& head = *statements.header;
    // A statement that goes on to another page starts it with its heading and column titles.
    head.repeatOnEachPage = true;
    head.addTextBox(QStringLiteral("txt部門の名"), {0, 0, 1440, 240}, QStringLiteral("部門の名"));
    head.addTextBox(QStringLiteral("txt表名"), {1871, 0, 1440, 225}, QStringLiteral("表名"));
    struct Heading {
        const char16_t* text;
        int left, width;
        Alignment alignment = Alignment::Left;
    };
    // The code heading is centred in its column, inside its rule at 567.
    std::vector<Heading> headings = {{u"コード", 0, 567, Alignment::Center},
                                     {u"借方", 5500, 510},
                                     {u"貸方", 6918, 405},
                                     {u"当月残高", 8166, 851},
                                     {u"残高", 9697, 570}};
    // With sub-accounts the name column is split in two, so one wide heading gives way to two
    // narrow ones.
    if (subAccounts) {
        headings.push_back({u"主科目名", 964, 795});
        headings.push_back({u"副科目名", 2551, 795});
        headings.push_back({u"繰越残高", 4026, 795});
    } else {
        headings.push_back({u"勘　定　科　目　名", 964, 1479});
        headings.push_back({u"繰越残高", 3969, 795});
    }
    // Labels are numbered in list order: the five shared headings are 1 to 5 in both layouts, the
    // added ones 6 to 8 with sub-accounts and 6 to 7 without.
    int n = 0;
    for (const Heading& h : headings)
        head.addLabel(QStringLiteral("Label見出し%1").arg(++n), {h.left, 250, h.width, 200},
                      QString::fromUtf16(h.text), h.alignment);
    // These x positions serve both the heading and the detail line, which keeps the column rules
    // continuous down the page. The extra one at 2154 divides the name column, which runs from 567
    // to 3685.
    std::vector<int> rules = {567, 3685, 5046, 6464, 7825, 9243};
    if (subAccounts) rules.push_back(2154);
    head.addLine(QStringLiteral("Line見出し上"), 0, 228, 10635, 0);
    head.addLine(QStringLiteral("Line見出し左"), 0, 228, 0, 225);
    head.addLine(QStringLiteral("Line見出し右"), 10635, 228, 0, 225);
    for (const int x : rules) head.addLine(QStringLiteral("Line見出し%1").arg(x), x, 228, 0, 225);
    head.addLine(QStringLiteral("Line見出し下"), 0, 452, 10635, 0);

    // The height equals the length of the line's vertical rules (225), so they join from row to
    // row.
    auto& line = addDetail(QStringLiteral("Section明細"), 225, QStringLiteral("rst試算表Sub2"));
    // The blank row between two blocks of accounts (no name, no balance) never opens a page.
    line.format = [](report::SectionFormat& f) {
        // Both conditions are needed: an account with a name but a Null balance, or a balance of
        // 0, remains an ordinary line. dfNullToStr lets a Null name count as empty.
        f.spacer = f.field(QStringLiteral("残高")).isNull() &&
                   dfNullToStr(f.field(QStringLiteral("主科目名"))).isEmpty();
    };
    line.addTextBox(QStringLiteral("txtコード"), {0, 10, 570, 195}, QStringLiteral("コード"),
                    Alignment::Center);
    // The width stops short of the next rule: 624 + 1470 = 2094 before 2154, or 624 + 3009 = 3633
    // before 3685.
    line.addTextBox(QStringLiteral("txt主科目名"), {624, 10, subAccounts ? 1470 : 3009, 195},
                    QStringLiteral("主科目名"));
    if (subAccounts)
        line.addTextBox(QStringLiteral("txt副科目名"), {2211, 10, 1485, 195}, QStringLiteral("副科目名"));
    // Each name is both the data field and the ending of the control name, such as txt借方. 前月残高
    // prints under the heading 繰越残高. The common width of 1359 keeps each amount left of the
    // following rule, for example 3685 + 1359 = 5044 before 5046.
    const std::pair<const char16_t*, int> amounts[] = {
        {u"前月残高", 3685}, {u"借方", 5103}, {u"貸方", 6464}, {u"当月残高", 7854}, {u"残高", 9243}};
    for (const auto& [field, left] : amounts) {
        const QString name = QString::fromUtf16(field);
        line.addTextBox(QStringLiteral("txt") + name, {left, 10, 1359, 195}, name, Alignment::Right).format =
            formatAmount;
    }
    line.addLine(QStringLiteral("Line明細左"), 0, 0, 0, 225);
    line.addLine(QStringLiteral("Line明細右"), 10635, 0, 0, 225);
    for (const int x : rules) line.addLine(QStringLiteral("Line明細%1").arg(x), x, 0, 0, 225);
    // Detail lines draw vertical rules only, so the table gets its bottom edge here, when the
    // statement ends.
    statements.footer->addLine(QStringLiteral("Line閉じ"), 0, 0, 10635, 0);
    addPageFooter(QStringLiteral("Section3"), 0);
    addReportFooter(QStringLiteral("Section5"), 0);
}

// The names must match those given in the constructor; the same holds for the two setters below.
void Report試算表::set会社名(const QString& text) {
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label会社名")).caption = text;
}

void Report試算表::set期間(const QString& text) {
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label期間")).caption = text;
}

void Report試算表::set税(const QString& text) {
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label税")).caption = text;
}
