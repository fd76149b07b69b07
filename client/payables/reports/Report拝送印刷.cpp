/*
 * Lays out the letter from header to footer, then fills the sender's labels and finally the phone
 * and fax captions from g会社. These numbers are read once, during construction, so a later change
 * of g会社 does not reach an existing report. The setters write the letter text and the dates
 * afterwards, finding the labels by section and control name.
 */
#include "client/payables/reports/Report拝送印刷.h"

#include "client/context/M関数_会社.h"
#include "client/payables/reports/PayablesReportParts.h"
#include "runtime/report/Section.h"

using report::Alignment;
using namespace payables_reports;

Report拝送印刷::Report拝送印刷() {
    caption = QStringLiteral("拝送印刷");
    width = 8788;
    report::Section& h = addPageHeader(QStringLiteral("Sectionヘッダー"), 1140);
    h.addShape(QStringLiteral("Shape1"), {113, 56, 8504, 57}, true);
    h.addLabel(QStringLiteral("Label1"), {170, 227, 2041, 453}, QStringLiteral("拝 送 案 内")).font =
        mincho(18);
    h.addLabel(QStringLiteral("Label振出日"), {7087, 283, 1425, 285}, QString(), Alignment::Center);

    report::Section& d = addDetail(QStringLiteral("Section詳細"), 5130);
    d.forcePageBreak = report::PageBreak::After;
    d.addTextBox(QStringLiteral("Text2"), {57, 113, 3118, 285}, QStringLiteral("印刷取引先名")).font =
        gothic(11.25);
    d.addLabel(QStringLiteral("Label2"), {3175, 113, 340, 283}, QStringLiteral("殿")).font = gothic(12);
    d.addLine(QStringLiteral("Line1"), 57, 454, 3572, 0);
    const std::pair<const char16_t*, int> sender[] = {{u"Label郵便番号", 454}, {u"Label住所1", 682},
                                                      {u"Label住所2", 910},    {u"Label会社名", 1138},
                                                      {u"Label電話", 1537},    {u"LabelFAX", 1765}};
    for (const auto& [name, top] : sender)
        d.addLabel(QString::fromUtf16(name), {5669, top, 3062, 227}, QString());
    sfFitCaption(d.addLabel(QStringLiteral("Label文面"), {1928, 2324, 4590, 2040}, df標準文面()), 5);
    // The three vertical lines at 2381, 4025 and 5329 share the frame's top and height, 4479 and
    // 570, and split it into four cells, so they must move with it.
    d.addShape(QStringLiteral("Shape3"), {1190, 4479, 6180, 570});
    d.addLabel(QStringLiteral("Label4"), {1417, 4706, 795, 285}, QStringLiteral("支払期日"),
               Alignment::Center);
    d.addLine(QStringLiteral("Line2"), 2381, 4479, 0, 570);
    d.addLabel(QStringLiteral("Label支払期日"), {2494, 4706, 1425, 285}, QString(), Alignment::Center);
    d.addLine(QStringLiteral("Line3"), 4025, 4479, 0, 570);
    d.addLabel(QStringLiteral("Label5"), {4252, 4706, 795, 285}, QStringLiteral("額面金額"),
               Alignment::Center);
    d.addLine(QStringLiteral("Line4"), 5329, 4479, 0, 570);
    report::Control& amount = d.addTextBox(QStringLiteral("Text6"), {5443, 4649, 1751, 345},
                                           QStringLiteral("差引金額"), Alignment::Right);
    amount.font = gothic(14.25);
    // After C++ unescaping the quoted literal is one backslash, which Japanese fonts commonly draw
    // as the yen sign: 12345 prints as \12,345.
    amount.formatText = QStringLiteral("\"\\\"#,##0");

    report::Section& f = addPageFooter(QStringLiteral("Section2"), 120);
    f.addShape(QStringLiteral("Shape2"), {170, 56, 8504, 57}, true);

    // Needs the sender's labels in place, so it follows the layout.
    sfSet差出人(d);
    // An empty number is skipped so that no bare "TEL " is written.
    if (!g会社.電話番号.isEmpty())
        d.control(QStringLiteral("Label電話")).caption = QStringLiteral("TEL ") + g会社.電話番号;
    if (!g会社.FAX番号.isEmpty())
        d.control(QStringLiteral("LabelFAX")).caption = QStringLiteral("FAX ") + g会社.FAX番号;
}

void Report拝送印刷::set文面(const QString& text) {
    文面_ = text;
    // An empty text is recorded in 文面_ but leaves the caption alone, be it the standard letter or
    // a text set earlier.
    if (!text.isEmpty())
        section(QStringLiteral("Section詳細")).control(QStringLiteral("Label文面")).caption = text;
}

void Report拝送印刷::set支払期日(const QString& date) {
    支払期日_ = date;
    section(QStringLiteral("Section詳細")).control(QStringLiteral("Label支払期日")).caption = date;
}

void Report拝送印刷::set振出日(const QString& date) {
    振出日_ = date;
    // This label is in the page header, unlike the due date's, hence the other section name.
    section(QStringLiteral("Sectionヘッダー")).control(QStringLiteral("Label振出日")).caption = date;
}
