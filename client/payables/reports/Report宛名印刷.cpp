/*
 * Lays out one detail band in the constructor, with the bound text boxes first and the frame and
 * its mark after them. The mark starts as 簡易書留; set書留 later replaces the caption and fits it
 * again. It finds the label by section and control name, so those names must stay the same in both
 * places.
 */
#include "client/payables/reports/Report宛名印刷.h"

#include "client/payables/reports/PayablesReportParts.h"
#include "runtime/report/Section.h"

using report::Alignment;
using namespace payables_reports;

Report宛名印刷::Report宛名印刷() {
    caption = QStringLiteral("宛名印刷");
    width = 6450;
    report::Section& d = addDetail(QStringLiteral("Section詳細"), 3005);
    d.forcePageBreak = report::PageBreak::After;
    d.addTextBox(QStringLiteral("Text1"), {0, 798, 1755, 225}, QStringLiteral("郵便番号")).formatText =
        QStringLiteral("〒000-0000");
    d.addTextBox(QStringLiteral("Text2"), {0, 1025, 4545, 225}, QStringLiteral("住所1"));
    d.addTextBox(QStringLiteral("Text4"), {0, 1253, 4545, 225}, QStringLiteral("住所2"));
    const std::tuple<const char16_t*, const char16_t*, int> names[] = {
        {u"Text3", u"取引先名", 1649}, {u"Text5", u"取引先名2", 1932}, {u"Text6", u"部課名", 2217}};
    for (const auto& [name, field, top] : names)
        d.addTextBox(QString::fromUtf16(name), {0, top, 4545, 285}, QString::fromUtf16(field)).font =
            gothic(11.25);
    // The frame first, so that the characters print over it.
    report::Control& frame = d.addShape(QStringLiteral("Shape書留"), {5159, 57, 850, 2948});
    frame.color = QColor(255, 0, 0);
    // The label covers the same rectangle as the frame, 850 by 2948 twips, so the two must be
    // moved or resized together.
    report::Control& mark = d.addLabel(QStringLiteral("Label書留"), {5159, 57, 850, 2948},
                                       QStringLiteral("簡易書留"), Alignment::Center);
    mark.font = mincho(36, true);
    mark.color = QColor(255, 0, 0);
    sfFitCaption(mark, 12);
}

void Report宛名印刷::set書留(const QString& text) {
    書留_ = text;
    report::Control& mark = section(QStringLiteral("Section詳細")).control(QStringLiteral("Label書留"));
    mark.caption = text;
    // The fit starts from 36 points again, as in the constructor, so it does not build on the
    // previous text's fit.
    mark.font = payables_reports::mincho(36, true);
    sfFitCaption(mark, 12);
}
