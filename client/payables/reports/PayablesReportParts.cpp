/*
 * Supplies the pieces the payables reports are assembled from: fonts, amount and date conversion,
 * column headings, caption fitting, the sender's block and a default letter. The layout helpers
 * measure text with the font it is to print in, in twips, so they need the final font and caption.
 * Amount format and sender are read from the company's settings at the moment of the call.
 */
#include "client/payables/reports/PayablesReportParts.h"

#include <QFontMetricsF>

#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "controls/hizuke/EraTable.h"
#include "runtime/report/Section.h"
#include "runtime/report/TextLines.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Format.h"

namespace payables_reports {

report::ReportFont gothic(double size, bool bold) {
    return report::ReportFont{QStringLiteral("ＭＳ Ｐゴシック"), size, bold};
}

report::ReportFont mincho(double size, bool bold) {
    return report::ReportFont{QStringLiteral("ＭＳ Ｐ明朝"), size, bold};
}

// Works as a callback on a field about to print and replaces its value by the formatted text.
void Format金額(report::FieldFormat& field) {
    if (field.value.isNull() || field.value.isEmpty()) return;
    field.value = vb::Format(field.value, df金額Format());
}

和暦日付 df和暦分割(const QString& date) {
    // The text goes through a date serial, from which all three parts are taken: 2000/04/07 lies
    // in Heisei 12 and gives 12, 4, 7.
    const double serial = vb::CDbl(vb::CDate(vb::Variant(date)));
    const sorvik::EraYear era = sorvik::seirekiToWareki(serial);
    return {int(era.year), vb::Month(serial), vb::Day(serial)};
}

QString dfHeadingCaption(const report::ReportFont& font, int labelLeft,
                         std::initializer_list<Heading> headings) {
    // The faces are proportional, so the blanks needed are found by measuring; a different font on
    // the label would shift the columns.
    const QFontMetricsF metrics(report::fontInTwips(font));
    QString caption;
    for (const Heading& heading : headings) {
        // One blank is added even when the caption already reaches past the next column, so
        // headings never touch. With the label at 1020 and a heading at 3900, blanks follow until
        // the caption is at least 2880 twips wide.
        if (!caption.isEmpty()) caption += u' ';
        while (metrics.horizontalAdvance(caption) < heading.left - labelLeft) caption += u' ';
        caption += heading.text;
    }
    return caption;
}

namespace {

bool printsWhole(const report::ReportFont& font, const QString& caption, const report::TwipsRect& box) {
    const QFont face = report::fontInTwips(font);
    const QStringList lines = report::textLines(face, report::displayText(font, caption), box.width);
    // A single line passes whatever its height; three lines spaced 200 twips need a box of 600.
    return lines.size() <= 1 || lines.size() * QFontMetricsF(face).lineSpacing() <= box.height;
}

}  // namespace

void sfFitCaption(report::Control& label, double smallest) {
    // The size never goes below smallest, even if the caption still does not fit there: from 12
    // with a limit of 9, the last size tried is 9. A label without a font of its own starts from
    // the default ReportFont.
    report::ReportFont font = label.font.value_or(report::ReportFont{});
    while (font.size - 0.25 >= smallest && !printsWhole(font, label.caption, label.rect)) font.size -= 0.25;
    label.font = font;
}

void sfSet差出人(report::Section& section) {
    const QString postcode = g会社.郵便番号.trimmed();
    // A postal code of blanks only counts as none; 1234567 prints as "〒 123-4567".
    section.control(QStringLiteral("Label郵便番号")).caption =
        postcode.isEmpty()
            ? QString()
            : QStringLiteral("〒 ") + vb::Format(vb::Variant(postcode), QStringLiteral("000-0000"));
    section.control(QStringLiteral("Label住所1")).caption = g会社.都道府県 + u' ' + g会社.市区町村;
    section.control(QStringLiteral("Label住所2")).caption = g会社.住所1 + u' ' + g会社.住所2;
    section.control(QStringLiteral("Label会社名")).caption = g会社.会社名;
}

QString df標準文面() {
    const QString blank = QString();
    const QStringList lines = {
        QStringLiteral("拝啓　時下益々ご清栄のこととお慶び申し上げます。"),
        blank,
        QStringLiteral("平素は格別のご厚情を賜り厚くお礼申し上げます。"),
        blank,
        QStringLiteral("さて、下記額面のお手形を拝送致しますので、"),
        blank,
        QStringLiteral("    ご査収下さいますようお願い申し上げます。"),
        blank,
        QStringLiteral("なお、勝手ながら領収証及び郵送料をご返送下さい。"),
        blank,
        QString(30, u' ') + QStringLiteral("　 　　　　") + QString(52, u' ') + QStringLiteral("敬　具"),
    };
    // The line break stands between lines only, so the letter does not end with one.
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace payables_reports
