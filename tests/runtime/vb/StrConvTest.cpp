/*
 * Checks StrConv between full and half width, katakana and hiragana, and upper, lower and proper
 * case. A table covers single and combined conversions, round trips check that nothing is lost,
 * and the last test covers flag values that are refused.
 */
#include <gtest/gtest.h>

#include "runtime/vb/Error.h"
#include "runtime/vb/Printers.h"
#include "runtime/vb/StrConv.h"

namespace {

struct ConvCase {
    const char* text;
    int conversion;
    const char* expected;
};

TEST(StrConvTest, ConversionTable) {
    // Widening joins a half-width kana with the mark after it, so ｶﾞ becomes the single ガ, but ｱﾞ
    // has no joined form and keeps a separate mark. Narrowing splits ガ into two characters again,
    // so lengths can change. Hiragana has no half-width form, so がっこう must become katakana before
    // it can be narrowed.
    const ConvCase cases[] = {
        {"ABC xyz 012", vb::vbWide, "ＡＢＣ　ｘｙｚ　０１２"},
        {"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", vb::vbWide,
         "！＂＃＄％＆＇（）＊＋，－．／：；＜＝＞？＠［＼］＾＿｀｛｜｝～"},
        {"ＡＢＣ　ｘｙｚ　０１２", vb::vbNarrow, "ABC xyz 012"},
        {"￥１，０００", vb::vbNarrow, "\\1,000"},
        {"ｶﾞｷﾞｸﾞｹﾞｺﾞ", vb::vbWide, "ガギグゲゴ"},
        {"ｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", vb::vbWide, "ザジズゼゾダヂヅデド"},
        {"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ", vb::vbWide, "バビブベボパピプペポヴ"},
        {"ｱﾞﾅﾟｯﾞ", vb::vbWide, "ア゛ナ゜ッ゛"},
        {"ﾞﾟ", vb::vbWide, "゛゜"},
        {"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰﾝ", vb::vbWide, "。「」、・ヲァィゥェォャュョッーン"},
        {"ｶﾌﾞｼｷｶﾞｲｼｬ ｵｵｻｶ", vb::vbWide, "カブシキガイシャ　オオサカ"},
        {"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ", vb::vbNarrow,
         "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ"},
        {"ッツテトハヒ", vb::vbNarrow, "ｯﾂﾃﾄﾊﾋ"},
        {"ヵヶ漢字あ", vb::vbNarrow, "ヵヶ漢字あ"},
        {"かぶしきがいしゃ", vb::vbKatakana, "カブシキガイシャ"},
        {"ぁゔゝゞ", vb::vbKatakana, "ァヴヽヾ"},
        {"カブシキガイシャ", vb::vbHiragana, "かぶしきがいしゃ"},
        {"ヴヵヶヽ", vb::vbHiragana, "ヴヵヶゝ"},
        {"がっこう", vb::vbKatakana | vb::vbNarrow, "ｶﾞｯｺｳ"},
        {"ｶﾞｯｺｳ", vb::vbHiragana | vb::vbWide, "がっこう"},
        {"ｶﾞｯｺｳ", vb::vbWide, "ガッコウ"},
        {"abc ＡＢＣ", vb::vbUpperCase, "ABC ＡＢＣ"},
        {"ABC ａｂｃ", vb::vbLowerCase, "abc ａｂｃ"},
        {"hello WORLD-wide 2nd", vb::vbProperCase, "Hello World-Wide 2nd"},
        {"abc", vb::vbUpperCase | vb::vbWide, "ＡＢＣ"},
        {"", vb::vbWide, ""},
    };
    for (const ConvCase& c : cases) {
        EXPECT_EQ(vb::StrConv(QString::fromUtf8(c.text), c.conversion), QString::fromUtf8(c.expected))
            << c.text << " / " << c.conversion;
    }
}

TEST(StrConvTest, WideAndNarrowRoundTrip) {
    QString ascii;
    for (char16_t c = 0x20; c <= 0x7E; ++c) ascii += QChar(c);
    // The trip starts from the narrow side because ￥ also narrows to a backslash, so wide text
    // need not come back unchanged.
    EXPECT_EQ(vb::StrConv(vb::StrConv(ascii, vb::vbWide), vb::vbNarrow), ascii);

    QString halfKana;
    // In this range the two sound marks follow ﾝ, which has no voiced form, so nothing is joined
    // here; the voiced text below covers joining.
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) halfKana += QChar(c);
    EXPECT_EQ(vb::StrConv(vb::StrConv(halfKana, vb::vbWide), vb::vbNarrow), halfKana);

    const QString voiced = QString::fromUtf8("ｶﾞｷﾞﾊﾟﾋﾟｳﾞｦﾝ");
    EXPECT_EQ(vb::StrConv(vb::StrConv(voiced, vb::vbWide), vb::vbNarrow), voiced);
    const QString hiragana = QString::fromUtf8("あいうえおがぱっゃをん");
    EXPECT_EQ(vb::StrConv(vb::StrConv(hiragana, vb::vbKatakana), vb::vbHiragana), hiragana);
}

TEST(StrConvTest, ContradictoryConversionsAreInvalidCalls) {
    for (int bad : {vb::vbWide | vb::vbNarrow, vb::vbKatakana | vb::vbHiragana, 64, 128, 256}) {
        try {
            vb::StrConv("a", bad);
            // FAIL returns from the test, so values after the first accepted one are not tried.
            FAIL() << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

}  // namespace
