/*
 * Adds the stub to the shared note layout and keeps its dates in step with the note's. The base
 * constructor creates the band; the controls are then added here and registered under their
 * letters, which works only once they exist by name.
 */
#include "client/payables/reports/Report手形耳印刷.h"

#include "client/payables/reports/PayablesReportParts.h"
#include "runtime/report/Section.h"

using report::Alignment;
using namespace payables_reports;

Report手形耳印刷::Report手形耳印刷() : Report手形共通(15224, 3465) {
    report::Section& d = note();
    d.addTextBox(QStringLiteral("txtコード"), {0, 0, 680, 285}, QStringLiteral("コード"));
    d.addTextBox(QStringLiteral("txt印刷取引先名2"), {0, 340, 3345, 285}, QStringLiteral("印刷取引先名"))
        .font = gothic(11.25);
    report::Control& amount = d.addTextBox(QStringLiteral("txt差引金額"), {0, 964, 1695, 345},
                                           QStringLiteral("差引金額"), Alignment::Right);
    amount.font = gothic(14.25);
    amount.formatText = QStringLiteral("#,##0");
    d.addLabel(QStringLiteral("Label支払期日"), {200, 1700, 1425, 285}, QString(), Alignment::Center).font =
        gothic(9.75);
    d.addLabel(QStringLiteral("Label振出日"), {200, 3060, 1425, 285}, QString(), Alignment::Center).font =
        gothic(9.75);
    d.addTextBox(QStringLiteral("txt印刷取引先名"), {6032, 397, 4536, 285}, QStringLiteral("印刷取引先名"),
                 Alignment::Center)
        .font = mincho(11.25);
    addPosition(u'A', {u"txt印刷取引先名"});
    addDateBoxes({13544, 14270, 14894}, 226, {6872, 7637, 8243}, 1871);
    addPosition(u'D', {u"txtコード"});
    addPosition(u'E', {u"txt印刷取引先名2"});
    // The limit depends on the item's height: in this band of 3465, D can go down to 3465 - 285 =
    // 3180, but F, 345 high, only to 3120.
    addPosition(u'F', {u"txt差引金額"});
    addPosition(u'G', {u"Label支払期日"});
    addPosition(u'H', {u"Label振出日"});
}

void Report手形耳印刷::set支払期日(const QString& date) {
    // The base call comes first: a text that is no date raises there, before the stub's label
    // changes.
    Report手形共通::set支払期日(date);
    note().control(QStringLiteral("Label支払期日")).caption = date;
}

void Report手形耳印刷::set振出日(const QString& date) {
    Report手形共通::set振出日(date);
    note().control(QStringLiteral("Label振出日")).caption = date;
}
