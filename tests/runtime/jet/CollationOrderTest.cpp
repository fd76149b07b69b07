#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cstring>

#include "JetTestSupport.h"
#include "runtime/jet/Collation.h"
#include "runtime/vb/Cp932.h"

// The comparison reads each character's code from a remembered table; these tests hold it to the
// straightforward way of making the whole key through the encoder.
namespace {

QByteArray referenceKey(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'ａ' && u <= u'ｚ')) c = QChar(char16_t(u - (u'a' - u'A')));
    }
    const vb::Cp932Encoded encoded = vb::encodeCp932(folded);
    QByteArray key;
    qsizetype from = 0;
    for (const vb::Cp932Unmappable& u : encoded.unmappable) {
        key += vb::encodeCp932(folded.mid(from, u.position - from)).bytes;
        key += char(0xFF);
        key += char((u.codePoint >> 16) & 0xFF);
        key += char((u.codePoint >> 8) & 0xFF);
        key += char(u.codePoint & 0xFF);
        from = u.position + (u.codePoint > 0xFFFF ? 2 : 1);
    }
    return key + vb::encodeCp932(folded.mid(from)).bytes;
}

int sign(int v) { return (v > 0) - (v < 0); }

int referenceCompare(const QString& a, const QString& b) {
    const QByteArray ka = referenceKey(a), kb = referenceKey(b);
    const int c = std::memcmp(ka.constData(), kb.constData(), size_t(std::min(ka.size(), kb.size())));
    return c != 0 ? sign(c) : sign(int(ka.size() - kb.size()));
}

struct Pair {
    QString a;
    QString b;
    int expected;  // sign of the comparison
};

const QChar kLoneHigh(char16_t(0xD83D));
const QChar kLoneLow(char16_t(0xDE00));

const std::vector<Pair> kPairs = {
    {u""_qs, u""_qs, 0},
    {u""_qs, u"a"_qs, -1},
    {u""_qs, u"あ"_qs, -1},
    {u"abc"_qs, u"ABC"_qs, 0},
    {u"abc"_qs, u"abd"_qs, -1},
    {u"ab"_qs, u"abc"_qs, -1},
    {u"Zz"_qs, u"zZ"_qs, 0},
    {u"a"_qs, u"_"_qs, -1},  // 'A' 0x41 before '_' 0x5F: folding is to capitals
    {u"Z"_qs, u"["_qs, -1},
    {u"z"_qs, u"`"_qs, -1},
    {u"10"_qs, u"9"_qs, -1},
    {u"a b"_qs, u"ab"_qs, -1},
    {u"ａｂｃ"_qs, u"ＡＢＣ"_qs, 0},
    {u"ａ"_qs, u"a"_qs, 1},
    {u"ｚ"_qs, u"Ａ"_qs, 1},
    {u"あ"_qs, u"ア"_qs, -1},
    {u"ア"_qs, u"亜"_qs, -1},
    {u"期首"_qs, u"期中"_qs, -1},
    {u"東京"_qs, u"東京都"_qs, -1},
    {u"ｱ"_qs, u"ア"_qs, 1},  // half-width kana are single bytes 0xB1.. after every lead byte 0x83
    {u"ｱ"_qs, u"z"_qs, 1},
    {u"ｶﾞ"_qs, u"ｶ"_qs, 1},
    {u"ｱｲｳ"_qs, u"ｱｲｳ"_qs, 0},
    {u"ｱ"_qs, u"亜"_qs, 1},
    {u"a亜"_qs, u"A亜"_qs, 0},
    {u"A株式会社"_qs, u"a株式会社b"_qs, -1},
    {u"\u301C"_qs, u"\uFF5E"_qs, 0},  // wave dash and full-width tilde are one code
    {u"\u2212"_qs, u"\uFF0D"_qs, 0},
    {u"\u00A5"_qs, u"\\"_qs, 0},
    {u"①"_qs, u"Ⅰ"_qs, -1},
    {u"\uE000"_qs, u"\uE001"_qs, -1},  // user-defined area
    {u"😀"_qs, u"🙂"_qs, -1},
    {u"😀"_qs, u"龠"_qs, 1},
    {u"a😀b"_qs, u"a🙂b"_qs, -1},
    {u"a😀"_qs, u"a😀"_qs, 0},
    {u"\u00E9"_qs, u"\u00C9"_qs, 1},  // é is no Latin letter of code page 932: kept apart, by code point
    {u"\u00E9"_qs, u"\uFFFD"_qs, -1},
    {u"\u4E02"_qs, u"\u4E00"_qs, 1},  // a kanji code page 932 lacks sorts after one it has
    {u"\uFEFF"_qs, u""_qs, 1},
    {QString(QChar(u'\0')), u""_qs, 1},
    {QString(kLoneHigh), QString(kLoneLow), -1},
    {QString(kLoneHigh) + u"a"_qs, u"😀"_qs, -1},
    {u"x"_qs + kLoneLow, u"x"_qs, 1},
};

TEST(CollationOrder, PairsCompareAsTheirWholeKeysDo) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE((p.a + u" / "_qs + p.b).toStdString());
        EXPECT_EQ(referenceCompare(p.a, p.b), p.expected);
        EXPECT_EQ(sign(jet::collationCompare(p.a, p.b)), p.expected);
        EXPECT_EQ(sign(jet::collationCompare(p.b, p.a)), -p.expected);
        EXPECT_EQ(jet::collationKey(p.a), referenceKey(p.a));
        EXPECT_EQ(jet::collationKey(p.b), referenceKey(p.b));
        // SQLite hands the texts over as UTF-8, read as fromUtf8 reads them (a leading U+FEFF is lost).
        const QByteArray a8 = p.a.toUtf8(), b8 = p.b.toUtf8();
        EXPECT_EQ(sign(jet::collationCompareUtf8(a8, b8)),
                  referenceCompare(QString::fromUtf8(a8), QString::fromUtf8(b8)));
    }
}

TEST(CollationOrder, EveryCharacterOfTheBasicPlaneHasItsEncodersKey) {
    for (char32_t u = 0; u < 0x10000; ++u) {
        const QString text{QChar(char16_t(u))};
        ASSERT_EQ(jet::collationKey(text), referenceKey(text)) << "U+" << std::hex << unsigned(u);
    }
}

TEST(CollationOrder, BytesThatAreNoUtf8CompareAsFromUtf8ReadsThem) {
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"\xE3\x81", "A"},  // cut inside a character
        {"\xE3\x81"
         "A",
         "\xE3\x81\x82"},                          // continuation missing
        {"\xC0\xAF", "/"},                         // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD"},          // an encoded surrogate
        {"\xF4\x90\x80\x80", "\xF0\x9F\x98\x80"},  // past U+10FFFF
        {"\x80"
         "abc",
         "abc"},  // a stray continuation byte
        {"ab\xFF", "ab"},
        {"\xEF\xBB\xBF"
         "b",
         "a"},                             // a leading byte order mark is dropped
        {"a\xEF\xBB\xBF", "a"},            // a later one is a character
        {"\xEF\xBF\xBE", "\xEF\xBF\xBF"},  // noncharacters
    };
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE((a.toHex() + " / " + b.toHex()).toStdString());
        const int expected = referenceCompare(QString::fromUtf8(a), QString::fromUtf8(b));
        EXPECT_EQ(sign(jet::collationCompareUtf8(a, b)), expected);
        EXPECT_EQ(sign(jet::collationCompareUtf8(b, a)), -expected);
    }
}

// Random texts over an alphabet of every kind above, often sharing a prefix.
TEST(CollationOrder, RandomTextsCompareAsTheirWholeKeysDo) {
    const QString alphabet = u"aAzZ09_ ａＺアあ亜期首中ｱｶﾞ①\u301C\uFF5E\u00E9\u4E02\uE000"_qs;
    QRandomGenerator random(932);
    const auto randomText = [&] {
        QString s;
        for (int n = random.bounded(6); n > 0; --n) {
            if (random.bounded(12) == 0)
                s += u"😀"_qs;
            else
                s += alphabet[random.bounded(alphabet.size())];
        }
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const QString a = randomText();
        const QString b = random.bounded(2) ? a + randomText() : randomText();
        SCOPED_TRACE((a + u" / "_qs + b).toStdString());
        const int expected = referenceCompare(a, b);
        ASSERT_EQ(sign(jet::collationCompare(a, b)), expected);
        ASSERT_EQ(sign(jet::collationCompareUtf8(a.toUtf8(), b.toUtf8())), expected);
    }
}

}  // namespace
