/*
 * Lays out four printed consumption tax reports in code: the return, schedule 5 of the simplified
 * method, the taxable sales ratio statement and the tax computation statement. The constructors
 * build the sections from top to bottom, place controls in twips and bind text boxes to record
 * fields by name. Amounts and shares pass through format callbacks, so the records can keep raw
 * numbers. The setters find a label again by section and control name, so a renamed control must
 * change in both places. The two grouped statements also read a list of rate names that is filled
 * after construction.
 */
#include "client/tax/ui/Report消費税申告書.h"
#include "client/tax/ui/Report消費税簡易付表5.h"
#include "client/tax/ui/Report消費税計算書.h"
#include "client/tax/ui/Report課税売上割合計算書.h"
#include "runtime/report/Section.h"
#include "runtime/report/SectionFormat.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

// The four reports start from this font; the titles reuse its name at a larger size.
const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};
// The constructors create these sections and the setters look them up, so both go through the same
// constants.
const QString kHeader = QStringLiteral("Sectionヘッダー");
const QString kFooter = QStringLiteral("Sectionフッター");
// Format of the group sums: a total of 0 still prints as 0, where formatAmount would leave the
// place empty.
const QString kSum = QStringLiteral("#,##0");
// Names the child rows of a group. The detail section, its boxes and the sum in the group footer
// must refer to the same member.
const QString k割合Sub = QStringLiteral("rst課税売上割合計算書Sub");
const QString k計算書Sub = QStringLiteral("rst消費税計算書Sub");

// Null and Empty are tested first, so the conversion to text only sees a real value.
bool blank(const vb::Variant& v) { return v.isNull() || v.isEmpty() || vb::CStr(v).isEmpty(); }

// "#,###,###": whole yen with separators; 0 and empty print nothing.
void formatAmount(report::FieldFormat& field) {
    // The blank test comes before the number conversion and guards it. 1234567 becomes
    // "1,234,567"; 0, Null and an empty string become an empty string.
    field.value = blank(field.value) || vb::CDbl(field.value) == 0
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("#,###,###"));
}

// "0.00%" for a share above 0; nothing otherwise.
void formatShare(report::FieldFormat& field) {
    // A negative share is dropped like 0, since the test is "not above 0"; 0.0525 prints as
    // "5.25%".
    field.value = blank(field.value) || vb::CDbl(field.value) <= 0
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("0.00%"));
}

// The title and the column headings of both layouts.
void addTitle(report::Section& header, const QString& text, report::TwipsRect rect) {
    auto& title = header.addLabel(QStringLiteral("Label1"), rect, text, Alignment::Center);
    title.font = report::ReportFont{kFont.name, 18};
}

// The title of the two grouped statements (14.25 pt) with its rule and the period under it.
void addStatementTitle(report::Section& header, const QString& text, int ruleLeft, int ruleWidth,
                       int periodWidth) {
    // The title box ends at 340, exactly where the rule lies. The period takes 454 to 694 and so
    // still fits the 735 twips of the lower of the two headers.
    auto& title = header.addLabel(QStringLiteral("Label3"), {1531, 0, 3405, 340}, text, Alignment::Center);
    title.font = report::ReportFont{kFont.name, 14.25};
    header.addLine(QStringLiteral("Line3"), ruleLeft, 340, ruleWidth, 0);
    header.addLabel(QStringLiteral("Label期間"), {113, 454, periodWidth, 240}, QString());
}

// A text box of the chapter's rows; an amount prints "#,###,###".
report::Control& addChapterBox(report::Section& detail, const QString& name, report::TwipsRect rect,
                               const QString& field, const QString& member, bool amount = false) {
    // The amount flag decides both the alignment and the format, so a numeric column cannot get
    // one without the other.
    auto& box = detail.addTextBox(name, rect, field, amount ? Alignment::Right : Alignment::Left);
    // The box must name the member as its detail section does, because its field belongs to the
    // child rows and not to the group record.
    box.dataMember = member;
    if (amount) box.format = formatAmount;
    return box;
}

// The detail's rate box shows the name of the row's rate, found by the row's 順番.
void showRateNames(report::Section& detail, const QString& box, const QStringList& rates) {
    // The list is captured by reference because the constructors call this while it is still
    // empty; a copy would never see the names given to set税率. The reference points to a member of
    // the report, so it lives as long as the report does. The box name is copied because the
    // caller's string is a temporary.
    detail.format = [box, &rates](report::SectionFormat& f) {
        if (rates.isEmpty()) return;
        const vb::Variant order = f.field(QStringLiteral("順番"));
        // A row without a number keeps the value bound to the box.
        if (blank(order)) return;
        const int n = vb::CInt(order);
        // 順番 counts from 1 and the list from 0: row 3 takes rates[2]. With only two names row 3 is
        // out of range, and its box keeps the rate from the record.
        if (n >= 1 && n <= rates.size()) f.setValue(box, rates[n - 1]);
    };
}

// Draws two rules with the headings between them. The callers pass 57 or 114 as top, and that
// value also selects the left edge, 283 or 340, which matches the left edge of the caller's item
// column.
void addHeadings(report::Report& r, int top, int itemLeft, int amountLeft, int amountWidth) {
    // With top 57 the section is 457 high and the lower rule lies at 397; with top 114 they are
    // 514 and 454. Either way 60 twips remain below the rule.
    auto& page = r.addPageHeader(QStringLiteral("Section2"), top + 400);
    page.addLine(QStringLiteral("Line2"), top == 57 ? 283 : 340, top, 6975, 0);
    page.addLabel(QStringLiteral("Label2"), {itemLeft, top + 56, 2200, 225},
                  QStringLiteral("項　　　　　　目"));
    page.addLabel(QStringLiteral("Label3"), {amountLeft, top + 56, amountWidth, 225},
                  QStringLiteral("金　　　　額"));
    page.addLine(QStringLiteral("Line3"), top == 57 ? 283 : 340, top + 340, 6975, 0);
}

}  // namespace

Report消費税申告書::Report消費税申告書() {
    caption = QStringLiteral("消費税申告書");
    width = 7400;
    font = kFont;
    // The last label ends at 1021 + 225 = 1246, inside the 1380 twips of the header.
    auto& header = addReportHeader(kHeader, 1380);
    addTitle(header, QStringLiteral("消費税申告書"), {1814, 113, 3685, 454});
    header.addLine(QStringLiteral("Line1"), 2438, 510, 2385, 0);
    header.addLabel(QStringLiteral("Label期間"), {340, 682, 6645, 225}, QString());
    header.addLabel(QStringLiteral("Label制度等"), {340, 1021, 6645, 225}, QString());
    // Top 57 puts the rules at 283, the left edge of txt項目 below.
    addHeadings(*this, 57, 1134, 5215, 1305);
    auto& row = addDetail(QStringLiteral("Section明細"), 270);
    row.addTextBox(QStringLiteral("txt項目"), {283, 0, 3120, 240}, QStringLiteral("項目"));
    row.addTextBox(QStringLiteral("txt式"), {3402, 0, 1125, 240}, QStringLiteral("式"));
    row.addTextBox(QStringLiteral("txt番号"), {4592, 0, 345, 240}, QStringLiteral("番号"), Alignment::Right);
    // The box ends at 5102 + 1440 = 6542, close to the right edge of its heading at 6520, so the
    // right-aligned figures stand under it.
    row.addTextBox(QStringLiteral("txt金額"), {5102, 0, 1440, 240}, QStringLiteral("金額"), Alignment::Right)
        .format = formatAmount;
    // Both footers have no height and no controls.
    addPageFooter(QStringLiteral("Section3"), 0);
    addReportFooter(QStringLiteral("Section5"), 0);
}

// The constructor leaves this label empty, so the period line stays blank until this is called.
void Report消費税申告書::set期間(const QString& text) {
    section(kHeader).control(QStringLiteral("Label期間")).caption = text;
}

void Report消費税申告書::set制度等(const QString& text) {
    section(kHeader).control(QStringLiteral("Label制度等")).caption = text;
}

Report消費税簡易付表5::Report消費税簡易付表5() {
    caption = QStringLiteral("消費税簡易付表5");
    width = 7400;
    font = kFont;
    auto& header = addReportHeader(kHeader, 1260);
    addTitle(header, QStringLiteral("付表5 控除対象仕入税額の計算表　　簡易"), {113, 113, 7257, 465});
    header.addLabel(QStringLiteral("Label期間"), {397, 737, 6645, 225}, QString());
    // Top 114 moves the rules to 340, the left edge of txt項目 here.
    addHeadings(*this, 114, 1191, 5900, 1400);
    auto& row = addDetail(QStringLiteral("Section明細"), 375);
    row.addTextBox(QStringLiteral("txt項目"), {340, 57, 3120, 240}, QStringLiteral("項目"));
    row.addTextBox(QStringLiteral("txt金額1"), {3459, 57, 1440, 240}, QStringLiteral("金額1"),
                   Alignment::Right)
        .format = formatAmount;
    // This column and the first amount have no heading of their own; the amount heading at 5900 to
    // 7300 stands over the second amount only.
    row.addTextBox(QStringLiteral("txt売上割合"), {4991, 57, 801, 240}, QStringLiteral("売上割合"),
                   Alignment::Right)
        .format = formatShare;
    row.addTextBox(QStringLiteral("txt金額2"), {5843, 57, 1440, 240}, QStringLiteral("金額2"),
                   Alignment::Right)
        .format = formatAmount;
    addPageFooter(QStringLiteral("Section3"), 0);
    addReportFooter(QStringLiteral("Section5"), 0);
}

void Report消費税簡易付表5::set期間(const QString& text) {
    section(kHeader).control(QStringLiteral("Label期間")).caption = text;
}

Report課税売上割合計算書::Report課税売上割合計算書() {
    caption = QStringLiteral("DataReport3");
    width = 6680;
    font = kFont;
    // The rule runs from 1814 to 4705, roughly centred under the title box at 1531 to 4936.
    addStatementTitle(addReportHeader(kHeader, 735), QStringLiteral("課税売上割合計算書"), 1814, 2891, 4989);
    addPageHeader(QStringLiteral("Section2"), 0);
    // The group is created before the detail, and its header and footer are filled through the
    // returned object. The box in the header names no member, as 何売上 is read at group level.
    auto& kind = addGroup(QStringLiteral("Section6"), 240, QStringLiteral("Section対価合計"), 540);
    kind.header->addTextBox(QStringLiteral("txt何売上"), {0, 0, 1440, 240}, QStringLiteral("何売上"));
    // A block has lines at 0, 227 and 454; the last ends at 694, which leaves a gap before the
    // next block within 810 twips.
    auto& row = addDetail(QStringLiteral("Section明細"), 810, k割合Sub);
    addChapterBox(row, QStringLiteral("txtコード"), {340, 0, 570, 240}, QStringLiteral("コード"), k割合Sub);
    addChapterBox(row, QStringLiteral("txt税区分名"), {907, 0, 2835, 240}, QStringLiteral("税区分名"),
                  k割合Sub);
    row.addLabel(QStringLiteral("Label2"), {3719, 0, 1290, 240}, QStringLiteral("売上金額"));
    addChapterBox(row, QStringLiteral("txt売上金額"), {5102, 0, 1440, 240}, QStringLiteral("売上金額"),
                  k割合Sub, true);
    row.addLabel(QStringLiteral("Label1"), {340, 227, 570, 240}, QStringLiteral("税率"));
    // Wide enough for the name of the reduced rate ("8%(軽減)").
    addChapterBox(row, QStringLiteral("txt税率"), {907, 227, 900, 240}, QStringLiteral("税率"), k割合Sub);
    // Passing the member itself is essential: the callback keeps a reference to it, not a copy.
    showRateNames(row, QStringLiteral("txt税率"), rates_);
    // The hidden box starts at 1474, inside the rate box that ends at 1807, so making it visible
    // would print the two over each other.
    addChapterBox(row, QStringLiteral("Text1"), {1474, 227, 1440, 240}, QStringLiteral("何売上"), k割合Sub)
        .visible = false;
    row.addLabel(QStringLiteral("Label4"), {3718, 227, 1290, 240}, QStringLiteral("消費税額"));
    addChapterBox(row, QStringLiteral("txt消費税額"), {5102, 227, 1440, 240}, QStringLiteral("消費税額"),
                  k割合Sub, true);
    row.addLabel(QStringLiteral("Label6"), {3718, 454, 1290, 240}, QStringLiteral("対価の額"));
    addChapterBox(row, QStringLiteral("txt対価の額"), {5102, 454, 1440, 240}, QStringLiteral("対価の額"),
                  k割合Sub, true);
    kind.footer->addLine(QStringLiteral("Line1"), 3628, 57, 2995, 0);
    kind.footer->addLabel(QStringLiteral("Label5"), {3742, 113, 1125, 240}, QStringLiteral("売上合計"));
    // Adds up 対価の額 over the child rows of the group, hence the member name. Rows whose own amount
    // prints as nothing still count as 0.
    kind.footer
        ->addFunction(QStringLiteral("Function対価合計"), {5046, 114, 1470, 240}, QStringLiteral("対価の額"),
                      kSum)
        .dataMember = k割合Sub;
    kind.footer->addLine(QStringLiteral("Line2"), 3628, 341, 2997, 0);
    addPageFooter(QStringLiteral("Section3"), 0);
    auto& footer = addReportFooter(kFooter, 397);
    // The label fills the footer exactly, 113 + 284 = 397, so a longer explanation depends on
    // canGrow.
    footer.addLabel(QStringLiteral("Label説明"), {283, 113, 5955, 284}, QString()).canGrow = true;
}

void Report課税売上割合計算書::set期間(const QString& text) {
    section(kHeader).control(QStringLiteral("Label期間")).caption = text;
}

// The explanation belongs to the report footer here, whereas 消費税計算書 keeps it in the report header.
void Report課税売上割合計算書::set説明(const QString& text) {
    section(kFooter).control(QStringLiteral("Label説明")).caption = text;
}

Report消費税計算書::Report消費税計算書() {
    caption = QStringLiteral("DataReport3");
    width = 6690;
    font = kFont;
    auto& header = addReportHeader(kHeader, 1680);
    addStatementTitle(header, QStringLiteral("消費税計算書"), 2268, 1927, 6350);
    header.addShape(QStringLiteral("Shape1"), {0, 680, 6690, 60}, true);
    header.addLine(QStringLiteral("Line6"), 0, 794, 6690, 0);
    // The label ends at 850 + 624 = 1474, a little above the closing rule at 1587; canGrow allows
    // for a longer summary.
    header.addLabel(QStringLiteral("Label説明"), {170, 850, 6300, 624}, QString()).canGrow = true;
    header.addLine(QStringLiteral("Line7"), 0, 1587, 6690, 0);
    addPageHeader(QStringLiteral("Section2"), 0);
    auto& title = addGroup(QStringLiteral("Section6"), 624, QStringLiteral("Section合計"), 540);
    title.header->addTextBox(QStringLiteral("txt何売上"), {0, 227, 2268, 240}, QStringLiteral("各タイトル"));
    // The block stacks net amount, tax, sum and national part at 0, 227, 510 and 794, with a rule
    // above the sum and one below the last line.
    auto& row = addDetail(QStringLiteral("Section明細"), 1155, k計算書Sub);
    row.addLabel(QStringLiteral("Label2"), {3776, 0, 1305, 240}, QStringLiteral("本体金額"));
    addChapterBox(row, QStringLiteral("txt本体金額"), {5216, 0, 1440, 240}, QStringLiteral("本体金額"),
                  k計算書Sub, true);
    addChapterBox(row, QStringLiteral("Text2"), {170, 1, 630, 240}, QStringLiteral("コード"), k計算書Sub);
    addChapterBox(row, QStringLiteral("Text3"), {794, 1, 2715, 240}, QStringLiteral("税区分名"), k計算書Sub);
    row.addLabel(QStringLiteral("Label4"), {3775, 227, 1290, 240}, QStringLiteral("消費税額"));
    addChapterBox(row, QStringLiteral("txt消費税額"), {5215, 227, 1440, 240}, QStringLiteral("消費税額"),
                  k計算書Sub, true);
    row.addLabel(QStringLiteral("Label8"), {170, 228, 465, 240}, QStringLiteral("税率"));
    // Wide enough for the name of the reduced rate ("8%(軽減)"); the title after it.
    addChapterBox(row, QStringLiteral("Text4"), {624, 228, 900, 240}, QStringLiteral("税率"), k計算書Sub);
    // The rate box ends at 624 + 900 = 1524 and the section title starts at 1531, so the box
    // cannot be widened without moving the title.
    showRateNames(row, QStringLiteral("Text4"), rates_);
    addChapterBox(row, QStringLiteral("txt各タイトル"), {1531, 228, 2100, 240}, QStringLiteral("各タイトル"),
                  k計算書Sub);
    row.addLine(QStringLiteral("Line4"), 3685, 454, 3005, 0);
    row.addLabel(QStringLiteral("Label6"), {3775, 510, 1290, 240}, QStringLiteral("合計"));
    addChapterBox(row, QStringLiteral("txt合計"), {5215, 510, 1440, 240}, QStringLiteral("合計"), k計算書Sub,
                  true);
    row.addLabel(QStringLiteral("Label7"), {3776, 794, 1290, 240}, QStringLiteral("税額4%"));
    addChapterBox(row, QStringLiteral("txt税額4"), {5216, 794, 1440, 240}, QStringLiteral("税額4%"),
                  k計算書Sub, true);
    row.addLine(QStringLiteral("Line5"), 3685, 1020, 3005, 0);
    title.footer->addLine(QStringLiteral("Line1"), 3628, 57, 3062, 0);
    // Wide enough for its caption up to the sum.
    title.footer->addLabel(QStringLiteral("Label5"), {3742, 113, 1500, 240}, QStringLiteral("税額4%の合計"));
    // The sum starts at 5272, after the caption that ends at 5242, and reaches 6689 of the
    // report's 6690 twips; there is no room to widen it.
    title.footer
        ->addFunction(QStringLiteral("Function1"), {5272, 113, 1417, 240}, QStringLiteral("税額4%"), kSum)
        .dataMember = k計算書Sub;
    title.footer->addLine(QStringLiteral("Line2"), 3628, 340, 3062, 0);
    addPageFooter(QStringLiteral("Section3"), 0);
    addReportFooter(kFooter, 150);
}

void Report消費税計算書::set期間(const QString& text) {
    section(kHeader).control(QStringLiteral("Label期間")).caption = text;
}

// Writes to the report header, where this layout has its explanation label.
void Report消費税計算書::set説明(const QString& text) {
    section(kHeader).control(QStringLiteral("Label説明")).caption = text;
}
