/*
 * Checks the two halves of the transfer-name rules: dfToBankKana rewrites text into the half-width
 * characters such a name may hold, and dfFirstNonBankKana reports the first character outside that
 * set. The last test chains them, handing the converted text to the check.
 */
#include <gtest/gtest.h>

#include "common/BankKana.h"

using namespace Qt::StringLiterals;

namespace {

TEST(dfToBankKana, WritesTransferCharacters) {
    struct Case {
        const char* label;
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"hiragana, voiced", u"みずほ"_s, u"ﾐｽﾞﾎ"_s},
        {"katakana, long vowel, small kana", u"ミツビシユーエフジェイ"_s, u"ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ"_s},
        {"half-width small kana", u"ｷｬｯﾄ"_s, u"ｷﾔﾂﾄ"_s},
        {"already a transfer name", u"ｶ)ﾔﾏﾀﾞ"_s, u"ｶ)ﾔﾏﾀﾞ"_s},
        {"semi-voiced, small full-width", u"パァ"_s, u"ﾊﾟｱ"_s},
        {"Latin letters, full-width and lower case", u"abcＸｙ１"_s, u"ABCXY1"_s},
        {"ideographic space and full-width signs", u"ｶ）　ﾔ．"_s, u"ｶ) ﾔ."_s},
        {"kanji stays", u"山田"_s, u"山田"_s},
        {"empty", u""_s, u""_s},
    };
    for (const Case& c : cases) EXPECT_EQ(dfToBankKana(c.in), c.out) << c.label;
}

TEST(dfFirstNonBankKana, NamesTheFirstRefusedCharacter) {
    struct Case {
        const char* label;
        QString in;
        QChar refused;
    };
    // A null QChar means that nothing was refused, so an empty text passes too.
    const Case cases[] = {
        {"every allowed sign", u"0189 AZ ｱﾝﾞﾟ()-."_s, QChar()},
        {"kanji", u"山田"_s, QChar(u'山')},
        {"ｦ is not carried", u"ｱｦ"_s, QChar(u'ｦ')},
        {"small kana", u"ｷｬ"_s, QChar(u'ｬ')},
        {"lower case", u"Ab"_s, QChar(u'b')},
        {"half-width long vowel", u"ｴｰ"_s, QChar(u'ｰ')},
        {"slash", u"A/B"_s, QChar(u'/')},
        {"empty", u""_s, QChar()},
    };
    for (const Case& c : cases) EXPECT_EQ(dfFirstNonBankKana(c.in), c.refused) << c.label;
}

TEST(dfToBankKana, ItsOutputPassesTheCheckForKana) {
    // The small ｯ has already become ﾂ, which passes, so the first refusal is the middle dot, kept
    // as half-width ･.
    EXPECT_TRUE(dfFirstNonBankKana(dfToBankKana(u"がっこう・ヴァイオリン"_s)) == QChar(u'･'));
    // The check refuses ｰ, so this passes only because the conversion turns it into a hyphen.
    EXPECT_TRUE(dfFirstNonBankKana(dfToBankKana(u"ヴァイオリン ｰ ぢゃ"_s)).isNull());
}

}  // namespace
