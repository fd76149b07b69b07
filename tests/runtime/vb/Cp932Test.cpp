/*
 * Checks the conversion of text to Cp932 bytes and back, and LenB, which counts those bytes.
 * Encoder and decoder return the converted data together with a list of the places that failed,
 * and ok() tells whether the conversion was complete. A failure doesn't stop the work: "?" stands
 * in for a character the code page lacks and U+FFFD for bytes that can't be read, and the rest is
 * converted as usual.
 */
#include <gtest/gtest.h>

#include "runtime/vb/Cp932.h"
#include "runtime/vb/Printers.h"

namespace {

struct EncodeCase {
    const char* text;
    const char* hex;
};

TEST(Cp932Test, EncodesAsWindowsWritesIt) {
    // Half-width katakana take one byte each, with the voiced mark as a byte of its own, and kanji
    // take two. The last row maps several characters to codes that others already use: 〜 shares 81
    // 60 with ～ and ¥ shares 5c with the backslash, so these don't come back unchanged from
    // decodeCp932.
    const EncodeCase cases[] = {
        {"A1 ", "41 31 20"},
        {"ｱｲｳﾞ", "b1 b2 b3 de"},
        {"あ漢", "82 a0 8a bf"},
        {"～－＼￥", "81 60 81 7c 81 5f 81 8f"},
        {"①Ⅰ㈱髙", "87 40 87 54 87 8a fb fc"},  // NEC and IBM extensions
        {"\\", "5c"},
        // look-alikes from other systems land on the code page's own characters
        {"〜−¥‖¢£¬—‾", "81 60 81 7c 5c 81 61 81 91 81 92 81 ca 81 5c 7e"},
    };
    for (const EncodeCase& c : cases) {
        const vb::Cp932Encoded encoded = vb::encodeCp932(QString::fromUtf8(c.text));
        EXPECT_TRUE(encoded.ok()) << c.text;
        EXPECT_EQ(encoded.bytes.toHex(' '), QByteArray(c.hex)) << c.text;
    }
}

TEST(Cp932Test, ReportsWhatItCannotHold) {
    const QString text = QString::fromUtf8("Café 😀 ok");
    const vb::Cp932Encoded encoded = vb::encodeCp932(text);
    EXPECT_FALSE(encoded.ok());
    EXPECT_EQ(encoded.bytes, QByteArray("Caf? ? ok"));
    ASSERT_EQ(encoded.unmappable.size(), 2);
    EXPECT_EQ(encoded.unmappable[0].position, 3);
    EXPECT_EQ(encoded.unmappable[0].codePoint, U'é');
    // Positions count UTF-16 units of the source text: é is at 3, the blank at 4 and the emoji at
    // 5. The emoji fills two units but yields one entry and one "?".
    EXPECT_EQ(encoded.unmappable[1].position, 5);
    EXPECT_EQ(encoded.unmappable[1].codePoint, U'😀');
    EXPECT_FALSE(encoded.bytes.contains("\xFC\xFC"));

    const vb::Cp932Encoded rare = vb::encodeCp932(QString::fromUtf8("𠮷野家"));
    ASSERT_EQ(rare.unmappable.size(), 1);
    EXPECT_EQ(rare.unmappable[0].codePoint, U'𠮷');
    EXPECT_EQ(rare.bytes.toHex(' '), QByteArray("3f 96 ec 89 c6"));

    // Half of a surrogate pair at the end of the text must be reported like any other unmappable
    // character, without reading past the end.
    const QString loneSurrogate = QStringLiteral("A") + QChar(0xD842);
    const vb::Cp932Encoded broken = vb::encodeCp932(loneSurrogate);
    EXPECT_EQ(broken.bytes, QByteArray("A?"));
    ASSERT_EQ(broken.unmappable.size(), 1);
    EXPECT_EQ(broken.unmappable[0].position, 1);
}

TEST(Cp932Test, RoundTrip) {
    // Uses just characters that own their code, so equality holds; ¥ or 〜 would come back as their
    // look-alikes. The line ending and the control character must pass through unchanged.
    const QString text = QString::fromUtf8("全銀協データ支払 ｿｳｺﾞｳﾌﾘｺﾐ 123 ABC ～①髙\\ 「」・ー\r\n\x1A");
    const vb::Cp932Encoded encoded = vb::encodeCp932(text);
    ASSERT_TRUE(encoded.ok());
    const vb::Cp932Decoded decoded = vb::decodeCp932(encoded.bytes);
    EXPECT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.text, text);
}

TEST(Cp932Test, DecodeMarksBrokenBytes) {
    // "A", an unassigned pair, "B", a lone lead byte at the end
    const vb::Cp932Decoded decoded = vb::decodeCp932(QByteArray::fromHex("41854042 81"));
    EXPECT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.text, QString::fromUtf8("A\uFFFDB\uFFFD"));
    // Offsets count bytes: 41 is at 0, the pair 85 40 at 1 and 2, 42 at 3 and the lone 81 at 4.
    // The unassigned pair is consumed whole and gives one mark, so "B" is still read correctly.
    EXPECT_EQ(decoded.invalidOffsets, (QList<qsizetype>{1, 4}));
    const vb::Cp932Decoded cutShort = vb::decodeCp932(QByteArray::fromHex("4181"));
    EXPECT_EQ(cutShort.text, QString::fromUtf8("A\uFFFD"));
    EXPECT_EQ(cutShort.invalidOffsets, (QList<qsizetype>{1}));
    EXPECT_EQ(vb::decodeCp932(QByteArray::fromHex("8160817c5c")).text, QString::fromUtf8("～－\\"));
}

struct LenBCase {
    const char* text;
    qsizetype bytes;
};

TEST(Cp932Test, LenBCountsShiftJisBytes) {
    // The half-width ｶﾞ is two characters of one byte, the full-width ガ one character of two. A
    // character the code page lacks counts 1, the length of its "?".
    const LenBCase cases[] = {
        {"", 0},     {"ABC", 3},  {"ｱｲｳ", 3}, {"ｶﾞ", 2}, {"ガ", 2},
        {"漢字", 4}, {"A漢ｱ", 4}, {"é", 1},   {"😀", 1},  {"ﾃｽﾄｶﾌﾞｼｷｶﾞｲｼｬ", 13},
        {"　", 2},
    };
    for (const LenBCase& c : cases) EXPECT_EQ(vb::LenB(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

// A text that fails leaves nothing behind for the next one.
TEST(Cp932Test, AFailureDoesNotCarryOverToTheNextText) {
    EXPECT_FALSE(vb::encodeCp932(QString::fromUtf8("é")).ok());
    const vb::Cp932Encoded encoded = vb::encodeCp932(QString::fromUtf8("ｱ漢"));
    EXPECT_TRUE(encoded.ok());
    EXPECT_EQ(encoded.bytes.toHex(' '), QByteArray("b1 8a bf"));
    // The input ends on a lead byte. If 81 were kept for the next call, it would be paired with
    // the b1 that opens the following input and spoil its first character.
    EXPECT_FALSE(vb::decodeCp932(QByteArray::fromHex("4181")).ok());
    const vb::Cp932Decoded decoded = vb::decodeCp932(QByteArray::fromHex("b18abf"));
    EXPECT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.text, QString::fromUtf8("ｱ漢"));
}

}  // namespace
