/*
 * Lays out the printed financial statements as nested bands over the levels of the print data. The
 * constructor adds the cover, then the groups from the department inward, and the detail line
 * last; each level below the department names its own child recordset. Values that change per row
 * come from fields, some passing through small format callbacks, while the company, period and tax
 * texts are captions written by the setters through setCaption. Those captions start empty, so the
 * setters have to run before the report is printed.
 */
#include "client/reports/statements/ui/Report決算書.h"

#include "runtime/report/Section.h"
#include "runtime/report/SectionFormat.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ 明朝"), 9};
const QString kCover = QStringLiteral("Sectionヘージヘッダー");
const QString kStatementHeader = QStringLiteral("Section8");
constexpr int kWidth = 9000;

// Null and Empty amounts return before Format, so their column stays blank. The pattern has no 0
// placeholder: 1234567 prints as 1,234,567, and 0 prints as nothing.
void format金額(report::FieldFormat& field) {
    if (field.value.isNull() || field.value.isEmpty()) return;
    field.value = vb::Format(field.value, QStringLiteral("#,###,###"));
}

// Both brackets are removed wherever they stand in the text, so 【売上高】 prints as 売上高. Null and
// Empty values return before CStr.
void format摘要2(report::FieldFormat& field) {
    if (field.value.isNull() || field.value.isEmpty()) return;
    QString text = vb::CStr(field.value);
    text.remove(QStringLiteral("【")).remove(QStringLiteral("】"));
    field.value = text;
}

void buildCover(report::Section& cover) {
    cover.forcePageBreak = report::PageBreak::After;
    const report::ReportFont title{QStringLiteral("ＭＳ 明朝"), 26};
    auto& name = cover.addLabel(QStringLiteral("Label5"), {1500, 3600, 6000, 700},
                                QStringLiteral("決算報告書"), Alignment::Center);
    name.font = title;
    const QString mark = QStringLiteral("※");
    cover.addLabel(QStringLiteral("Label1"), {700, 1800, 7600, 300}, mark.repeated(38), Alignment::Center);
    cover.addLabel(QStringLiteral("Label3"), {700, 6000, 7600, 300}, mark.repeated(38), Alignment::Center);
    // The side columns close the frame between the two rows of marks with 19 one-character lines
    // each. The right column ends at 8100 + 200 = 8300, which is also where the rows end (700 +
    // 7600).
    for (const auto& [label, left] :
         {std::pair{QStringLiteral("Label2"), 700}, {QStringLiteral("Label4"), 8100}}) {
        QStringList column;
        for (int i = 0; i < 19; ++i) column << mark;
        auto& side =
            cover.addLabel(label, {left, 2000, 200, 4100}, column.join(QLatin1Char('\n')), Alignment::Center);
        side.font = report::ReportFont{QStringLiteral("ＭＳ 明朝"), 9};
    }
    int top = 7000;
    // Placed at 7000, 7500 and 8000 under the names that set期, set自 and set至 look up; renaming a
    // label here needs the same change in its setter.
    for (const QString& label :
         {QStringLiteral("Label表紙期"), QStringLiteral("Label表紙自"), QStringLiteral("Label表紙至")}) {
        cover.addLabel(label, {1500, top, 6000, 360}, QString(), Alignment::Center);
        top += 500;
    }
    top = 11000;
    for (const QString& label : {QStringLiteral("Label表紙会社名"), QStringLiteral("Label表紙住所1"),
                                 QStringLiteral("Label表紙住所2")}) {
        cover.addLabel(label, {1500, top, 6000, 360}, QString(), Alignment::Center);
        top += 500;
    }
}

void buildStatementHeader(report::Section& header) {
    const report::ReportFont title{QStringLiteral("ＭＳ 明朝"), 16};
    auto& name = header.addTextBox(QStringLiteral("txt表名"), {0, 0, kWidth, 500}, QStringLiteral("表名"),
                                   Alignment::Center);
    name.font = title;
    header.addTextBox(QStringLiteral("txt日付"), {0, 500, kWidth, 240}, QStringLiteral("日付"),
                      Alignment::Center);
    header.addLabel(QStringLiteral("Label会社名"), {227, 780, 5000, 240}, QString());
    header.addLabel(QStringLiteral("Label税"), {5500, 780, 1600, 240}, QString(), Alignment::Right);
    header.addLabel(QStringLiteral("Label6"), {7200, 780, 1700, 240}, QStringLiteral("単位: 円"),
                    Alignment::Right);
    header.addLine(QStringLiteral("Line2"), 227, 1060, 8673, 0);
}

// The notes of the statement under a rule, one per line in their own order (an empty line keeps its
// place); a statement without notes ends with the rule alone.
void buildStatementFooter(report::Section& footer) {
    footer.forcePageBreak = report::PageBreak::After;
    footer.addLine(QStringLiteral("Line4"), 227, 40, 8673, 0);
    auto& notes = footer.addTextBox(QStringLiteral("txt注記"), {227, 100, 8673, 200}, QString());
    // The box is only 200 high and has to stretch for up to eight note lines.
    notes.canGrow = true;
    footer.format = [](report::SectionFormat& band) {
        QStringList lines;
        // Null fields become empty strings so that they hold their place. With 注記1 = A, 注記3 = B
        // and the rest blank, the list is cut after its third entry and prints A, an empty line,
        // then B.
        for (int i = 1; i <= 8; ++i) {
            const vb::Variant line = band.field(QStringLiteral("注記%1").arg(i));
            lines << (line.isNull() ? QString() : vb::CStr(line));
        }
        while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        band.setValue(QStringLiteral("txt注記"), lines.join(QLatin1Char('\n')));
    };
}

}  // namespace

Report決算書::Report決算書() {
    caption = QStringLiteral("決算書");
    width = kWidth;
    font = kFont;

    buildCover(addReportHeader(kCover, 14400));
    addPageHeader(QStringLiteral("Section2"), 0);

    // Groups nest in the order they are added, so this order has to follow the print data: the
    // department on the top level, rst決算書sub1 to sub4 for the groups below it, and sub5 for the
    // detail.
    auto& department = addGroup(QStringLiteral("Section6"), 340, QStringLiteral("Section7"), 0);
    department.header->addTextBox(QStringLiteral("txt部門の名"), {227, 0, 5000, 300},
                                  QStringLiteral("部門の名"));
    // Every page of a department's statements names the department above their heading.
    department.header->repeatOnEachPage = true;

    auto& statement =
        addGroup(kStatementHeader, 1100, QStringLiteral("Section9"), 320, QStringLiteral("rst決算書sub1"));
    buildStatementHeader(*statement.header);
    buildStatementFooter(*statement.footer);
    // A statement that goes on to another page starts it with its heading.
    statement.header->repeatOnEachPage = true;

    auto& block = addGroup(QStringLiteral("Section10"), 300, QStringLiteral("Section表フッター"), 0,
                           QStringLiteral("rst決算書sub2"));
    block.header->addTextBox(QStringLiteral("txt【決算部】"), {0, 40, kWidth, 240},
                             QStringLiteral("【決算部】"), Alignment::Center);
    auto& section = addGroup(QStringLiteral("Section12"), 280, QStringLiteral("Section13"), 0,
                             QStringLiteral("rst決算書sub3"));
    section.header->addTextBox(QStringLiteral("txt決算の部"), {0, 20, kWidth, 240},
                               QStringLiteral("決算の部"), Alignment::Center);
    // A block made of one section of its own name (資産の部, 特別損益の部, …) carries that name once.
    section.header->format = [](report::SectionFormat& band) {
        band.visible = !(band.field(QStringLiteral("決算の部")) == band.field(QStringLiteral("【決算部】")));
    };
    auto& group = addGroup(QStringLiteral("Section14"), 220, QStringLiteral("Section15"), 60,
                           QStringLiteral("rst決算書sub4"));
    group.header->addTextBox(QStringLiteral("txt科目分類名"), {227, 10, 4000, 220},
                             QStringLiteral("科目分類名"));
    group.footer->addLine(QStringLiteral("Line1"), 227, 20, 8673, 0);

    // The four columns join without gaps: 227 + 2608 = 2835, + 2664 = 5499, + 1701 = 7200, + 1700
    // = 8900, the right end of the rules (227 + 8673). Widening one column means moving those to
    // its right.
    auto& line = addDetail(QStringLiteral("Section明細"), 220, QStringLiteral("rst決算書sub5"));
    line.addTextBox(QStringLiteral("txt摘要1"), {227, 10, 2608, 220}, QStringLiteral("摘要1"));
    line.addTextBox(QStringLiteral("txt摘要2"), {2835, 10, 2664, 220}, QStringLiteral("摘要2")).format =
        format摘要2;
    line.addTextBox(QStringLiteral("txt金額1"), {5499, 10, 1701, 220}, QStringLiteral("金額1"),
                    Alignment::Right)
        .format = format金額;
    line.addTextBox(QStringLiteral("txt金額2"), {7200, 10, 1700, 220}, QStringLiteral("金額2"),
                    Alignment::Right)
        .format = format金額;

    // The empty closing bands print nothing, so that the break after the last statement opens no
    // blank page.
    department.footer->visible = false;
    addPageFooter(QStringLiteral("Section3"), 0);
    addReportFooter(QStringLiteral("Sectionレポートフッター"), 0).visible = false;
}

// Band and label are found by name, so both must match what the constructor created. The text
// belongs to the control and not to a row, so every statement shows the same one.
void Report決算書::setCaption(const QString& band, const QString& label, const QString& text) {
    section(band).control(label).caption = text;
}

// The name stands in two bands, the cover and the statement heading, and both are set here so that
// they agree.
void Report決算書::set会社名(const QString& text) {
    setCaption(kCover, QStringLiteral("Label表紙会社名"), text);
    setCaption(kStatementHeader, QStringLiteral("Label会社名"), text);
}
void Report決算書::set住所1(const QString& text) {
    setCaption(kCover, QStringLiteral("Label表紙住所1"), text);
}
void Report決算書::set住所2(const QString& text) {
    setCaption(kCover, QStringLiteral("Label表紙住所2"), text);
}
void Report決算書::set期(const QString& text) { setCaption(kCover, QStringLiteral("Label表紙期"), text); }
void Report決算書::set自(const QString& text) { setCaption(kCover, QStringLiteral("Label表紙自"), text); }
void Report決算書::set至(const QString& text) { setCaption(kCover, QStringLiteral("Label表紙至"), text); }
void Report決算書::set税(const QString& text) {
    setCaption(kStatementHeader, QStringLiteral("Label税"), text);
}
