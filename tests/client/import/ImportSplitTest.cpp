/*
 * Covers the two steps before any posting, without a company file: cutting bytes into lines of
 * code page 932, and splitting a line into the fields of a 仕訳読込DataType. df読込行 takes all bytes at
 * once, C読込行分割 takes them in pieces and hands each line to a callback, and both must give the same
 * lines. A line that cannot be decoded is still returned, marked as not ok, so the lines after it
 * keep their place.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "ImportFixture.h"
#include "client/import/M仕訳行分解.h"
#include "client/import/M読込ファイル.h"

namespace {

struct SplitCase {
    const char* name;
    仕訳データ種類 kind;
    int count;
    bool accounts;  // at least one main account code
    bool ok;
};

// Layout 1 has 20 fields and layout 2 has 22; two more carry the periodic journal, and a count in
// between is refused. Field 4 is the debit main account in both layouts, and one account is
// enough: the credit side stays empty here.
TEST(ImportSplit, FieldCountsAndAccounts) {
    const SplitCase cases[] = {
        {"20 fields", 仕訳データ種類::仕訳データ, 20, true, true},
        {"22 fields (periodic)", 仕訳データ種類::仕訳データ, 22, true, true},
        {"21 fields refused", 仕訳データ種類::仕訳データ, 21, true, false},
        {"layout 2, 22 fields", 仕訳データ種類::仕訳データ2, 22, true, true},
        {"layout 2, 24 fields", 仕訳データ種類::仕訳データ2, 24, true, true},
        {"layout 2, 20 fields refused", 仕訳データ種類::仕訳データ2, 20, true, false},
        {"both accounts empty", 仕訳データ種類::仕訳データ, 20, false, false},
    };
    for (const auto& c : cases) {
        QStringList f(c.count);
        f[0] = QStringLiteral("*");
        if (c.accounts) f[4] = QStringLiteral("100");
        仕訳読込DataType r;
        EXPECT_EQ(sf仕訳行分解(f.join(u','), c.kind, r), c.ok) << c.name;
    }
}

// A code of 0 counts as no account, just like an empty field.
TEST(ImportSplit, BothAccountsZeroIsRefused) {
    仕訳読込DataType r;
    EXPECT_FALSE(sf仕訳行分解(journalLine({{f1::借方主科目, "0"}, {f1::貸方主科目, ""}}),
                              仕訳データ種類::仕訳データ, r));
}

// Layout 2 has a rate after each side's tax category, which moves what follows: the credit account
// from field 12 to 13, the description from 19 to 21.
TEST(ImportSplit, Layout2PlacesRatesAndPeriodicFields) {
    QStringList f(24);
    f[0] = "*";
    f[4] = "100";
    f[9] = "10";
    f[10] = "8";
    f[11] = "2";
    f[13] = "200";
    f[19] = "0.1";
    f[20] = "4";
    f[21] = "摘要";
    f[22] = "12";
    f[23] = "4";
    仕訳読込DataType r;
    ASSERT_TRUE(sf仕訳行分解(f.join(u','), 仕訳データ種類::仕訳データ2, r));
    EXPECT_EQ(r.借方.税区分, "10");
    EXPECT_EQ(r.借方.税率, "8");
    EXPECT_EQ(r.借方.事業区分, "2");
    EXPECT_EQ(r.貸方.主科目, "200");
    EXPECT_EQ(r.貸方.税率, "0.1");
    EXPECT_EQ(r.貸方.事業区分, "4");
    EXPECT_EQ(r.摘要, "摘要");
    EXPECT_EQ(r.定時仕訳ID, QString("12"));
    EXPECT_EQ(r.定時仕訳月, QString("4"));
    // The same record is used again on purpose: the periodic journal and rates left by the first
    // line must be gone after a line that has neither.
    ASSERT_TRUE(sf仕訳行分解(journalLine({}), 仕訳データ種類::仕訳データ, r));
    EXPECT_FALSE(r.定時仕訳ID.has_value());
    EXPECT_TRUE(r.借方.税率.isEmpty());
}

// An ending closes a line and does not open another, so "a\r\nb\r\n" is two lines, and a last line
// needs no ending. Bytes 81 60 become U+FF5E, as Windows maps them, not U+301C.
TEST(ImportLines, EndingsAndBytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"LF", "a\nb", {"a", "b"}},
        {"empty line kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"wave dash", QByteArray("\x81\x60"), {QString(QChar(0xFF5E))}},
        {"circled one", QByteArray("\x87\x40"), {QString(QChar(0x2460))}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        const auto lines = df読込行(c.bytes);
        QStringList texts;
        for (const auto& line : lines) {
            EXPECT_TRUE(line.ok) << c.name;
            texts << line.text;
        }
        EXPECT_EQ(texts, c.lines) << c.name;
    }
}

// Each line is read strictly as code page 932: refused only for bytes that are no character of it,
// never guessed to be another encoding.
TEST(ImportLines, StrictlyCodePage932) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* text;  // nullptr: the line is refused
    } cases[] = {
        {"half-width kana ﾅｶ", "\xC5\xB6", "ﾅｶ"},
        {"half-width kana ﾄｳ", "\xC4\xB3", "ﾄｳ"},
        {"half-width kana ﾆｼ", "\xC6\xBC", "ﾆｼ"},
        {"half-width kana ﾃｽﾄ", "\xC3\xBD\xC4", "ﾃｽﾄ"},
        {"a description field", "*,2,,\xC5\xB6 \xC4\xB3,\x93\x8C\x8B\x9E", "*,2,,ﾅｶ ﾄｳ,東京"},
        {"NEC special characters", "\x87\x40\x87\x54\x87\x8A", "①Ⅰ㈱"},
        {"NEC-selected IBM extension", "\xED\x40", "纊"},
        {"IBM extension", "\xFA\x40\xFB\xFC", "ⅰ髙"},
        {"UTF-8 that is no code page 932", QByteArray("テスト"), nullptr},
        {"UTF-8 that is code page 932 too", QByteArray("東京"), "譚ｱ莠ｬ"},
        {"a lead byte at the end of the line", "ABC\x93", nullptr},
        {"a lead byte before a blank", "\x81\x20", nullptr},
    };
    for (const Case& c : cases) {
        // With the ending added, the lead byte of "ABC\x93" stands right before the CR. It must
        // not swallow it: there is still one line, refused and with empty text.
        const auto lines = df読込行(c.bytes + "\r\n");
        ASSERT_EQ(lines.size(), 1) << c.name;
        EXPECT_EQ(lines[0].ok, c.text != nullptr) << c.name;
        EXPECT_EQ(lines[0].text, c.text ? QString::fromUtf8(c.text) : QString()) << c.name;
    }
}

// Bytes put a few at a time (a CR LF split between two pieces among them) give the lines the bytes
// give at once.
TEST(ImportLines, PiecesOfAnySizeGiveTheSameLines) {
    // Seven lines with all three endings mixed, two of them empty, and the last without an ending.
    const QByteArray bytes("\xEF\xBB\xBF*,1\r\n*,2\r\r\n\x81\x60\n\n*,3\r*,4");
    const QList<読込行> whole = df読込行(bytes);
    ASSERT_EQ(whole.size(), 7);
    // Size 1 parts every CR from its LF; sizes 3 and 5 part 81 from 60, so a character may be
    // split between pieces too.
    for (const qsizetype piece : {1, 2, 3, 5}) {
        QList<読込行> lines;
        C読込行分割 split([&lines](const 読込行& line) { lines.append(line); });
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            split.put(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        // "*,4" has no ending, so only this call tells that the line is complete.
        split.finish();
        ASSERT_EQ(lines.size(), whole.size()) << piece;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].ok, whole[i].ok) << piece << ' ' << i;
            EXPECT_EQ(lines[i].text, whole[i].text) << piece << ' ' << i;
        }
    }
    EXPECT_FALSE(whole[0].ok) << "the byte-order mark";
    EXPECT_EQ(whole[1].text, QStringLiteral("*,2"));
    EXPECT_EQ(whole[2].text, QString()) << "CR, then CR LF: one empty line between";
    EXPECT_EQ(whole[3].text, QString(QChar(0xFF5E)));
    EXPECT_EQ(whole[6].text, QStringLiteral("*,4"));
}

// The mark is not skipped: its bytes count as part of the first line, and the second is read as
// usual.
TEST(ImportLines, AUtf8ByteOrderMarkRefusesTheFirstLine) {
    const auto lines = df読込行(QByteArray("\xEF\xBB\xBF*,2\r\n*,3\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].ok);
    EXPECT_TRUE(lines[1].ok);
    EXPECT_EQ(lines[1].text, QStringLiteral("*,3"));
}

}  // namespace
