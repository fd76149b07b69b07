/*
 * Lays out the listing of taxable amounts by account in two widths, one with main accounts only
 * and one with sub-accounts. Both constructors only supply coordinates and name columns; build
 * creates the sections, the headings and the detail line from them. The eight amount columns are
 * common to both layouts and are matched by array index. The period is filled in afterwards
 * through setPeriod, which relies on the label that build created.
 */
#include "client/tax/ui/Report科目別課税対象額集計表.h"

#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};
const QString kHeader = QStringLiteral("Sectionヘッダー");

void formatAmount(report::FieldFormat& field) {
    // Null and Empty are caught before the number conversion. 1234567 prints as "1,234,567" and 0
    // as nothing.
    field.value = field.value.isNull() || field.value.isEmpty() || vb::CDbl(field.value) == 0
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("#,###,###"));
}

// A column: heading (left, width) and field (left, width); the amount columns are right-aligned.
struct Column {
    // A null heading gives a column without a heading label; its box is still made.
    const char16_t* heading;
    int headingLeft, headingWidth;
    const char16_t* field;
    int left, width;
};

// Used both as field names and, with "txt" in front, as box names. The order, four debit and then
// four credit sums, must match kSumHeadings and the coordinate arrays.
const char16_t* const kSums[8] = {u"借方税込金額の合計", u"借方非課税金額の合計", u"借方税抜金額の合計",
                                  u"借方税金額の合計",   u"貸方税込金額の合計",   u"貸方非課税金額の合計",
                                  u"貸方税抜金額の合計", u"貸方税金額の合計"};
const char16_t* const kSumHeadings[8] = {u"借方税込金額", u"借方非課税金額", u"借方税抜金額", u"借方税金額",
                                         u"貸方税込金額", u"貸方非課税金額", u"貸方税抜金額", u"貸方税金額"};

// The layout of either report: title centred at titleLeft, the page number at the right, the
// headings and one detail line.
void build(report::Report& r, int width, int titleLeft, int pageLeft, std::initializer_list<Column> names,
           const int (&sumHeadings)[8][2], const int (&sums)[8][2], int detailHeight) {
    // Coordinates arrive as {left, width} pairs: sumHeadings for the page header and sums for the
    // boxes, both indexed like kSums.
    r.caption = QStringLiteral("DataReport3");
    r.width = width;
    r.font = kFont;
    auto& header = r.addReportHeader(kHeader, 960);
    auto& title = header.addLabel(QStringLiteral("Label13"), {titleLeft, 113, 4260, 465},
                                  QStringLiteral("科目別課税対象額集計表"), Alignment::Center);
    title.font = report::ReportFont{kFont.name, 18};
    // The rule starts 57 twips before the title box and ends 108 after it: for titleLeft 5387 it
    // runs from 5330 to 9755.
    header.addLine(QStringLiteral("Line1"), titleLeft - 57, 510, 4425, 0);
    header.addLabel(QStringLiteral("Label期間"), {340, 624, 6463, 255}, QString());
    header.addLabel(QStringLiteral("Label15"), {pageLeft, 624, 510, 285}, QStringLiteral("Page :"));
    // "%p" is the report placeholder for the current page number.
    header.addLabel(QStringLiteral("Label14"), {pageLeft + 567, 624, 285, 285}, QStringLiteral("%p"),
                    Alignment::Right);
    auto& page = r.addPageHeader(QStringLiteral("Section2"), 570);
    // The rule ends 6 twips before the right edge: 57 + 14397 = 14454 for width 14460.
    page.addLine(QStringLiteral("Line2"), 57, 113, width - 63, 0);
    auto& row = r.addDetail(QStringLiteral("Section明細"), detailHeight);
    int n = 1;
    for (const Column& c : names) {
        if (c.heading)
            page.addLabel(QStringLiteral("Label%1").arg(n), {c.headingLeft, 170, c.headingWidth, 225},
                          QString::fromUtf16(c.heading));
        row.addTextBox(QStringLiteral("txt") + QString::fromUtf16(c.field), {c.left, 0, c.width, 240},
                       QString::fromUtf16(c.field));
        // The number advances even without a heading, so a label's number follows its column's
        // position: the sub-account layout has Label2 to Label4 and no Label1.
        ++n;
    }
    for (int i = 0; i < 8; ++i) {
        // Numbering continues at 5, which leaves room for at most four name columns before two
        // labels would share a name.
        page.addLabel(QStringLiteral("Label%1").arg(i + 5), {sumHeadings[i][0], 170, sumHeadings[i][1], 225},
                      QString::fromUtf16(kSumHeadings[i]));
        row.addTextBox(QStringLiteral("txt") + QString::fromUtf16(kSums[i]), {sums[i][0], 0, sums[i][1], 240},
                       QString::fromUtf16(kSums[i]), Alignment::Right)
            .format = formatAmount;
    }
    page.addLine(QStringLiteral("Line3"), 57, 454, width - 63, 0);
    r.addPageFooter(QStringLiteral("Section3"), 0);
    r.addReportFooter(QStringLiteral("Section5"), 0);
}

// Serves both classes, since build gives them the same header section and label names.
void setPeriod(report::Report& r, const QString& text) {
    r.section(kHeader).control(QStringLiteral("Label期間")).caption = text;
}

}  // namespace

Report科目別課税対象額集計表主::Report科目別課税対象額集計表主() {
    const int headings[8][2] = {{3061, 1140}, {4535, 1290},  {5953, 1290},  {7370, 1290},
                                {8787, 1290}, {10261, 1290}, {11679, 1290}, {13153, 1290}};
    // The first sum starts at 2835, exactly where the account name ends (1247 + 1588); the last
    // ends at 12983 + 1440 = 14423 of 14460.
    const int sums[8][2] = {{2835, 1440}, {4309, 1440},  {5726, 1440},  {7144, 1440},
                            {8618, 1440}, {10035, 1440}, {11509, 1440}, {12983, 1440}};
    build(*this, 14460, 5387, 13522,
          {{u"主科目の順番", 57, 1305, u"主科目の順番", 57, 1190},
           {u"主科目名", 1417, 1305, u"主科目名", 1247, 1588}},
          headings, sums, 375);
}

void Report科目別課税対象額集計表主::set期間(const QString& text) { setPeriod(*this, text); }

Report科目別課税対象額集計表副::Report科目別課税対象額集計表副() {
    const int headings[8][2] = {{4365, 1140}, {5669, 1290},  {7087, 1290},  {8561, 1290},
                                {9978, 1290}, {11509, 1290}, {12983, 1290}, {14400, 1080}};
    // The first sum starts at 4196, just after the sub-account name that ends at 2722 + 1470 =
    // 4192; the last ends at 15508 of 15540.
    const int sums[8][2] = {{4196, 1326}, {5556, 1320},  {6973, 1335},  {8334, 1320},
                            {9808, 1335}, {11282, 1320}, {12813, 1320}, {14173, 1335}};
    build(*this, 15540, 6350, 14656,
          {{nullptr, 0, 0, u"主科目の順番", 57, 510},
           {u"主科目名", 510, 1305, u"主科目名", 567, 1590},
           {u"コード", 1928, 680, u"コード", 2155, 570},
           {u"副科目名", 2608, 1290, u"副科目名", 2722, 1470}},
          headings, sums, 405);
}

void Report科目別課税対象額集計表副::set期間(const QString& text) { setPeriod(*this, text); }
