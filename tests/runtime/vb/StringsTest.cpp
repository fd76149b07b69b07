/*
 * Checks the string functions: trimming, slicing, searching, replacing, filling, case and
 * character codes. Positions count from 1 in UTF-16 units, and a search answers 0 when nothing is
 * found. Bad positions, counts and codes raise error 5, read through VB_ERROR_OF.
 */
#include <gtest/gtest.h>

#include "runtime/vb/Error.h"
#include "runtime/vb/Printers.h"
#include "runtime/vb/Strings.h"

namespace {

TEST(StringsTest, TrimTakesOnlyHalfWidthBlanks) {
    // Trimming stops at the tab on the left and at the full-width blank on the right, so both
    // stay.
    const QString text = u"  \t摘要　 "_s;
    EXPECT_EQ(vb::Trim(text), u"\t摘要　"_s);
    EXPECT_EQ(vb::LTrim(text), u"\t摘要　 "_s);
    EXPECT_EQ(vb::RTrim(text), u"  \t摘要　"_s);
    EXPECT_EQ(vb::Trim(u"sf行削除 "_s), u"sf行削除"_s);
    EXPECT_EQ(vb::Trim(u"   "_s), u""_s);
    EXPECT_EQ(vb::Trim(u"\n"_s), u"\n"_s);
}

TEST(StringsTest, LeftRightMidLen) {
    // Eleven units long, with the digits 12 at positions 6 and 7. Lengths beyond the end are cut
    // short, but negative ones raise an error.
    const QString s = u"T_試算表12_abc"_s;
    EXPECT_EQ(vb::Left(s, 5), u"T_試算表"_s);
    EXPECT_EQ(vb::Left(s, 0), u""_s);
    EXPECT_EQ(vb::Left(s, 99), s);
    EXPECT_EQ(vb::Right(s, 3), u"abc"_s);
    EXPECT_EQ(vb::Right(s, 99), s);
    EXPECT_EQ(vb::Mid(s, 6, 2), u"12"_s);
    EXPECT_EQ(vb::Mid(s, 6), u"12_abc"_s);
    EXPECT_EQ(vb::Mid(s, 11, 5), u"c"_s);
    EXPECT_EQ(vb::Mid(s, 12), u""_s);
    EXPECT_EQ(vb::Len(s), 11);
    // This character lies outside the 16-bit range and takes a surrogate pair, so it counts as
    // two.
    EXPECT_EQ(vb::Len(u"𠮷"_s), 2);
    EXPECT_EQ(VB_ERROR_OF(vb::Left(s, -1)), 5);
    EXPECT_EQ(VB_ERROR_OF(vb::Right(s, -1)), 5);
    EXPECT_EQ(VB_ERROR_OF(vb::Mid(s, 0)), 5);
    EXPECT_EQ(VB_ERROR_OF(vb::Mid(s, 1, -1)), 5);
}

struct InStrCase {
    qsizetype start;
    const char16_t* text;
    const char16_t* find;
    int compare;
    qsizetype expected;
};

TEST(StringsTest, InStrTable) {
    // The answer counts from the beginning of the text and not from start: searching ABCＡＢＣ from 2
    // finds the full-width letters at 4. Text comparison ignores case, width and the kind of kana,
    // but still compares character by character.
    const InStrCase cases[] = {
        {1, u"abcabc", u"c", vb::vbBinaryCompare, 3},
        {4, u"abcabc", u"c", vb::vbBinaryCompare, 6},
        {7, u"abcabc", u"c", vb::vbBinaryCompare, 0},
        {1, u"abcabc", u"C", vb::vbBinaryCompare, 0},
        {1, u"abcabc", u"C", vb::vbTextCompare, 3},
        {1, u"ABCＡＢＣ", u"ａｂｃ", vb::vbTextCompare, 1},
        {2, u"ABCＡＢＣ", u"ａｂｃ", vb::vbTextCompare, 4},
        {1, u"ｶﾌﾞｼｷ", u"かぶ", vb::vbTextCompare, 0},  // ﾌﾞ is two characters, ぶ one
        {1, u"カブシキ", u"かぶ", vb::vbTextCompare, 1},
        {1, u"ｱｲｳ", u"い", vb::vbTextCompare, 2},
        {1, u"", u"a", vb::vbBinaryCompare, 0},
        {1, u"", u"", vb::vbBinaryCompare, 0},
        {2, u"abc", u"", vb::vbBinaryCompare, 2},
        {1, u"1.5", u".", vb::vbBinaryCompare, 2},
        {1, u"1．5", u".", vb::vbBinaryCompare, 0},
    };
    for (const InStrCase& c : cases) {
        EXPECT_EQ(vb::InStr(c.start, QString::fromUtf16(c.text), QString::fromUtf16(c.find), c.compare),
                  c.expected)
            << c.start << " " << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_EQ(vb::InStr(u"a;b;c"_s, u";"_s), 2);
    EXPECT_EQ(VB_ERROR_OF(vb::InStr(0, u"a"_s, u"a"_s)), 5);
    EXPECT_EQ(VB_ERROR_OF(vb::InStr(1, u"a"_s, u"a"_s, 2)), 5);
}

TEST(StringsTest, InStrRevTable) {
    // The backslashes stand at 3, 8 and 12, and mdb begins at 9 and again at 21.
    const QString path = u"C:\\data\\mdb\\Brelmar.mdb"_s;
    EXPECT_EQ(vb::InStrRev(path, u"\\"_s), 12);
    EXPECT_EQ(vb::InStrRev(path, u"\\"_s, 11), 8);
    EXPECT_EQ(vb::InStrRev(path, u"mdb"_s), 21);
    // The start limits where a match may end: the mdb at 21 runs to 23, past 22, so the one at 9
    // is found.
    EXPECT_EQ(vb::InStrRev(path, u"mdb"_s, 22), 9);
    EXPECT_EQ(vb::InStrRev(path, u"MDB"_s, -1, vb::vbTextCompare), 21);
    EXPECT_EQ(vb::InStrRev(path, u"x"_s), 0);
    EXPECT_EQ(vb::InStrRev(path, u""_s, 5), 5);
    EXPECT_EQ(vb::InStrRev(u"ab"_s, u"abc"_s), 0);
    EXPECT_EQ(vb::InStrRev(u""_s, u"a"_s), 0);
    EXPECT_EQ(VB_ERROR_OF(vb::InStrRev(path, u"a"_s, 0)), 5);
}

TEST(StringsTest, ReplaceTable) {
    EXPECT_EQ(vb::Replace(u"a'b'c"_s, u"'"_s, u"''"_s), u"a''b''c"_s);
    EXPECT_EQ(vb::Replace(u"1,234,567"_s, u","_s, u""_s), u"1234567"_s);
    // The result begins at the start position, so the first two characters are dropped: cabc
    // becomes caXc.
    EXPECT_EQ(vb::Replace(u"abcabc"_s, u"b"_s, u"X"_s, 3), u"caXc"_s);
    EXPECT_EQ(vb::Replace(u"aaaa"_s, u"a"_s, u"b"_s, 1, 2), u"bbaa"_s);
    // Replaced text is not searched again; two separate pairs give aa and not a single a.
    EXPECT_EQ(vb::Replace(u"aaaa"_s, u"aa"_s, u"a"_s), u"aa"_s);
    // A count of -1 sets no limit, while -2 is refused below.
    EXPECT_EQ(vb::Replace(u"AbAB"_s, u"ab"_s, u"x"_s, 1, -1, vb::vbTextCompare), u"xx"_s);
    EXPECT_EQ(vb::Replace(u"abc"_s, u""_s, u"x"_s), u"abc"_s);
    EXPECT_EQ(vb::Replace(u"abc"_s, u"b"_s, u"x"_s, 9), u""_s);
    EXPECT_EQ(vb::Replace(u"東西　商事"_s, u"　"_s, u""_s), u"東西商事"_s);
    EXPECT_EQ(VB_ERROR_OF(vb::Replace(u"a"_s, u"a"_s, u"b"_s, 0)), 5);
    EXPECT_EQ(VB_ERROR_OF(vb::Replace(u"a"_s, u"a"_s, u"b"_s, 1, -2)), 5);
}

TEST(StringsTest, SpaceStringAndCase) {
    EXPECT_EQ(vb::Space(3), u"   "_s);
    EXPECT_EQ(vb::Space(0), u""_s);
    // Repeats the first character alone; b is ignored.
    EXPECT_EQ(vb::String(3, u"ab"_s), u"aaa"_s);
    // A numeric argument is a character code as in Chr, and 0x8140 is the full-width blank in code
    // page 932.
    EXPECT_EQ(vb::String(2, 0x8140), u"　　"_s);
    EXPECT_EQ(vb::String(4, 48), u"0000"_s);
    EXPECT_EQ(VB_ERROR_OF(vb::Space(-1)), 5);
    EXPECT_EQ(VB_ERROR_OF(vb::String(1, u""_s)), 5);
    EXPECT_EQ(vb::UCase(u"op1Caption ａｂｃ"_s), u"OP1CAPTION ＡＢＣ"_s);
    EXPECT_EQ(vb::LCase(u"MDB Ａ"_s), u"mdb ａ"_s);
}

struct CodeCase {
    const char16_t* character;
    int asc;
};

TEST(StringsTest, AscAndChrUseCodePage932) {
    const CodeCase cases[] = {
        {u"A", 65},      {u" ", 32},      {u"ｱ", 0xB1},   {u"｡", 161},    {u"ﾟ", 223},
        {u"　", 0x8140}, {u"，", 0x8143}, {u"’", 0x8166}, {u"”", 0x8168}, {u"あ", 0x82A0},
        {u"漢", 0x8ABF}, {u"\\", 0x5C},   {u"é", 63},
    };
    for (const CodeCase& c : cases) {
        const QString ch = QString::fromUtf16(c.character);
        EXPECT_EQ(vb::Asc(ch), c.asc) << ch.toStdString();
        // é has no code in page 932 and gives 63, the question mark, so Chr could not bring it
        // back.
        if (c.asc != 63) {
            EXPECT_EQ(vb::Chr(c.asc), ch);
        }
    }
    EXPECT_EQ(vb::Asc(u"ABC"_s), 65);
    EXPECT_EQ(vb::Chr(-32448), u"　"_s);  // 0x8140 read as a signed 16-bit Integer
    EXPECT_EQ(vb::Chr(13) + vb::Chr(10), u"\r\n"_s);
    EXPECT_EQ(VB_ERROR_OF(vb::Asc(u""_s)), 5);
    EXPECT_EQ(VB_ERROR_OF(vb::Chr(0x8540)), 5);
    EXPECT_EQ(VB_ERROR_OF(vb::Chr(70000)), 5);
}

TEST(StringsTest, AscWAndChrW) {
    // The code comes back as a positive number, 65393, although ChrW also accepts the signed form:
    // 65393 - 65536 = -143.
    EXPECT_EQ(vb::AscW(u"ｱ"_s), 0xFF71);
    EXPECT_EQ(vb::AscW(u"あい"_s), 0x3042);
    EXPECT_EQ(vb::ChrW(0x3000), u"　"_s);
    EXPECT_EQ(vb::ChrW(-143), u"ｱ"_s);  // 0xFF71 read as a signed 16-bit Integer
    EXPECT_EQ(vb::ChrW(65), u"A"_s);
    EXPECT_EQ(VB_ERROR_OF(vb::AscW(u""_s)), 5);
    // 65536 is the first value that no longer fits one UTF-16 unit.
    EXPECT_EQ(VB_ERROR_OF(vb::ChrW(65536)), 5);
}

}  // namespace
