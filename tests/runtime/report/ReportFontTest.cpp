/*
 * Checks how report fonts are chosen and measured: which face stands in for a Japanese system
 * face, how a backslash is shown, and how a point size becomes a pixel size. The last test covers
 * the store that a run draws its fonts from, which must give the same result as fontInTwips.
 * Several checks depend on the installed fonts, so one test looks for the substitute families by
 * name.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include "runtime/report/ReportFont.h"

namespace {

TEST(ReportFont, PrintsTheJapaneseSystemFacesInNotoFacesOfTheSameKind) {
    struct Case {
        const char16_t* face;
        const char* printed;
    };
    for (const Case& c :
         {Case{u"ＭＳ Ｐゴシック", "Noto Sans CJK JP"}, Case{u"ＭＳ ゴシック", "Noto Sans Mono CJK JP"},
          Case{u"ＭＳ Ｐ明朝", "Noto Serif CJK JP"}, Case{u"ＭＳ 明朝", "Noto Serif CJK JP"},
          Case{u"MS PGothic", "Noto Sans CJK JP"}, Case{u"MS UI Gothic", "Noto Sans CJK JP"},
          Case{u"Arial", "Arial"}}) {
        EXPECT_EQ(report::substituteFace(QString::fromUtf16(c.face)), QString::fromUtf8(c.printed));
    }
}

TEST(ReportFont, TheSubstitutesAreInstalled) {
    // QFontDatabase needs a running Qt application, which the test environment creates before the
    // first test.
    const QStringList families = QFontDatabase::families();
    for (const char* face : {"Noto Sans CJK JP", "Noto Sans Mono CJK JP", "Noto Serif CJK JP"})
        EXPECT_TRUE(families.contains(QString::fromUtf8(face))) << face;
}

TEST(ReportFont, ShowsTheBackslashAsYenInTheJapaneseFacesOnly) {
    // A default ReportFont counts as a Japanese face here, so its backslash turns into a yen sign,
    // while Arial keeps the character.
    report::ReportFont gothic;
    EXPECT_EQ(report::displayText(gothic, "\\1,234"), QStringLiteral(u"¥1,234"));
    report::ReportFont arial{"Arial", 9};
    EXPECT_EQ(report::displayText(arial, "\\1,234"), "\\1,234");
}

TEST(ReportFont, SizesTheFontInTwips) {
    report::ReportFont title{QStringLiteral(u"ＭＳ Ｐゴシック"), 15.75, true};
    const QFont font = report::fontInTwips(title);
    // One pixel stands for one twip, and a point is 20 twips: 15.75 × 20 = 315.
    EXPECT_EQ(font.pixelSize(), 315);
    EXPECT_TRUE(font.bold());
}

// A run's fonts are told apart by everything a layout can set: a text in a bold, smaller or other
// face never prints in a font made earlier for another.
TEST(ReportFont, ARunMakesEachFontOnceAndKeepsTheFontsApart) {
    const report::ReportFont plain;
    report::ReportFont bold = plain;
    bold.bold = true;
    report::ReportFont smaller = plain;
    smaller.size = 8.5;
    report::ReportFont underlined = plain;
    underlined.underline = true;
    const report::ReportFont other{QStringLiteral("Arial"), 9};
    report::TwipsFonts fonts;
    // The address is kept while other fonts are added. It must still be the one for plain at the
    // end, so the store may not move or rebuild a font as it grows.
    const QFont* first = &fonts[plain];
    // plain and bold come twice, so a font fetched again is compared as well as one just made.
    for (const report::ReportFont& font : {plain, bold, smaller, underlined, other, plain, bold})
        EXPECT_EQ(fonts[font], report::fontInTwips(font)) << font.name.toStdString() << ' ' << font.size;
    EXPECT_EQ(&fonts[plain], first);
    EXPECT_NE(&fonts[bold], first);
}

}  // namespace
