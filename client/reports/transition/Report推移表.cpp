/*
 * Lays out the transition report for 12, 14 or 15 period columns from one set of code, with
 * memberOf giving the sizes that differ. The constructor builds the sections with blank headings
 * and hidden period fields. Afterwards set税 fills the tax label and set月の推移 names, binds and shows
 * the period columns, so both belong before printing. The format functions turn the raw values
 * into printed text. Positions are in twips.
 */
#include "client/reports/transition/Report推移表.h"

#include <QFontMetricsF>

#include "runtime/report/ReportFont.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};
const QString kHeader = QStringLiteral("Sectionページヘッダー");
const QString kDetail = QStringLiteral("Section明細");

// Left edges for the longest layout; 12 or 14 periods use the first entries, and the total column
// follows at the place given by memberOf.
constexpr int kHeadingLefts[15] = {3288,  4422,  5556,  6633,  7824,  8957,  10035, 11112,
                                   12189, 13266, 14343, 15420, 16441, 17575, 18772};
constexpr int kFieldLefts[15] = {3345,  4479,  5669,  6746,  7880,  8957,  10035, 11112,
                                 12189, 13266, 14400, 15477, 16611, 17688, 18771};

// What differs among the members of the family.
struct Member {
    int width;
    int headerHeight;
    int detailHeight;
    report::TwipsRect taxLabel;
    int rule;
    int totalHeading;
    int totalField;
    const char16_t* totalName;
};

// The 12-period total heading is called Label13, which is free there because the period headings
// end at Label12. The other layouts use that name for a period, so their total needs another one.
Member memberOf(int periods) {
    if (periods == 12) return {17640, 600, 227, {0, 0, 1245, 228}, 17631, 16498, 16554, u"Label13"};
    if (periods == 14) return {19789, 570, 232, {57, 0, 1245, 285}, 19729, 18709, 18709, u"Label合計"};
    return {20929, 585, 227, {57, 0, 1245, 270}, 20926, 19849, 19849, u"Label合計"};
}

// The layout's face at the largest size up to 9 points at which the heading fits its box: a period
// heading with 期首, 期中, 中間 or 決算 is wider than its column at 9 points.
report::ReportFont headingFont(const QString& text, int width) {
    // Measured in twips, the unit of the box width. A text 1200 wide at 9 points in a box of 1080
    // is about 1133 at 8.5 and 1067 at 8, so 8 is taken. At 6 points the loop ends even if the
    // text is still too wide.
    report::ReportFont font = kFont;
    while (font.size > 6 && QFontMetricsF(report::fontInTwips(font)).horizontalAdvance(text) > width)
        font.size -= 0.5;
    return font;
}

// The pattern has no 0 place, so a zero amount prints blank, just as Null and Empty do; 1234567
// prints as 1,234,567.
void formatAmount(report::FieldFormat& field) {
    field.value = field.value.isNull() || field.value.isEmpty()
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("#,###,###"));
}

void formatType(report::FieldFormat& field) {
    // The Null and Empty tests come first so that CDbl sees a real value. Anything but 1 prints as
    // 累計.
    const bool occurred = !field.value.isNull() && !field.value.isEmpty() && vb::CDbl(field.value) == 1;
    field.value = occurred ? QStringLiteral("発生") : QStringLiteral("累計");
}

void formatCode(report::FieldFormat& field) {
    if (field.value.isNull() || field.value.isEmpty()) return;
    // The code 10000 prints as blank; other codes print as they are.
    field.value = vb::CDbl(field.value) == 10000 ? QString() : vb::CStr(field.value);
}

}  // namespace

// The count must be 12, 14 or 15, since it also indexes the position arrays of 15 entries.
// periods_ is set before the body because both build methods read it.
Report推移表Type::Report推移表Type(int periods) : periods_(periods) {
    caption = QStringLiteral("推移表");
    width = memberOf(periods).width;
    font = kFont;
    buildHeader();
    buildDetail();
    addPageFooter(QStringLiteral("Section3"), 161);
    addReportFooter(QStringLiteral("Section5"), 180);
}

void Report推移表Type::buildHeader() {
    const Member m = memberOf(periods_);
    auto& page = addPageHeader(kHeader, m.headerHeight);
    page.addLabel(QStringLiteral("Label税"), m.taxLabel, QString());
    page.addLabel(QStringLiteral("Labelコード"), {0, 285, 624, 200}, QStringLiteral("コード"),
                  Alignment::Center);
    page.addLabel(QStringLiteral("Label摘要"), {1134, 285, 964, 200}, QStringLiteral("摘　　　要"),
                  Alignment::Center);
    for (int i = 0; i < periods_; ++i) {
        // These widths also limit the font size, as set月の推移 fits each caption to its box.
        const int headingWidth = i < 4 ? 1134 : (i == 4 ? 1077 : 1080);
        page.addLabel(QStringLiteral("Label%1").arg(i + 1), {kHeadingLefts[i], 285, headingWidth, 200},
                      QString(), Alignment::Center);
    }
    page.addLabel(QString::fromUtf16(m.totalName), {m.totalHeading, 285, 1080, 200}, QStringLiteral("合　計"),
                  Alignment::Center);
    page.addLine(QStringLiteral("Line1"), 0, 512, m.rule, 0);
}

void Report推移表Type::buildDetail() {
    const Member m = memberOf(periods_);
    auto& row = addDetail(kDetail, m.detailHeight);
    row.addTextBox(QStringLiteral("Textコード"), {0, 0, 615, 200}, QStringLiteral("コード")).format =
        formatCode;
    row.addTextBox(QStringLiteral("Text摘要"), {624, 0, 2100, 200}, QStringLiteral("摘要"));
    row.addTextBox(QStringLiteral("Textタイプ"), {2721, 0, 630, 200}, QStringLiteral("Type")).format =
        formatType;
    // The period fields are bound when the period table is given.
    for (int i = 0; i < periods_; ++i) {
        // The names Text1, Text2 and so on pair with Label1, Label2 in the header; set月の推移 finds
        // both by the same number.
        auto& field = row.addTextBox(QStringLiteral("Text%1").arg(i + 1), {kFieldLefts[i], 0, 1080, 200},
                                     QString(), Alignment::Right);
        field.visible = false;
    }
    // The total is bound at once because its column name, 合計金額, does not depend on the periods.
    row.addTextBox(QStringLiteral("Text合計"), {m.totalField, 0, 1080, 200}, QStringLiteral("合計金額"),
                   Alignment::Right)
        .format = formatAmount;
}

void Report推移表Type::set税(const QString& text) {
    section(kHeader).control(QStringLiteral("Label税")).caption = text;
}

// Needs a table with at least periods_ rows, the label in column 0.
void Report推移表Type::set月の推移(const vb::Variant& periods) {
    for (int i = 0; i < periods_; ++i) {
        const vb::Variant& label = periods(i, 0);
        // A period without a label keeps its place as a gap: the heading stays blank and the field
        // hidden, and later columns do not move up.
        if (label.isEmpty() || label.isNull()) continue;
        report::Control& heading = section(kHeader).control(QStringLiteral("Label%1").arg(i + 1));
        heading.caption = vb::CStr(label);
        heading.font = headingFont(heading.caption, heading.rect.width);
        report::Control& field = section(kDetail).control(QStringLiteral("Text%1").arg(i + 1));
        // The label serves twice, as printed heading and as the name of the data column, so the
        // report's data must name its columns exactly like the period table.
        field.dataField = vb::CStr(label);
        field.format = formatAmount;
        field.visible = true;
    }
}

// A count other than 14 or 15 gives the 12-period layout.
std::shared_ptr<Report推移表Type> newReport推移表(int periods) {
    if (periods == 15) return std::make_shared<Report推移表Type15>();
    if (periods == 14) return std::make_shared<Report推移表Type14>();
    return std::make_shared<Report推移表Type12>();
}
