/*
 * Checks the builder, writer and reader of a bank transfer file made of 120-byte records in code
 * page 932. The helpers give a valid requester and payee, and write the expected records out by
 * hand, so the builder's output is compared with bytes it had no part in. Each refusal test spoils
 * one value of that valid input and expects a problem text and no bytes. The writing tests pass
 * built bytes to a temporary folder and look at what is left there, and the last table gives the
 * reader hand-made files with one thing wrong in each.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "client/payables/data/ZenginFile.h"
#include "runtime/vb/Cp932.h"

namespace {

using namespace zengin;

// Field widths count bytes in code page 932, where a half-width kana takes one byte. A plain
// literal would bring its source encoding along and shift every later position.
QByteArray sj(const QString& text) { return vb::encodeCp932(text).bytes; }
QByteArray blanks(int width) { return QByteArray(width, ' '); }

// The paying account: bank 0005 ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ (13 bytes), branch 193 ｺﾏｻﾞﾜﾀﾞｲｶﾞｸｴｷﾏｴ (exactly 15:
// every ﾞ is a byte of its own), a holder name of exactly 40 bytes, requester code 123.
const QString kHolder = QStringLiteral("ｶ)ｵﾙﾊﾞﾝﾀ ｼﾖｳｼﾞ ﾄｳｷﾖｳ ｼﾃﾝ ﾌﾘｺﾐ ｸﾞﾁ 012345");

Requester requester() {
    // All eight values are strings, so their order alone tells them apart: code, holder, bank
    // number and name, branch number and name, deposit kind, account.
    return {QStringLiteral("123"), kHolder,
            QStringLiteral("5"),   QStringLiteral("ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ"),
            QStringLiteral("193"), QStringLiteral("ｺﾏｻﾞﾜﾀﾞｲｶﾞｸｴｷﾏｴ"),
            QStringLiteral("1"),   QStringLiteral("1234567")};
}

// The numbers are shorter than their fields, so the builder has to fill them with zeros: 9 becomes
// 0009, 12 becomes 012 and 76543 becomes 0076543. The line number also goes into the name, which
// lets a problem text be traced to its line.
PayeeLine payee(int line, vb::Currency amount, const QString& kana = QStringLiteral("ﾃｽﾄ ｼﾖｳｶｲ")) {
    PayeeLine p;
    p.line = line;
    p.取引先名 = QStringLiteral("取引先%1").arg(line);
    p.差引金額 = amount;
    p.銀行NO = QStringLiteral("9");
    p.支店NO = QStringLiteral("12");
    p.預金区分 = QStringLiteral("2");
    p.口座番号 = QStringLiteral("76543");
    p.取引先名ｶﾅ = kana;
    return p;
}

// A month and a day of one digit each, so the header needs both zeros: 0303.
const QDate kMarch3(2025, 3, 3);

// Positions 1-120 of the header written field by field.
QByteArray goldenHeader(const QByteArray& code = "0000000123") {
    // The first three literals join at compile time into 1210, so the first + already has a
    // QByteArray on its right. Two literals can't be added to each other.
    QByteArray r =
        "1"                                           // 1     data type
        "21"                                          // 2-3   総合振込
        "0"                                           // 4     code class
        + code                                        // 5-14  requester code, zeros on the left
        + sj(kHolder)                                 // 15-54 holder name, 40 bytes, no blank needed
        + "0303"                                      // 55-58 3 March
        + "0005"                                      // 59-62 bank 5
        + sj(QStringLiteral("ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ")) + "  "  // 63-77 13 bytes and 2 blanks
        + "193"                                       // 78-80 branch
        + sj(QStringLiteral("ｺﾏｻﾞﾜﾀﾞｲｶﾞｸｴｷﾏｴ"))       // 81-95 exactly 15 bytes
        + "1"                                         // 96    普通預金
        + "1234567"                                   // 97-103 account
        + blanks(17);                                 // 104-120
    // Guards the expected record itself: a slip in one width would otherwise look like a fault of
    // the builder. It is EXPECT because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(r.size(), 120);
    return r;
}

// Both arguments must come at full width, 30 and 10 bytes, since nothing is filled up here; the
// size check below reports any other length.
QByteArray goldenData(const QByteArray& kana30, const QByteArray& amount10) {
    QByteArray r = "2" + QByteArray("0009") + blanks(15)  // 1, 2-5 bank, 6-20 bank name blank
                   + "012" + blanks(15)                   // 21-23 branch, 24-38 branch name blank
                   + "0000"                               // 39-42 clearing house
                   + "2"                                  // 43 当座預金
                   + "0076543"                            // 44-50 account
                   + kana30                               // 51-80 name, 30 bytes
                   + amount10                             // 81-90 amount
                   + "0" + blanks(20) + "7" + blanks(8);  // 91, 92-111, 112, 113-120
    EXPECT_EQ(r.size(), 120);
    return r;
}

QByteArray endRecord() { return "9" + blanks(119); }

// The last record gets its CR LF too, and a single 0x1A closes the file. Five records therefore
// make 5 * 122 + 1 = 611 bytes.
QByteArray file(const QList<QByteArray>& records) {
    QByteArray out;
    for (const QByteArray& r : records) out += r + "\r\n";
    return out + '\x1A';
}

TEST(ZenginFile, TwoPayeesGiveTheRecordsByteForByteAndReadBack) {
    // A name of 32 characters is cut to its first 30; a short one is filled with blanks.
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ｱｲｳｴｵ");
    // The first name has blanks at both ends and one inside. The outer ones are dropped before
    // filling and the inner one stays: 9 bytes of name and 21 blanks.
    std::vector<PayeeLine> lines{payee(1, 1500, QStringLiteral("  ﾃｽﾄ ｼﾖｳｶｲ  ")),
                                 payee(2, 2'000'000, longName)};
    const Built built = buildTransferFile(requester(), kMarch3, lines);
    // A condition on the test data: goldenHeader adds no blanks after the holder name, so it has
    // to fill its 40 bytes exactly.
    ASSERT_EQ(vb::LenB(kHolder), 40);
    ASSERT_TRUE(built.ok()) << built.problems.join(u'\n').toStdString();

    // Count in 6 digits, total in 12: 1500 + 2,000,000 = 2,001,500. With the leading 8 and 101
    // blanks that is 120 bytes.
    const QByteArray trailer = "8" + QByteArray("000002") + "000002001500" + blanks(101);
    const QByteArray expected =
        file({goldenHeader(), goldenData(sj(QStringLiteral("ﾃｽﾄ ｼﾖｳｶｲ")) + blanks(21), "0000001500"),
              goldenData(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ ") + sj(QStringLiteral("ｱｲｳ")), "0002000000"),
              trailer, endRecord()});
    EXPECT_EQ(built.bytes, expected);
    EXPECT_EQ(built.count, 2);
    EXPECT_EQ(built.total, vb::Currency(2'001'500));

    const ReadBack read = readTransferFile(built.bytes);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // ASSERT, because the lines below index into the list: header, two payees, trailer, end
    // record.
    ASSERT_EQ(read.records.size(), 5);
    // fieldAt counts positions from 1, as the record layout does, and keeps the blanks that fill
    // the field.
    EXPECT_EQ(fieldAt(read.records[0], 63, 15), QStringLiteral("ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ  "));
    EXPECT_EQ(fieldAt(read.records[0], 55, 4), QStringLiteral("0303"));
    EXPECT_EQ(fieldAt(read.records[2], 51, 30), longName.left(30));
    EXPECT_EQ(fieldAt(read.records[2], 81, 10), QStringLiteral("0002000000"));
    EXPECT_EQ(built.bytes.back(), '\x1A');
}

TEST(ZenginFile, NoNetAmountAboveZeroGivesAnEmptyTrailer) {
    // Two ways of having nothing to pay: an amount of zero and no amount at all. Both lines are
    // left out without a problem being reported, whereas a negative amount is refused in the table
    // below.
    PayeeLine unpaid = payee(2, 0);
    unpaid.差引金額.reset();
    const Built built = buildTransferFile(requester(), kMarch3, {payee(1, 0), unpaid});
    ASSERT_TRUE(built.ok());
    // The 18 zeros are the count (6) and the total (12) together.
    EXPECT_EQ(built.bytes, file({goldenHeader(), "8" + QByteArray(18, '0') + blanks(101), endRecord()}));
    EXPECT_TRUE(readTransferFile(built.bytes).ok());
}

TEST(ZenginFile, EmptyRequesterCodeGivesTenZeros) {
    Requester r = requester();
    r.銀行採番コード.clear();
    // An empty requester code is accepted and filled up, unlike an empty account number, which is
    // refused. With no lines at all the header is still written, and left(120) takes it without
    // its CR LF.
    const Built built = buildTransferFile(r, kMarch3, {});
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built.bytes.left(120), goldenHeader("0000000000"));
}

struct Refusal {
    const char* name;
    // Gets the valid requester and the second payee, and changes just the value under test.
    std::function<void(Requester&, PayeeLine&)> spoil;
    const char* message;  // the problem text, after its prefix
};

class ZenginRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ZenginRefusal, NamesLineSupplierAndFieldAndBuildsNothing) {
    Requester r = requester();
    PayeeLine bad = payee(2, 800);
    GetParam().spoil(r, bad);
    const Built built = buildTransferFile(r, kMarch3, {payee(1, 500), bad});
    ASSERT_EQ(built.problems.size(), 1) << built.problems.join(u'\n').toStdString();
    EXPECT_EQ(built.problems[0], QString::fromUtf8(GetParam().message));
    EXPECT_TRUE(built.bytes.isEmpty());
}

// Limits are hit just past their edge: the holder has 40 + 1 bytes, the bank name 13 + 3 = 16, and
// 10,000,000,000 is the smallest amount of 11 digits. A raw Currency counts ten-thousandths, so
// 8,000,001 is 800.0001. Of several unusable characters the first is named, as テ of テスト. Payee
// problems start with line and supplier, requester problems with 支払方法. The last argument turns
// each name into part of the test name, so names must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, ZenginRefusal,
    ::testing::Values(
        Refusal{"EightDigitAccount", [](Requester&, PayeeLine& p) { p.口座番号 = "12345678"; },
                "2行目 取引先2: 口座番号は7桁以内の数字で登録してください(12345678)"},
        Refusal{"FiveDigitBank", [](Requester&, PayeeLine& p) { p.銀行NO = "12345"; },
                "2行目 取引先2: 銀行NOは4桁以内の数字で登録してください(12345)"},
        Refusal{"LetterBank", [](Requester&, PayeeLine& p) { p.銀行NO = "ab"; },
                "2行目 取引先2: 銀行NOは4桁以内の数字で登録してください(ab)"},
        Refusal{"FourDigitBranch", [](Requester&, PayeeLine& p) { p.支店NO = "1234"; },
                "2行目 取引先2: 支店NOは3桁以内の数字で登録してください(1234)"},
        Refusal{"DepositKind3", [](Requester&, PayeeLine& p) { p.預金区分 = "3"; },
                "2行目 取引先2: 預金区分は1(普通)か2(当座)で登録してください(3)"},
        Refusal{"EmptyAccount", [](Requester&, PayeeLine& p) { p.口座番号.clear(); },
                "2行目 取引先2: 口座番号は7桁以内の数字で登録してください()"},
        Refusal{"NotInRegister", [](Requester&, PayeeLine& p) { p.registered = false; },
                "2行目 取引先2: 取引先が名簿にありません(取引先ID)"},
        Refusal{"FullWidth", [](Requester&, PayeeLine& p) { p.取引先名ｶﾅ = "テスト"; },
                "2行目 取引先2: 取引先名ｶﾅに振込データで使えない文字「テ」があります"},
        Refusal{"LowerCase", [](Requester&, PayeeLine& p) { p.取引先名ｶﾅ = "ABc"; },
                "2行目 取引先2: 取引先名ｶﾅに振込データで使えない文字「c」があります"},
        Refusal{"SmallKana", [](Requester&, PayeeLine& p) { p.取引先名ｶﾅ = "ｷﾔｯﾄ"; },
                "2行目 取引先2: 取引先名ｶﾅに振込データで使えない文字「ｯ」があります"},
        Refusal{"NotInCp932", [](Requester&, PayeeLine& p) { p.取引先名ｶﾅ = "ﾃｽﾄ😀"; },
                "2行目 取引先2: 取引先名ｶﾅに振込データで使えない文字「😀」があります"},
        Refusal{"Decimals", [](Requester&, PayeeLine& p) { p.差引金額 = vb::Currency::fromRaw(8'000'001); },
                "2行目 取引先2: 差引金額に小数があります(800.0001)"},
        Refusal{"ElevenDigits",
                [](Requester&, PayeeLine& p) { p.差引金額 = vb::Currency::fromWhole(10'000'000'000); },
                "2行目 取引先2: 差引金額が10桁を超えています(10000000000)"},
        Refusal{"Negative", [](Requester&, PayeeLine& p) { p.差引金額 = vb::Currency(-1); },
                "2行目 取引先2: 差引金額がマイナスです(-1)"},
        Refusal{"HolderOf41Bytes", [](Requester& r, PayeeLine&) { r.口座名義 = kHolder + "X"; },
                "支払方法: 口座名義が40バイトを超えています(41バイト)"},
        Refusal{"BankNameOf16Bytes", [](Requester& r, PayeeLine&) { r.銀行名カナ = "ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ ﾃﾞ"; },
                "支払方法: 銀行名カナが15バイトを超えています(16バイト)"},
        Refusal{"RequesterCodeOf11Digits", [](Requester& r, PayeeLine&) { r.銀行採番コード = "12345678901"; },
                "支払方法: 銀行採番コードは10桁以内の数字で登録してください(12345678901)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZenginFile, EveryBadLineIsListed) {
    // The bad lines stand on both sides of a good one, so the check has to go on after its first
    // find.
    PayeeLine a = payee(1, 100), b = payee(3, 100);
    a.銀行NO = "12345";
    b.registered = false;
    const Built built = buildTransferFile(requester(), kMarch3, {a, payee(2, 100), b});
    EXPECT_EQ(built.problems.size(), 2);
}

TEST(ZenginFile, ALineWithSeveralBadFieldsListsThemFromLeftToRight) {
    // The account is spoiled before the bank here, yet the bank is expected first: the order is
    // that of the fields in the record, 2-5, 44-50, 51-80.
    PayeeLine bad = payee(1, 100, QStringLiteral("ﾃｽﾄc"));
    bad.口座番号 = "12345678";
    bad.銀行NO = "ab";
    const Built built = buildTransferFile(requester(), kMarch3, {bad});
    EXPECT_EQ(built.problems,
              QStringList({u"1行目 取引先1: 銀行NOは4桁以内の数字で登録してください(ab)"_qs,
                           u"1行目 取引先1: 口座番号は7桁以内の数字で登録してください(12345678)"_qs,
                           u"1行目 取引先1: 取引先名ｶﾅに振込データで使えない文字「c」があります"_qs}));
}

// Each test gets a folder of its own, which QTemporaryDir removes with the fixture.
class ZenginWrite : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString target() const { return QDir(dir.path()).filePath(transferFileName()); }
    // A file that can't be opened reads as empty, so compare only with bytes that are not empty.
    QByteArray targetBytes() const {
        QFile f(target());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files); }
};

TEST_F(ZenginWrite, SecondRunReplacesTheFileAndLeavesNothingElse) {
    // The amounts differ so that the bytes do; with equal files a write that did nothing would
    // pass.
    const QByteArray first = buildTransferFile(requester(), kMarch3, {payee(1, 100)}).bytes;
    const QByteArray second = buildTransferFile(requester(), kMarch3, {payee(1, 200)}).bytes;
    // An empty string means success; otherwise the returned text says what failed.
    ASSERT_EQ(writeTransferFile(dir.path(), first), QString());
    ASSERT_EQ(writeTransferFile(dir.path(), second), QString());
    EXPECT_EQ(targetBytes(), second);
    EXPECT_EQ(entries(), QStringList{transferFileName()});
}

TEST_F(ZenginWrite, BytesThatDoNotReadBackLeaveTheEarlierFileAndNoTemporaryFile) {
    const QByteArray first = buildTransferFile(requester(), kMarch3, {payee(1, 100)}).bytes;
    ASSERT_EQ(writeTransferFile(dir.path(), first), QString());
    // A file cut after its header, as a write failing midway leaves it.
    const QByteArray cut = first.left(122);
    // 122 bytes are the header with its CR LF: a whole record, but no trailer, end record or 0x1A
    // follows.
    EXPECT_NE(writeTransferFile(dir.path(), cut), QString());
    EXPECT_EQ(targetBytes(), first);
    EXPECT_EQ(entries(), QStringList{transferFileName()});
}

TEST_F(ZenginWrite, MissingFolderIsReported) {
    // Neither a folder that doesn't exist nor an empty path may count as success. The wording of
    // the message is left open.
    EXPECT_NE(writeTransferFile(QDir(dir.path()).filePath("none"), "x"), QString());
    EXPECT_NE(writeTransferFile(QString(), "x"), QString());
}

struct BadFile {
    const char* name;
    QByteArray bytes;
};

class ZenginReadBad : public ::testing::TestWithParam<BadFile> {};

TEST_P(ZenginReadBad, IsRefused) { EXPECT_FALSE(readTransferFile(GetParam().bytes).ok()); }

// The count must be given in 6 digits and the total in 12, or the record is not 120 bytes long and
// is wrong in more than the case intends.
QByteArray trailerOf(const char* count, const char* total) {
    return "8" + QByteArray(count) + QByteArray(total) + blanks(101);
}

// Each file keeps everything right but one thing. LfOnly puts two bytes in place of CR LF, so the
// records stay at their offsets. WrongTotal has the right count, but 100 in the data against 200
// in the trailer. DoubleByte is 118 bytes and a two-byte character, again 120.
INSTANTIATE_TEST_SUITE_P(
    Table, ZenginReadBad,
    ::testing::Values(
        BadFile{"NoEndOfFile",
                file({goldenHeader(), trailerOf("000000", "000000000000"), endRecord()}).chopped(1)},
        BadFile{
            "LfOnly",
            file({goldenHeader(), trailerOf("000000", "000000000000"), endRecord()}).replace("\r\n", "\n ")},
        BadFile{"NoTrailer", file({goldenHeader(), endRecord()})},
        BadFile{"WrongCount", file({goldenHeader(), trailerOf("000001", "000000000000"), endRecord()})},
        BadFile{"WrongTotal", file({goldenHeader(), goldenData(blanks(30), "0000000100"),
                                    trailerOf("000001", "000000000200"), endRecord()})},
        BadFile{"DoubleByte", file({goldenHeader().left(118) + sj(QStringLiteral("漢")),
                                    trailerOf("000000", "000000000000"), endRecord()})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
