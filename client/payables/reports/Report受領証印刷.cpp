/*
 * Builds the receipt page in the constructor alone: a header band with empty labels, a detail band
 * that prints 印刷取引先名, and a footer of no height. The header goes to sfSet差出人 last, once its labels
 * exist.
 */
#include "client/payables/reports/Report受領証印刷.h"

#include "client/payables/reports/PayablesReportParts.h"
#include "runtime/report/Section.h"

using namespace payables_reports;

Report受領証印刷::Report受領証印刷() {
    caption = QStringLiteral("受領証印刷");
    width = 5328;
    report::Section& h = addPageHeader(QStringLiteral("Sectionヘッダー"), 1361);
    h.addLabel(QStringLiteral("Label郵便番号"), {2268, 41, 3060, 225}, QString());
    h.addLabel(QStringLiteral("Label住所1"), {2268, 286, 3060, 225}, QString());
    h.addLabel(QStringLiteral("Label住所2"), {2268, 514, 3060, 240}, QString());
    h.addLabel(QStringLiteral("Label会社名"), {2268, 738, 3060, 396}, QString()).font = gothic(11.25);
    addDetail(QStringLiteral("Section詳細"), 564)
        .addTextBox(QStringLiteral("Text2"), {0, 57, 1919, 404}, QStringLiteral("印刷取引先名"));
    addPageFooter(QStringLiteral("Section2"), 0);
    sfSet差出人(h);
}
