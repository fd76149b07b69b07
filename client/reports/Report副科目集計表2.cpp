/*
 * Lays out the sub-account summary: a page header with titles and column headings, a group that
 * puts each department on a new page, and one detail line per sub-account. The constructor builds
 * every section and control; the setters afterwards only replace captions of header labels, found
 * by name, so these names have to agree in both places. Amounts are formatted while printing, by
 * the function attached to their text box.
 */
#include "client/reports/Report副科目集計表2.h"

#include "client/context/M関数_書式.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};

// Null and Empty pass through untouched, so a missing amount is not turned into a formatted
// number. This is the format of all amount columns except 残高, which uses formatZero.
void formatSharp(report::FieldFormat& field) {
    if (!field.value.isNull() && !field.value.isEmpty())
        field.value = vb::Format(field.value, df金額FormatSharp());
}

void formatZero(report::FieldFormat& field) {
    if (!field.value.isNull() && !field.value.isEmpty())
        field.value = vb::Format(field.value, df金額Format());
}

// Label names are looked up in the page header alone; a label moved to another section would no
// longer be reached by the setters.
void setCaption(report::Report& r, const QString& label, const QString& text) {
    r.section(QStringLiteral("Sectionヘッダー")).control(label).caption = text;
}

}  // namespace

Report副科目集計表2::Report副科目集計表2() {
    caption = QStringLiteral("副科目集計表");
    width = 10653;
    font = kFont;
    addReportHeader(QStringLiteral("Section4"), 0);
    auto& page = addPageHeader(QStringLiteral("Sectionヘッダー"), 1485);
    page.addLabel(QStringLiteral("Label9"), {3260, 0, 3270, 397}, QStringLiteral("副科目集計表"),
                  Alignment::Center)
        .font = report::ReportFont{QStringLiteral("ＭＳ Ｐゴシック"), 16};
    page.addLabel(QStringLiteral("Label1"), {9213, 0, 510, 283}, QStringLiteral("Page :"));
    page.addLabel(QStringLiteral("Label8"), {9780, 0, 285, 283}, QStringLiteral("%p"), Alignment::Right);
    page.addLabel(QStringLiteral("Label10"), {8362, 283, 1710, 285}, QStringLiteral("%d"), Alignment::Right);
    // This label and the ones for company, tax and department start empty and take their text from
    // the setters.
    page.addLabel(QStringLiteral("Label期間"), {2268, 397, 5215, 255}, QString(), Alignment::Center);
    page.addLabel(QStringLiteral("Label会社名"), {0, 680, 5102, 225}, QString());
    page.addLabel(QStringLiteral("Label税"), {9354, 680, 705, 225}, QString(), Alignment::Right);
    page.addLabel(QStringLiteral("Label部門名"), {0, 908, 5102, 225}, QString());
    // Heading and box have separate left edges because the heading is a fixed 900 wide while the
    // box follows its data: 繰越残高 stands at 4140 over a box from 3913 to 5158. The heading may also
    // differ from the field, as here with 前月残高.
    struct Column {
        const char16_t* heading;
        int headingLeft;
        const char16_t* box;
        int left, width;
        Alignment alignment;
        const char16_t* field;
    };
    const Column columns[] = {
        {u"コード", 57, u"txt主コード", 0, 570, Alignment::Center, u"主コード"},
        {u"主科目名", 964, u"txt主科目名", 624, 1299, Alignment::Left, u"主科目名"},
        {u"ｺｰﾄﾞ", 2097, u"txt副コード", 2040, 516, Alignment::Center, u"副コード"},
        {u"副科目名", 2950, u"txt副科目名", 2610, 1314, Alignment::Left, u"副科目名"},
        {u"繰越残高", 4140, u"txt前月残高", 3913, 1245, Alignment::Right, u"前月残高"},
        {u"借方", 5614, u"txt借方", 5217, 1245, Alignment::Right, u"借方"},
        {u"貸方", 6918, u"txt貸方", 6464, 1245, Alignment::Right, u"貸方"},
        {u"当月残高", 8052, u"txt当月残高", 7740, 1245, Alignment::Right, u"当月残高"},
        {u"残高", 9469, u"txt残高", 9070, 1190, Alignment::Right, u"残高"},
    };
    page.addShape(QStringLiteral("Shape見出し"), {0, 1190, 10635, 280});
    // The group header has no height and serves to carry the page break; the footer is just high
    // enough for the closing line.
    auto& groups = addGroup(QStringLiteral("Section8"), 0, QStringLiteral("Section9"), 15);
    // Each department begins on a page of its own.
    groups.header->forcePageBreak = report::PageBreak::Before;
    groups.footer->addLine(QStringLiteral("Line閉じ"), 0, 0, 10635, 0);
    auto& line = addDetail(QStringLiteral("Section明細"), 345, QStringLiteral("rst副科目集計表sub"));
    // Incremented before use, so the nine headings become Label14 to Label22 and do not collide
    // with Label1, Label8, Label9 and Label10 above.
    int n = 13;
    for (const Column& c : columns) {
        page.addLabel(QStringLiteral("Label%1").arg(++n), {c.headingLeft, 1219, 900, 200},
                      QString::fromUtf16(c.heading));
        auto& box = line.addTextBox(QString::fromUtf16(c.box), {c.left, 67, c.width, 195},
                                    QString::fromUtf16(c.field), c.alignment);
        // Right alignment marks a column as an amount: a new right-aligned column gets an amount
        // format without further code. The comparison is with the whole field name, so 前月残高 and
        // 当月残高 do not count as 残高.
        if (c.alignment == Alignment::Right)
            box.format = QString::fromUtf16(c.field) == u"残高" ? formatZero : formatSharp;
    }
    line.addTextBox(QStringLiteral("Text1"), {1191, 57, 630, 120}, QStringLiteral("部門")).visible = false;
    // At 344 the line lies on the last twip of the band, which is 345 high.
    line.addLine(QStringLiteral("Line明細下"), 0, 344, 10635, 0);
    addPageFooter(QStringLiteral("Section3"), 0);
    addReportFooter(QStringLiteral("Section5"), 0);
}

void Report副科目集計表2::set部門名(const QString& text) {
    setCaption(*this, QStringLiteral("Label部門名"), text);
}
void Report副科目集計表2::set会社名(const QString& text) {
    setCaption(*this, QStringLiteral("Label会社名"), text);
}
void Report副科目集計表2::set期間(const QString& text) {
    setCaption(*this, QStringLiteral("Label期間"), text);
}
void Report副科目集計表2::set税(const QString& text) { setCaption(*this, QStringLiteral("Label税"), text); }
