/*
 * Checks how a text is broken into the lines of a box, with the rule that a number is not split.
 * One test decides which texts count as numbers, the other lays texts out in boxes of a chosen
 * width. The widths are measured with the report font at run time, not written as constants, so
 * the cases follow the metrics of the installed font.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "runtime/report/ReportFont.h"
#include "runtime/report/TextLines.h"

namespace {

using report::textLines;

QFont reportFace() { return report::fontInTwips(report::ReportFont{}); }

// Rounded up, so a box of this width holds the text, while a box one twip narrower is less than
// the real advance and does not.
int widthOf(const QString& text) { return qCeil(QFontMetricsF(reportFace()).horizontalAdvance(text)); }

// The cast cuts the fraction off, so the signs stay inside the box: if a # were 110 wide, a box of
// 300 would get 2.
QString hashesFor(int width) {
    return QString(static_cast<int>(width / QFontMetricsF(reportFace()).horizontalAdvance(u'#')), u'#');
}

TEST(TextLines, TellsNumbersFromOtherTexts) {
    struct Case {
        const char16_t* text;
        bool number;
    };
    // Signs, brackets, a percent sign, a yen sign and full-width digits still make a number. A
    // unit behind it, a caption before it, a date or an empty group as in "1,,2" does not.
    const Case cases[] = {
        {u"1,400,236", true},    {u" 1,234 ", true}, {u"-1,234", true}, {u"△1,234", true},
        {u"▲12", true},          {u"(1,234)", true}, {u"12.5%", true},  {u"１，４００，２３６", true},
        {u"￥１，２３４", true}, {u"\\1,234", true}, {u"¥1,234", true}, {u"1,234円", false},
        {u"税額:1,200", false},  {u"", false},       {u"abc", false},   {u"2024/06/30", false},
        {u"- 5 -", false},       {u"1,,2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::isNumberText(QString::fromUtf16(c.text)), c.number)
            << QString::fromUtf16(c.text).toStdString();
}

// A number is printed whole or as "#" filling its box, never cut; other texts wrap without cutting a
// number.
TEST(TextLines, NeverCutsANumber) {
    struct Case {
        const char* label;
        QString text;
        int width;
        QStringList lines;
    };
    const QString amount = QStringLiteral(u"1,400,236");
    const QString wide = QStringLiteral(u"１，４００，２３６");
    const QString note = QStringLiteral(u"摘要１２３４５６です");
    // In the full-width case the box is one twip short of the eight characters 摘要１２３４５６. The
    // digits may not be split, so the break falls before them; the next line then takes the six
    // digits and one more character, and the eighth goes to a third line.
    const Case cases[] = {
        {"a number that fits", amount, widthOf(amount), {amount}},
        {"one twip too wide", amount, widthOf(amount) - 1, {hashesFor(widthOf(amount) - 1)}},
        {"full-width digits", wide, widthOf(wide) - 1, {hashesFor(widthOf(wide) - 1)}},
        {"negative mark", QStringLiteral(u"△1,234"), 300, {hashesFor(300)}},
        {"a box narrower than one #", amount, 20, {QStringLiteral("#")}},
        {"amount after a caption",
         QStringLiteral(u"税額:1,400,236"),
         widthOf(QStringLiteral(u"税額:1,400")),
         {QStringLiteral(u"税額:"), amount}},
        {"full-width run in a text",
         note,
         widthOf(QStringLiteral(u"摘要１２３４５６")) - 1,
         {QStringLiteral(u"摘要"), QStringLiteral(u"１２３４５６で"), QStringLiteral(u"す")}},
        {"a number wider than the box inside a text",
         QStringLiteral(u"計1,400,236"),
         widthOf(QStringLiteral("1,400")),
         {QStringLiteral(u"計"), hashesFor(widthOf(QStringLiteral("1,400")))}},
        {"a word wider than the box",
         QStringLiteral("AAAAAAAA"),
         widthOf(QStringLiteral("ABCD")),
         {QStringLiteral("AAAA"), QStringLiteral("AAAA")}},
        {"blanks",
         QStringLiteral("cash at bank"),
         widthOf(QStringLiteral("cash at")),
         {QStringLiteral("cash at"), QStringLiteral("bank")}},
        {"line feeds",
         QStringLiteral(u"一行目\r\n二行目"),
         5000,
         {QStringLiteral(u"一行目"), QStringLiteral(u"二行目")}},
    };
    for (const Case& c : cases) {
        const QStringList lines = textLines(reportFace(), c.text, c.width);
        EXPECT_EQ(lines, c.lines) << c.label;
        // A box narrower than one # still gets one, so the limit is the larger of the two widths.
        for (const QString& line : lines)
            EXPECT_LE(widthOf(line), std::max(c.width, widthOf("#"))) << c.label;
    }
}

}  // namespace
