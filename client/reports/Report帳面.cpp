/*
 * Lays out the printed account ledger as a boxed form with two text lines a row, and measures how
 * tall a row becomes when its texts wrap. The constructor builds the header and the detail band,
 * whose format function ends the page after the carried-out row. rowsOf() measures with the same
 * text boxes, found as "txt" plus the column name, so measured and printed heights rest on one set
 * of rectangles and fonts. Measured heights are kept in heights_ for the life of the report.
 */
#include "client/reports/Report帳面.h"

#include <algorithm>

#include "client/context/M関数_書式.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/report/LayoutEngine.h"
#include "runtime/report/Section.h"
#include "runtime/report/SectionFormat.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

const report::ReportFont kFont{QStringLiteral("ＭＳ Ｐゴシック"), 9};

void formatAmount(report::FieldFormat& field) {
    if (!field.value.isNull() && !field.value.isEmpty())
        field.value = vb::Format(field.value, df金額Format());
}

void formatDate(report::FieldFormat& field) {
    if (!field.value.isNull() && !field.value.isEmpty())
        field.value = vb::Format(field.value, QStringLiteral("yy/mm/dd"));
}

}  // namespace

Report帳面::Report帳面() {
    caption = QStringLiteral("帳面");
    width = 9921;
    font = kFont;

    auto& page = addPageHeader(QStringLiteral("Sectionヘッダー"), 1020);
    page.addLabel(QStringLiteral("Label科目名"), {850, 0, 8051, 285}, QStringLiteral("科目名"),
                  Alignment::Center);
    page.addLabel(QStringLiteral("Label9"), {9013, 55, 510, 200}, QStringLiteral("Page :"));
    page.addLabel(QStringLiteral("Label8"), {9580, 55, 285, 200}, QStringLiteral("%p"), Alignment::Right);
    page.addLabel(QStringLiteral("Label会社名"), {0, 283, 5100, 195}, QString());
    page.addLabel(QStringLiteral("Label税"), {7879, 283, 705, 195}, QString(), Alignment::Right);
    page.addLabel(QStringLiteral("Label10"), {8617, 282, 1256, 195}, QStringLiteral("%d"), Alignment::Right);
    struct Heading {
        const char16_t* name;
        const char16_t* text;
        int left, top, width;
    };
    const Heading headings[] = {
        {u"Label1", u"日付", 0, 565, 855},         {u"Label2", u"伝票No", 0, 735, 855},
        {u"Label3", u"相手科目", 850, 565, 5670},  {u"Label4", u"借方金額", 6520, 565, 1125},
        {u"Label5", u"貸方金額", 7654, 565, 1140}, {u"Label6", u"残　　高", 8787, 565, 1125},
    };
    for (const Heading& h : headings)
        page.addLabel(QString::fromUtf16(h.name), {h.left, h.top, h.width, 200}, QString::fromUtf16(h.text),
                      Alignment::Center);
    page.addLine(QStringLiteral("Line上"), 0, 509, 9921, 0);
    // On the last twip of the header, so that the frame of the first row joins on directly.
    page.addLine(QStringLiteral("Line下"), 0, 1019, 9921, 0);
    // The left edge is part of each name, which keeps the names of the rules distinct; they run
    // from the upper line at 509 down to the lower one at 1019.
    for (const int x : {0, 850, 6520, 7654, 8787, 9921})
        page.addLine(QStringLiteral("Line縦%1").arg(x), x, 509, 0, 510);

    auto& row = addDetail(QStringLiteral("Section明細"), 510);
    // A page holds one block of rows: the carried-out row ends it.
    row.format = [](report::SectionFormat& f) {
        // The page break hangs on this exact text: the code that writes the carried-out row has to
        // use the same wording. A Null field is made a string before it is compared.
        f.endsPage = dfNullToStr(f.field(QStringLiteral("相手主科目"))) == u"次項へ繰越";
    };
    row.addShape(QStringLiteral("Shape枠"), {0, 0, 9921, 510});
    for (const int x : {0, 850, 3402, 5953, 6519, 7653, 8787})
        row.addLine(QStringLiteral("Line明細%1").arg(x), x, 0, 0, 510);
    struct Box {
        const char16_t* column;
        int left, top, width, height;
        Alignment alignment;
    };
    // The upper text line of a row starts at 57, the lower one at 283. Each box is bound to the
    // column it is named after.
    const Box boxes[] = {
        {u"日付", 0, 57, 855, 225, Alignment::Center},
        {u"相手主科目の順番", 850, 57, 570, 225, Alignment::Center},
        {u"相手主科目", 1417, 57, 1995, 225, Alignment::Left},
        {u"相手副科目のコード", 3402, 57, 570, 225, Alignment::Center},
        {u"相手副科目", 3969, 57, 1980, 225, Alignment::Left},
        {u"税区分コード", 5953, 57, 570, 225, Alignment::Center},
        {u"ID", 0, 283, 397, 200, Alignment::Center},
        {u"順番", 397, 283, 454, 200, Alignment::Right},
        {u"相手部門の順番", 850, 283, 570, 200, Alignment::Center},
        {u"相手部門", 1417, 283, 1995, 200, Alignment::Left},
        {u"摘要", 3458, 283, 2430, 200, Alignment::Left},
        {u"事業区分", 5953, 283, 570, 200, Alignment::Center},
        {u"借方金額", 6520, 283, 1065, 200, Alignment::Right},
        {u"貸方金額", 7654, 283, 1080, 200, Alignment::Right},
        {u"残高", 8787, 283, 1080, 200, Alignment::Right},
    };
    for (const Box& b : boxes) {
        const QString column = QString::fromUtf16(b.column);
        auto& box = row.addTextBox(QStringLiteral("txt") + column, {b.left, b.top, b.width, b.height}, column,
                                   b.alignment);
        if (column == QStringLiteral("日付")) box.format = formatDate;
        // The ending catches 借方金額 and 貸方金額; a further column ending in 金額 would be formatted as an
        // amount too.
        if (column.endsWith(QStringLiteral("金額")) || column == QStringLiteral("残高"))
            box.format = formatAmount;
        // The order of the line within its slip binds the row but is never printed.
        if (column == QStringLiteral("順番")) box.visible = false;
    }
    addPageFooter(QStringLiteral("Section3"), 0);
}

void Report帳面::set会社名(const QString& name) {
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label会社名")).caption = name;
}

void Report帳面::set税(const QString& text) {
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label税")).caption = text;
}

void Report帳面::set科目名(const QString& title) {
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label科目名")).caption = title;
}

// Takes the largest growth among the four texts, not their sum, since the boxes grow side by side
// in one band. The band is 510 high: if 摘要, in a box 200 high, needs 400, the row becomes 510 +
// 200 = 710 high and the result is about 1.39.
double Report帳面::rowsOf(const 帳面行の文字& texts) {
    report::Section& row = section(QStringLiteral("Section明細"));
    int height = row.height;
    for (const auto& [column, text] : {std::pair{u"相手主科目", &texts.相手主科目},
                                       {u"相手副科目", &texts.相手副科目},
                                       {u"相手部門", &texts.相手部門},
                                       {u"摘要", &texts.摘要}}) {
        // An empty text cannot make the row grow and is not measured.
        if (text->isEmpty()) continue;
        const QString name = QString::fromUtf16(column);
        const int grown = heightOf(name, *text) - row.control(QStringLiteral("txt") + name).rect.height;
        // A text lower than its box gives a negative growth; as height starts at the band's
        // height, the result does not fall below 1.
        height = std::max(height, row.height + grown);
    }
    // Converted before dividing, as an integer division would drop the fraction.
    return double(height) / row.height;
}

int Report帳面::heightOf(const QString& column, const QString& text) {
    // The key holds neither font nor rectangle. Changing a box after its first measurement would
    // therefore bring back outdated heights unless heights_ is cleared as well.
    const auto key = std::pair(column, text);
    if (const auto found = heights_.find(key); found != heights_.end()) return found->second;
    const report::Control& box =
        section(QStringLiteral("Section明細")).control(QStringLiteral("txt") + column);
    // A box without a font of its own is measured in the report's font.
    const int height = report::laidOutHeight(fonts_, box.font.value_or(font), text, box.rect);
    heights_.emplace(key, height);
    return height;
}
