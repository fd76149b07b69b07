/*
 * Lays out the printed counter-account report as fixed sections whose fields are bound to data
 * columns by name. The constructor places every control for the layout with departments; set部門
 * then looks up the same controls by name and moves them when departments are left out. The
 * section name constants and the numbered control names (Label2 to Label6, Text1 to Text6,
 * Function1 to Function4) tie the two together, so a rename in one place must be made in the
 * other.
 */
#include "client/reports/inquiry/Report相手科目集計表.h"

#include "runtime/report/Section.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};
const QString kPageHeader = QStringLiteral("Sectionページヘッダー");
const QString kDetail = QStringLiteral("Section明細");
const QString kFooter = QStringLiteral("Sectionレポートフッター");
const QString kTotal = QStringLiteral("#,##0");

// Null and empty values print as blank, so a missing amount can be told from a zero, which prints
// as 0; 1234567 prints as 1,234,567.
void formatAmount(report::FieldFormat& field) {
    field.value = field.value.isNull() || field.value.isEmpty()
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("#,###,##0"));
}

}  // namespace

Report相手科目集計表::Report相手科目集計表() {
    caption = QStringLiteral("相手科目集計表");
    width = 9865;
    font = kFont;

    auto& header = addReportHeader(QStringLiteral("Section4"), 690);
    header
        .addLabel(QStringLiteral("Label7"), {2551, 0, 4470, 390}, QStringLiteral("相手科目集計表"),
                  Alignment::Center)
        .font = report::ReportFont{kFont.name, 18};

    auto& page = addPageHeader(kPageHeader, 315);
    page.addLabel(QStringLiteral("Label部門"), {567, 0, 615, 285}, QStringLiteral("部門"));
    page.addLabel(QStringLiteral("Label2"), {2381, 0, 1020, 283}, QStringLiteral("主科目"));
    page.addLabel(QStringLiteral("Label3"), {4764, 0, 1200, 225}, QStringLiteral("借方税込金額"));
    page.addLabel(QStringLiteral("Label4"), {5954, 0, 1200, 225}, QStringLiteral("借方税抜金額"));
    page.addLabel(QStringLiteral("Label5"), {7258, 0, 1200, 225}, QStringLiteral("貸方税込金額"));
    page.addLabel(QStringLiteral("Label6"), {8562, 0, 1200, 225}, QStringLiteral("貸方税抜金額"));
    page.addLine(QStringLiteral("Line1"), 57, 227, 9751, 0);

    auto& row = addDetail(kDetail, 240);
    row.addTextBox(QStringLiteral("Text部門の順番"), {283, 0, 450, 225}, QStringLiteral("部門の順番"));
    row.addTextBox(QStringLiteral("Text部門名"), {737, 0, 1365, 225}, QStringLiteral("部門名"));
    row.addTextBox(QStringLiteral("Text1"), {2154, 0, 570, 225}, QStringLiteral("主科目の順番"));
    row.addTextBox(QStringLiteral("Text2"), {2721, 0, 1755, 225}, QStringLiteral("主科目名"));
    // The control names run on from Text1 and Text2 above, because set部門 reaches all six through
    // one numbered loop.
    const struct {
        const char* name;
        const char16_t* column;
        int left, width, height;
    } amounts[4] = {{"Text3", u"借方税込金額", 4535, 1260, 240},
                    {"Text4", u"借方税抜金額", 5839, 1245, 225},
                    {"Text5", u"貸方税込金額", 7086, 1245, 225},
                    {"Text6", u"貸方税抜金額", 8390, 1245, 225}};
    for (const auto& a : amounts)
        row.addTextBox(QString::fromLatin1(a.name), {a.left, 0, a.width, a.height},
                       QString::fromUtf16(a.column), Alignment::Right)
            .format = formatAmount;
    addPageFooter(QStringLiteral("Section3"), 0);

    auto& footer = addReportFooter(kFooter, 435);
    footer.addLine(QStringLiteral("Line2"), 4422, 57, 5386, 0);
    const struct {
        const char* name;
        const char16_t* column;
        int left, top, height;
    } totals[4] = {{"Function1", u"借方税込金額", 4535, 110, 227},
                   {"Function2", u"借方税抜金額", 5840, 113, 225},
                   {"Function3", u"貸方税込金額", 7087, 110, 225},
                   {"Function4", u"貸方税抜金額", 8391, 110, 225}};
    for (const auto& t : totals)
        footer.addFunction(QString::fromLatin1(t.name), {t.left, t.top, 1245, t.height},
                           QString::fromUtf16(t.column), kTotal);
    footer.addLine(QStringLiteral("Line3"), 4422, 397, 5385, 0);
}

// Works in one direction: true returns at once and does not bring back columns hidden by an
// earlier false.
void Report相手科目集計表::set部門(bool departments) {
    if (departments) return;
    report::Section& row = section(kDetail);
    // The shift is measured before anything moves: 2154 - 283 = 1871, which puts Text1 where the
    // department number stood. A second call with false measures 283 - 283 = 0 and so moves
    // nothing further.
    const int shift = row.control(QStringLiteral("Text1")).rect.left -
                      row.control(QStringLiteral("Text部門の順番")).rect.left;
    report::Section& page = section(kPageHeader);
    page.control(QStringLiteral("Label部門")).visible = false;
    row.control(QStringLiteral("Text部門の順番")).visible = false;
    row.control(QStringLiteral("Text部門名")).visible = false;
    for (int i = 2; i <= 6; ++i) page.control(QStringLiteral("Label%1").arg(i)).rect.left -= shift;
    // Line1 starts at the left margin, so it is shortened instead of moved: 9751 - 1871 = 7880,
    // ending at 57 + 7880 = 7937.
    page.control(QStringLiteral("Line1")).rect.width -= shift;
    for (int i = 1; i <= 6; ++i) row.control(QStringLiteral("Text%1").arg(i)).rect.left -= shift;
    report::Section& footer = section(kFooter);
    for (int i = 1; i <= 4; ++i) footer.control(QStringLiteral("Function%1").arg(i)).rect.left -= shift;
    // The footer lines begin under the amounts, so they keep their width and move with them: Line2
    // goes from 4422 to 2551 and ends at 2551 + 5386 = 7937, level with Line1.
    for (const char* line : {"Line2", "Line3"}) footer.control(QString::fromLatin1(line)).rect.left -= shift;
}
