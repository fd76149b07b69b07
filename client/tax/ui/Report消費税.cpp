#include "client/tax/ui/Report消費税申告書.h"
#include "client/tax/ui/Report消費税簡易付表5.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};
const QString kHeader = QStringLiteral("Sectionヘッダー");

bool blank(const vb::Variant& v) { return v.isNull() || v.isEmpty() || vb::CStr(v).isEmpty(); }

// "#,###,###": whole yen with separators; 0 and empty print nothing.
void formatAmount(report::FieldFormat& field) {
    field.value = blank(field.value) || vb::CDbl(field.value) == 0
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("#,###,###"));
}

// "0.00%" for a share above 0; nothing otherwise.
void formatShare(report::FieldFormat& field) {
    field.value = blank(field.value) || vb::CDbl(field.value) <= 0
                      ? QString()
                      : vb::Format(field.value, QStringLiteral("0.00%"));
}

// The title and the column headings of both layouts.
void addTitle(report::Section& header, const QString& text, report::TwipsRect rect) {
    auto& title = header.addLabel(QStringLiteral("Label1"), rect, text, Alignment::Center);
    title.font = report::ReportFont{kFont.name, 18};
}

void addHeadings(report::Report& r, int top, int itemLeft, int amountLeft, int amountWidth) {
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
    auto& header = addReportHeader(kHeader, 1380);
    addTitle(header, QStringLiteral("消費税申告書"), {1814, 113, 3685, 454});
    header.addLine(QStringLiteral("Line1"), 2438, 510, 2385, 0);
    header.addLabel(QStringLiteral("Label期間"), {340, 682, 6645, 225}, QString());
    header.addLabel(QStringLiteral("Label制度等"), {340, 1021, 6645, 225}, QString());
    addHeadings(*this, 57, 1134, 5215, 1305);
    auto& row = addDetail(QStringLiteral("Section明細"), 270);
    row.addTextBox(QStringLiteral("txt項目"), {283, 0, 3120, 240}, QStringLiteral("項目"));
    row.addTextBox(QStringLiteral("txt式"), {3402, 0, 1125, 240}, QStringLiteral("式"));
    row.addTextBox(QStringLiteral("txt番号"), {4592, 0, 345, 240}, QStringLiteral("番号"), Alignment::Right);
    row.addTextBox(QStringLiteral("txt金額"), {5102, 0, 1440, 240}, QStringLiteral("金額"), Alignment::Right)
        .format = formatAmount;
    addPageFooter(QStringLiteral("Section3"), 0);
    addReportFooter(QStringLiteral("Section5"), 0);
}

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
    addHeadings(*this, 114, 1191, 5900, 1400);
    auto& row = addDetail(QStringLiteral("Section明細"), 375);
    row.addTextBox(QStringLiteral("txt項目"), {340, 57, 3120, 240}, QStringLiteral("項目"));
    row.addTextBox(QStringLiteral("txt金額1"), {3459, 57, 1440, 240}, QStringLiteral("金額1"),
                   Alignment::Right)
        .format = formatAmount;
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
