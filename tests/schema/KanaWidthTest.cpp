/*
 * Compares toHalfWidthKana with expected texts for katakana, hiragana, full-width letters and text
 * that stays as it is.
 */
#include <gtest/gtest.h>

#include "schema/KanaWidth.h"

using orvanta::schema::toHalfWidthKana;

TEST(KanaWidth, ConvertsAsTransferRecordsWriteNames) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // A voiced kana becomes two characters, as ズ becomes ｽﾞ, so the result can be longer than the
    // input.
    const Case cases[] = {
        {u"ミズホ", u"ﾐｽﾞﾎ"},
        {u"トウキヨウ", u"ﾄｳｷﾖｳ"},
        {u"パルプ", u"ﾊﾟﾙﾌﾟ"},
        {u"ヴァイオリン", u"ｳﾞｧｲｵﾘﾝ"},
        {u"がっこう", u"ｶﾞｯｺｳ"},
        {u"ユーエフジエイ", u"ﾕｰｴﾌｼﾞｴｲ"},
        {u"ＡＢＣ　１２３（カ）", u"ABC 123(ｶ)"},
        {u"ヲン・ヶ", u"ｦﾝ･ｹ"},
        {u"漢字ﾊﾝｶｸ", u"漢字ﾊﾝｶｸ"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toHalfWidthKana(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}
