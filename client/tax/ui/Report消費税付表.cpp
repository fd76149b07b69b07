/*
 * Lays out two wide landscape-style listings, a mixed-rate schedule and a listing of tax-included
 * sums. Both put the title and column captions in the page header and print one detail line per
 * record. The constructors give a default title that set表題 replaces, so the setters have to run
 * before printing. Column captions and field names are kept apart, because some captions differ
 * from the field they stand over.
 */
#include "client/tax/ui/Report消費税付表.h"

#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};
const QString kHeader = QStringLiteral("Sectionヘッダー");

// "#,##0": whole yen with separators, 0 printed; an empty value prints nothing.
void formatAmount(report::FieldFormat& field) {
    // A blank value leaves here, so the number format below never has to deal with Null or an
    // empty string.
    if (field.value.isNull() || field.value.isEmpty() || vb::CStr(field.value).isEmpty()) {
        field.value = QString();
        return;
    }
    // 1234567 becomes "1,234,567" and 0 stays "0".
    field.value = vb::Format(field.value, QStringLiteral("#,##0"));
}

// The label spans the whole report width, which centres the title on it. The caption is left empty
// for the caller, who sets it through the returned reference.
report::Control& addTitle(report::Section& header, int width) {
    auto& title =
        header.addLabel(QStringLiteral("LabelTitle"), {0, 60, width, 420}, QString(), Alignment::Center);
    title.font = report::ReportFont{kFont.name, 14};
    return title;
}

}  // namespace

Report消費税付表::Report消費税付表() {
    caption = QStringLiteral("消費税付表1");
    width = 15000;
    font = kFont;
    // The title, both rules and the captions end at 980, within 1020 twips.
    auto& header = addPageHeader(kHeader, 1020);
    addTitle(header, width).caption = QStringLiteral("付表1　旧・新税率別、消費税額計算表");
    header.addLine(QStringLiteral("Line1"), 0, 620, width, 0);
    header.addLabel(QStringLiteral("LabelKubun"), {0, 680, 6900, 240}, QStringLiteral("区　　　分"),
                    Alignment::Center);
    const char16_t* const columns[4] = {u"税率3%適用分", u"税率4%適用分", u"税率6.3%適用分", u"合　　　計"};
    // The field name has a full-width point in 6．3 while the caption above has an ordinary one.
    // The boxes bind by this exact spelling, so the two arrays must not be merged.
    const char16_t* const fields[4] = {u"税率3%適用分", u"税率4%適用分", u"税率6．3%適用分", u"合計"};
    for (int i = 0; i < 4; ++i)
        header.addLabel(QStringLiteral("Label%1").arg(i + 1), {7400 + 1900 * i, 680, 1800, 240},
                        QString::fromUtf16(columns[i]), Alignment::Center);
    header.addLine(QStringLiteral("Line2"), 0, 980, width, 0);
    // Column i starts at 7400 + 1900 * i in both loops, so captions and figures stay aligned; the
    // last one ends at 13100 + 1800 = 14900 of 15000.
    auto& row = addDetail(QStringLiteral("Section明細"), 300);
    auto& caption = row.addTextBox(QStringLiteral("txt区分"), {0, 30, 6900, 240}, QStringLiteral("区分"));
    // A long line caption may take more than the 240 twips of its box.
    caption.canGrow = true;
    row.addTextBox(QStringLiteral("txt番号"), {6950, 30, 400, 240}, QStringLiteral("番号"), Alignment::Right);
    for (int i = 0; i < 4; ++i)
        row.addTextBox(QStringLiteral("txt%1").arg(i + 1), {7400 + 1900 * i, 30, 1800, 240},
                       QString::fromUtf16(fields[i]), Alignment::Right)
            .format = formatAmount;
    addPageFooter(QStringLiteral("Section3"), 0);
}

void Report消費税付表::set表題(const QString& text) {
    section(kHeader).control(QStringLiteral("LabelTitle")).caption = text;
}

// Replaces the caption over the first column; the constructor's text stays if this is not called.
void Report消費税付表::set区分(const QString& text) {
    section(kHeader).control(QStringLiteral("LabelKubun")).caption = text;
}

Report消費税集計::Report消費税集計() {
    caption = QStringLiteral("DataReport1");
    width = 12000;
    font = kFont;
    auto& header = addPageHeader(kHeader, 1020);
    addTitle(header, width).caption = QStringLiteral("消費税　税込金額の集計");
    header.addLine(QStringLiteral("Line1"), 0, 620, width, 0);
    // One table entry gives the heading and the box below it the same place and alignment. The
    // last column ends at 9600 + 2300 = 11900 of 12000.
    const struct {
        const char16_t* heading;
        const char16_t* field;
        int left, width;
        Alignment alignment;
        bool amount;
    } columns[6] = {{u"税率", u"税率", 0, 800, Alignment::Right, false},
                    {u"コード", u"コード", 900, 800, Alignment::Right, false},
                    {u"税区分名", u"税区分名", 1900, 3200, Alignment::Left, false},
                    {u"主科目番号", u"主科目の順番", 5200, 1100, Alignment::Right, false},
                    {u"主科目名", u"主科目名", 6500, 3000, Alignment::Left, false},
                    {u"税込金額の合計", u"税込金額の合計", 9600, 2300, Alignment::Right, true}};
    auto& row = addDetail(QStringLiteral("Section明細"), 300);
    int n = 1;
    // The page header is still being filled after the detail was added, so adding a section must
    // not invalidate the reference to an earlier one.
    for (const auto& c : columns) {
        header.addLabel(QStringLiteral("Label%1").arg(n++), {c.left, 680, c.width, 240},
                        QString::fromUtf16(c.heading), c.alignment);
        auto& box = row.addTextBox(QStringLiteral("txt") + QString::fromUtf16(c.field),
                                   {c.left, 30, c.width, 240}, QString::fromUtf16(c.field), c.alignment);
        // Only the sum gets separators; the rate, code and number columns print as stored.
        if (c.amount) box.format = formatAmount;
    }
    header.addLine(QStringLiteral("Line2"), 0, 980, width, 0);
    addPageFooter(QStringLiteral("Section3"), 0);
}

void Report消費税集計::set表題(const QString& text) {
    section(kHeader).control(QStringLiteral("LabelTitle")).caption = text;
}
