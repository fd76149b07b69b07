/*
 * Lays out the expense sheet in the constructor: page header with title and column headings, one
 * detail row per line with boxes bound to fields by name, and a report footer with the total. Only
 * the text under the title comes later, through set日付. Positions are in twips; the headings are
 * one measured caption, so their columns must be kept in step with the detail boxes by hand.
 */
#include "client/payables/reports/Report取引費用.h"

#include "client/context/M関数_会社.h"
#include "client/payables/reports/PayablesReportParts.h"

using report::Alignment;
using namespace payables_reports;

Report取引費用::Report取引費用() {
    caption = QStringLiteral("費用登録");
    // Text5, the rightmost box, ends at 7033 + 1648 = 8681 and so stays inside this width.
    width = 8685;
    addReportHeader(QStringLiteral("Section4"), 0);
    report::Section& h = addPageHeader(QStringLiteral("Sectionヘッダー"), 1275);
    h.addLabel(QStringLiteral("Label1"), {3121, 114, 1417, 397}, QStringLiteral("費用登録")).font =
        gothic(15.75);
    h.addLabel(QStringLiteral("Label9"), {7132, 283, 510, 200}, QStringLiteral("Page :"));
    h.addLabel(QStringLiteral("Label8"), {7699, 283, 285, 200}, QStringLiteral("%p"), Alignment::Right);
    // Prints its own name until set日付 supplies the text.
    h.addLabel(QStringLiteral("Label日付"), {1701, 567, 4535, 283}, QStringLiteral("Label日付"));
    // The label starts at 510 but its first heading at 1193, so the caption begins with about 683
    // twips of blanks to bring 取引先名 over Text2.
    h.addLabel(QStringLiteral("Label2"), {510, 964, 7710, 225},
               dfHeadingCaption(font, 510,
                                {{QStringLiteral("取引先名"), 1193},
                                 {QStringLiteral("支払金額"), 3900},
                                 {QStringLiteral("支払方法"), 4824},
                                 {QStringLiteral("備考"), 7033}}));
    h.addLine(QStringLiteral("Line3"), 0, 1191, 8564, 0);

    report::Section& d = addDetail(QStringLiteral("Section1"), 330);
    d.addTextBox(QStringLiteral("Text6"), {0, 0, 340, 285}, QStringLiteral("順番"), Alignment::Center);
    d.addTextBox(QStringLiteral("Text1"), {513, 0, 680, 285}, QStringLiteral("コード"));
    d.addTextBox(QStringLiteral("Text2"), {1193, 0, 1928, 285}, QStringLiteral("取引先名"));
    // The amount is right-aligned and ends at 3120 + 1534 = 4654; Function1 in the footer ends at
    // 4653, which keeps the total under its column.
    d.addTextBox(QStringLiteral("Text支払金額"), {3120, 0, 1534, 285}, QStringLiteral("支払金額"),
                 Alignment::Right)
        .format = Format金額;
    d.addTextBox(QStringLiteral("Text4"), {4824, 0, 1815, 285}, QStringLiteral("支払方法名称"));
    d.addTextBox(QStringLiteral("Text5"), {7033, 0, 1648, 285}, QStringLiteral("備考"));

    addPageFooter(QStringLiteral("Section3"), 0);
    report::Section& f = addReportFooter(QStringLiteral("Section5"), 435);
    report::Control& label =
        f.addLabel(QStringLiteral("Label3"), {1817, 113, 907, 283}, QStringLiteral("合　　計"));
    label.font = gothic(12);
    // Shrinks the caption only if it does not fit its box at 12 points, and not below 9.
    sfFitCaption(label, 9);
    report::Control& total = f.addFunction(QStringLiteral("Function1"), {2724, 113, 1929, 283},
                                           QStringLiteral("支払金額"), QStringLiteral("#,##0"));
    total.font = gothic(12);
    // The total's format shows whole amounts only, so it is hidden while amounts carry decimals.
    // The setting is read at construction; a later change affects the detail amounts but not this.
    total.visible = !gドル表示;
    f.addLine(QStringLiteral("Line1"), 1704, 57, 3063, 0);
    f.addLine(QStringLiteral("Line2"), 1704, 399, 3063, 0);
}

void Report取引費用::set日付(const QString& text) {
    日付_ = text;
    // Finds the label by the names given in the constructor; renaming it there means renaming it
    // here.
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label日付")).caption = text;
}
