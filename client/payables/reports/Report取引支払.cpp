/*
 * Lays out the payment sheet: the constructor creates the sections and controls, binds the detail
 * boxes to fields of the lines by name, and puts the totals into the report footer. The setters
 * then write the texts of the page header, so they can only work on what the constructor has
 * built. Positions are in twips, and headings, detail boxes and totals share columns without being
 * linked, so moving a column means changing all three.
 */
#include "client/payables/reports/Report取引支払.h"

#include <tuple>

#include "client/context/M関数_会社.h"
#include "client/payables/reports/PayablesReportParts.h"

using report::Alignment;
using namespace payables_reports;

namespace {
// A backslash, which the Japanese faces print as the yen sign, before the grouped whole amount.
const QString kTotalFormat = QStringLiteral("\"\\\"#,##0");
}  // namespace

Report取引支払::Report取引支払() {
    caption = QStringLiteral("支払登録");
    // The rightmost box, Text5, ends at 7034 + 1815 = 8849, just inside this width.
    width = 8850;
    addReportHeader(QStringLiteral("Section4"), 0);
    report::Section& h = addPageHeader(QStringLiteral("Sectionヘッダー"), 1455);
    // The caption is only the label's own name and would print as such until set会社名 replaces it;
    // the same holds for Label日付 and set日付.
    h.addLabel(QStringLiteral("Label会社名"), {0, 0, 2551, 680}, QStringLiteral("Label会社名")).font =
        mincho(11.25);
    h.addLabel(QStringLiteral("Label1"), {2835, 0, 2267, 397}, QStringLiteral("支 払 登 録"),
               Alignment::Center)
        .font = gothic(15.75, true);
    h.addLine(QStringLiteral("Line4"), 2835, 340, 2267, 0);
    h.addLabel(QStringLiteral("Label9"), {7645, 340, 510, 200}, QStringLiteral("Page :"));
    h.addLabel(QStringLiteral("Label8"), {8269, 340, 285, 200}, QStringLiteral("%p"), Alignment::Right);
    h.addLabel(QStringLiteral("Label日付"), {567, 680, 6855, 345}, QStringLiteral("Label日付"),
               Alignment::Center)
        .font = gothic(11.25, true);
    // The label has no font of its own here, so the headings are measured with the report's font.
    // The 1020 passed in must equal the left edge of the label, as the blanks are counted from
    // there.
    h.addLabel(QStringLiteral("Label2"), {1020, 1134, 6407, 225},
               dfHeadingCaption(font, 1020,
                                {{QStringLiteral("取引先名"), 1020},
                                 {QStringLiteral("支払金額"), 3900},
                                 {QStringLiteral("手数料"), 5140},
                                 {QStringLiteral("差引金額"), 6250},
                                 {QStringLiteral("備考"), 7034}}));
    // Holds the memo of the whole payment, empty until set備考 is called; the notes of the single
    // lines print in Text5.
    h.addLabel(QStringLiteral("Label備考"), {7487, 1134, 1305, 220}, QString());
    h.addLine(QStringLiteral("Line3"), 0, 1362, 8849, 0);

    report::Section& d = addDetail(QStringLiteral("Section1"), 330);
    d.addTextBox(QStringLiteral("Text7"), {0, 0, 338, 285}, QStringLiteral("順番"), Alignment::Center);
    d.addTextBox(QStringLiteral("Text1"), {342, 0, 566, 285}, QStringLiteral("コード"));
    d.addTextBox(QStringLiteral("Text2"), {908, 0, 2441, 285}, QStringLiteral("取引先名"));
    // Name, field, left edge and width. The boxes follow one another without overlap: the first
    // ends at 3405 + 1249 = 4654, the next starts at 4716.
    const std::tuple<const char16_t*, const char16_t*, int, int> amounts[] = {
        {u"Text支払金額", u"支払金額", 3405, 1249},
        {u"Text手数料", u"手数料", 4716, 964},
        {u"Text差引金額", u"差引金額", 5730, 1245}};
    // Format金額 is attached here and runs when a value is formatted, so these columns follow the
    // amount setting of that moment.
    for (const auto& [name, field, left, w] : amounts)
        d.addTextBox(QString::fromUtf16(name), {left, 0, w, 285}, QString::fromUtf16(field), Alignment::Right)
            .format = Format金額;
    d.addTextBox(QStringLiteral("Text5"), {7034, 0, 1815, 285}, QStringLiteral("備考"));

    addPageFooter(QStringLiteral("Section3"), 0);
    report::Section& f = addReportFooter(QStringLiteral("Section5"), 618);
    report::Control& label =
        f.addLabel(QStringLiteral("Label3"), {1874, 170, 907, 283}, QStringLiteral("合　　計"));
    label.font = gothic(12);
    // Has to follow the caption and the font, since it measures both; it may shrink the text from
    // 12 to 9 points to fit the box.
    sfFitCaption(label, 9);
    // The left edges place each total under its column: 5335 + 1650 = 6985, next to the right edge
    // of Text差引金額 at 6975.
    for (const auto& [name, field, left] :
         {std::tuple{u"Function1", u"支払金額", 3061}, std::tuple{u"Function2", u"差引金額", 5335}}) {
        report::Control& total = f.addFunction(QString::fromUtf16(name), {left, 170, 1650, 285},
                                               QString::fromUtf16(field), kTotalFormat);
        total.font = gothic(12);
        // kTotalFormat has no decimals, so the totals are hidden when amounts show them. gドル表示 is
        // read once, here, so it must be set before the report is constructed.
        total.visible = !gドル表示;
    }
    f.addLine(QStringLiteral("Line1"), 1761, 113, 5617, 0);
    f.addLine(QStringLiteral("Line2"), 1761, 460, 5640, 0);
}

// Changes the control itself, so a call has to come before the page header is printed to show.
void Report取引支払::setHeaderCaption(const QString& label, const QString& text) {
    section(QStringLiteral("Sectionヘッダー")).control(label).caption = text;
}

void Report取引支払::set日付(const QString& text) {
    // The text is kept as well, so that the getter can return it without searching the controls.
    日付_ = text;
    setHeaderCaption(QStringLiteral("Label日付"), text);
}

void Report取引支払::set会社名(const QString& text) {
    会社名_ = text;
    setHeaderCaption(QStringLiteral("Label会社名"), text);
}

void Report取引支払::set備考(const QString& text) {
    備考_ = text;
    setHeaderCaption(QStringLiteral("Label備考"), text);
}
