/*
 * Lays out the trend table for 12, 14 or 15 periods from one set of building steps, with the
 * measures that differ held in a Member. The constructor creates a heading and a hidden amount box
 * for each period. set月の推移() then gives them captions and data fields and makes them visible, so
 * it has to be called before printing or the amounts stay hidden. Heading and box of a period are
 * found by name, Label and Text followed by the period's number from 1.
 */
#include "client/reports/Report推移表試算表.h"

#include "runtime/report/ReportFont.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};
const QString kHeader = QStringLiteral("Sectionページヘッダー");
const QString kDetail = QStringLiteral("Section明細");

constexpr int kHeadings12[12] = {4485,  5619,  6753,  7830,  9021,  10154,
                                 11232, 12309, 13386, 14463, 15540, 16617};
constexpr int kFields12[12] = {4485, 5619, 6809, 7886, 9020, 10097, 11175, 12252, 13329, 14406, 15540, 16617};
// Shared by the 14 and 15 period forms; with 14 periods the last entry is not used.
constexpr int kHeadings15[15] = {4428,  5562,  6696,  7773,  8964,  10097, 11175, 12252,
                                 13329, 14406, 15483, 16560, 17581, 18715, 19843};
constexpr int kFields15[15] = {4371,  5505,  6695,  7772,  8906,  9983,  11061, 12138,
                               13215, 14292, 15426, 16503, 17637, 18714, 19843};

// What differs among the members of the family.
struct Member {
    // All measures are in twips. The two pointers must lead to arrays with at least as many
    // entries as the report has periods, as the builders index them without a check.
    int width, headerHeight, headingTop, detailHeight, footerHeight;
    int departmentLeft, codeLeft, nameLeft, nameWidth, subLeft;
    int ruleTop, ruleLength;
    const int* headings;
    const int* fields;
};

// Every count other than 12 gets the 15-entry arrays, so a count above 15 would read past their
// end.
Member memberOf(int periods) {
    if (periods == 12)
        return {17745, 626, 399, 231, 161, 0, 624, 1191, 1927, 3118, 626, 17745, kHeadings12, kFields12};
    // The 14 period form is the 15 period one without its last column: its rule ends at 19843,
    // exactly where the fifteenth column starts.
    return {periods == 14 ? 19845 : 20976,
            periods == 14 ? 570 : 660,
            342,
            227,
            88,
            57,
            681,
            1248,
            1587,
            2890,
            569,
            periods == 14 ? 19843 : 20976,
            kHeadings15,
            kFields15};
}

// The width of a period heading: 1134 for the first ones, then 1077 and 1080 (the headings of a
// wider column stay inside it).
int headingWidth(int i) { return i < 4 ? 1134 : (i == 4 ? 1077 : 1080); }

// Null and Empty become an empty string. The pattern has no 0 digit, so a zero amount prints blank
// as well, while 1234567 prints as 1,234,567.
void formatAmount(report::FieldFormat& field) {
    field.value = field.value.isNull() || field.value.isEmpty()
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("#,###,###"));
}

void formatCode(report::FieldFormat& field) {
    if (field.value.isNull() || field.value.isEmpty()) return;
    // Numbers from 10000 on are kept off the paper: 9999 is printed, 10000 leaves the box empty.
    // The comparison needs a numeric value.
    field.value = vb::CDbl(field.value) >= 10000 ? QString() : vb::CStr(field.value);
}

}  // namespace

// periods_ is set before the body runs, which matters because buildHeader() and buildDetail() take
// their measures and loop counts from it.
Report推移表試算表Type::Report推移表試算表Type(int periods) : periods_(periods) {
    caption = QStringLiteral("推移表");
    width = memberOf(periods).width;
    font = kFont;
    addReportHeader(QStringLiteral("Section4"), 0);
    buildHeader();
    buildDetail();
    addPageFooter(QStringLiteral("Section3"), memberOf(periods).footerHeight);
    addReportFooter(QStringLiteral("Section5"), 0);
}

void Report推移表試算表Type::buildHeader() {
    const Member m = memberOf(periods_);
    auto& page = addPageHeader(kHeader, m.headerHeight);
    page.addLabel(QStringLiteral("Label税"), {0, 0, 1245, 228}, QString());
    page.addLabel(QStringLiteral("Label摘要"), {1134, m.headingTop, 964, 200}, QStringLiteral("摘　　　要"),
                  Alignment::Center);
    for (int i = 0; i < periods_; ++i)
        page.addLabel(QStringLiteral("Label%1").arg(i + 1),
                      {m.headings[i], m.headingTop, headingWidth(i), 200}, QString(), Alignment::Center);
    page.addLine(QStringLiteral("Line1"), 0, m.ruleTop, m.ruleLength, 0);
}

void Report推移表試算表Type::buildDetail() {
    const Member m = memberOf(periods_);
    auto& row = addDetail(kDetail, m.detailHeight);
    row.addTextBox(QStringLiteral("Text部門名"), {m.departmentLeft, 0, 615, 225}, QStringLiteral("部門名"));
    row.addTextBox(QStringLiteral("Text主科目の順番"), {m.codeLeft, 0, 510, 225},
                   QStringLiteral("主科目の順番"))
        .format = formatCode;
    row.addTextBox(QStringLiteral("Text主科目名"), {m.nameLeft, 0, m.nameWidth, 225},
                   QStringLiteral("主科目名"));
    row.addTextBox(QStringLiteral("Text副科目名"), {m.subLeft, 0, 1420, 225}, QStringLiteral("副科目名"));
    // The period fields are bound when the period table is given.
    for (int i = 0; i < periods_; ++i) {
        auto& field = row.addTextBox(QStringLiteral("Text%1").arg(i + 1), {m.fields[i], 0, 1080, 225},
                                     QString(), Alignment::Right);
        // A period that gets no label later keeps this state and prints nothing.
        field.visible = false;
    }
}

void Report推移表試算表Type::set税(const QString& text) {
    section(kHeader).control(QStringLiteral("Label税")).caption = text;
}

// Reads column 0 of the rows 0 to periods_ - 1, so the table needs at least that many rows. The
// label found there serves twice, as the heading and as the name of the data field.
void Report推移表試算表Type::set月の推移(const vb::Variant& periods) {
    for (int i = 0; i < periods_; ++i) {
        const vb::Variant& label = periods(i, 0);
        // The heading stays blank and the box hidden, while the other periods keep their places.
        if (label.isEmpty() || label.isNull()) continue;
        const QString text = vb::CStr(label);
        // The narrower headings of the longer forms drop the first five characters: "abcdefg" is
        // shown as "fg", and a label of five characters or fewer leaves the heading empty.
        section(kHeader).control(QStringLiteral("Label%1").arg(i + 1)).caption =
            periods_ == 12 ? text : text.mid(5);
        report::Control& field = section(kDetail).control(QStringLiteral("Text%1").arg(i + 1));
        // Bound by the full label, not the shortened heading, so it has to match the column name
        // in the data exactly.
        field.dataField = text;
        field.format = formatAmount;
        field.visible = true;
    }
}

// Any count but 14 and 15 gives the twelve period report; 13, for example, does not fail but
// prints twelve columns.
std::shared_ptr<Report推移表試算表Type> newReport推移表試算表(int periods) {
    if (periods == 15) return std::make_shared<Report推移表試算表Type15>();
    if (periods == 14) return std::make_shared<Report推移表試算表Type14>();
    return std::make_shared<Report推移表試算表Type12>();
}
