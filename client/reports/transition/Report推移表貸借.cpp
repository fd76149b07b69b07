/*
 * Lays out the balance transition report as a ruled table: a boxed heading in the page header and
 * one boxed row per data record. The constructor fixes positions, column bindings and formats;
 * set会計期間 later fills the period label in the header. While printing, each row's 年月 is compared
 * with firstPeriod_ to decide whether the account names appear. Heading and rows share the divider
 * positions, so a moved column must be changed in both.
 */
#include "client/reports/transition/Report推移表貸借.h"

#include "runtime/report/Section.h"
#include "runtime/report/SectionFormat.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};
const QString kHeader = QStringLiteral("Sectionヘッダー");
// These are the left edges of the headings except the first and 副科目名; the last four also separate
// the amount columns.
constexpr int kDividers[5] = {1168, 5272, 6469, 7666, 8863};

// The final 0 in the pattern makes a zero balance print as "0", while Null and Empty print blank.
void formatAmount(report::FieldFormat& field) {
    field.value = field.value.isNull() || field.value.isEmpty()
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("#,###,##0"));
}

// The column headings in the heading box, each centred over its column (the names of the main and
// the sub-account share one column between the dividers).
struct Heading {
    const char16_t* text;
    int left;
    int width;
};
// Each left plus width gives the next left (57 + 1111 = 1168), and the last ends at 10092, the
// right edge of the box (57 + 10035). Changing one width means moving its neighbours.
constexpr Heading kHeadings[7] = {{u"年月", 57, 1111},       {u"主科目名", 1168, 2182},
                                  {u"副科目名", 3350, 1922}, {u"前月残高", 5272, 1197},
                                  {u"借方残高", 6469, 1197}, {u"貸方残高", 7666, 1197},
                                  {u"当月残高", 8863, 1229}};

}  // namespace

Report推移表貸借::Report推移表貸借() {
    caption = QStringLiteral("DataReport1");
    width = 10095;
    font = kFont;

    auto& page = addPageHeader(kHeader, 795);
    auto& title = page.addLabel(QStringLiteral("Label科目名"), {3643, 0, 2864, 285},
                                QStringLiteral("貸借の推移表"), Alignment::Center);
    // Only the size differs from the report's face; the name is taken from kFont so both change
    // together.
    title.font = report::ReportFont{kFont.name, 14.25};
    page.addLabel(QStringLiteral("Label会計期間"), {6576, 170, 3402, 200}, QString());
    // The box ends at 510 + 285 = 795, the full height of the header, so the first row's box joins
    // it without a gap.
    page.addShape(QStringLiteral("Shape1"), {57, 510, 10035, 285});
    for (int i = 0; i < 7; ++i)
        page.addLabel(QStringLiteral("Label1_%1").arg(i), {kHeadings[i].left, 567, kHeadings[i].width, 200},
                      QString::fromUtf16(kHeadings[i].text), Alignment::Center);
    const char* headerLines[5] = {"Line9", "Line8", "Line5", "Line7", "Line6"};
    // The dividers run from 513 to 795, from just inside the top of the heading box down to its
    // bottom edge.
    for (int i = 0; i < 5; ++i) page.addLine(QString::fromLatin1(headerLines[i]), kDividers[i], 513, 0, 282);

    auto& row = addDetail(QStringLiteral("Section明細"), 270);
    row.addShape(QStringLiteral("Shape2"), {57, 0, 10035, 270});
    const char* rowLines[5] = {"Line10", "Line4", "Line1", "Line3", "Line2"};
    // As tall as the row itself, so the dividers of successive rows join into unbroken lines.
    for (int i = 0; i < 5; ++i) row.addLine(QString::fromLatin1(rowLines[i]), kDividers[i], 0, 0, 270);
    row.addTextBox(QStringLiteral("Text1"), {114, 30, 1134, 200}, QStringLiteral("年月"));
    row.addTextBox(QStringLiteral("Text3"), {1248, 30, 2102, 200}, QStringLiteral("主科目名"));
    row.addTextBox(QStringLiteral("Text5"), {3464, 30, 1760, 200}, QStringLiteral("副科目名"));
    struct Amount {
        const char16_t* name;
        const char16_t* column;
        int left;
    };
    const Amount amounts[4] = {{u"txt前月残高", u"前月残高", 5335},
                               {u"txt借方金額", u"借方金額", 6523},
                               {u"txt貸方金額", u"貸方金額", 7711},
                               {u"txt当月残高", u"当月残高", 8900}};
    // Each field is 1086 wide and ends short of the next divider, for example 5335 + 1086 = 6421
    // against 6469, which keeps right-aligned digits off the line.
    for (const Amount& a : amounts)
        row.addTextBox(QString::fromUtf16(a.name), {a.left, 30, 1086, 200}, QString::fromUtf16(a.column),
                       Alignment::Right)
            .format = formatAmount;
    // Later periods of an account print without its names: the table keeps them on every row.
    row.format = [this](report::SectionFormat& line) {
        // The texts must match exactly, so firstPeriod_ has to be written in the same form as the
        // 年月 column.
        if (vb::CStr(line.field(QStringLiteral("年月"))) == firstPeriod_) return;
        line.hide(QStringLiteral("Text3"));
        line.hide(QStringLiteral("Text5"));
    };
    addPageFooter(QStringLiteral("Section3"), 0);
}

// The label starts empty, so without this call the header prints no period.
void Report推移表貸借::set会計期間(const QString& text) {
    section(kHeader).control(QStringLiteral("Label会計期間")).caption = text;
}
