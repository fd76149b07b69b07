/*
 * Journal files go through the check and then the import here, and the rows that reach the company
 * file are read back by SQL. SetUp puts the masters in the file and loads the lists from it;
 * write() makes the text file; import() hands the stamp from the check to the import. Tests that
 * need something to happen between those two steps, or an import without a check, call the two
 * functions themselves. Where an import is refused, the tests compare the start of its message and
 * count the slips, which must still be zero.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "ImportFixture.h"
#include "client/import/M仕訳データ検証.h"
#include "client/import/M仕訳データ読込.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "tests/support/CompanyFile.h"

namespace {

// A company file with the fixture's masters in place of the template's.
class ImportPost : public ::testing::Test {
protected:
    // The order matters: the lists are read from the company file, so the masters must be in it
    // first. Account 300 and tax category 20 of importLists() are not among them. The false means
    // without departments, as 部門設定 0 does in the company settings.
    void SetUp() override {
        setImportCompany();
        putImportMasters(company);
        ASSERT_EQ(sf読込リスト作成(company.path(), QString(), false, lists), QString());
        env.ask = [](const QString&) { return true; };
    }

    // Each call writes to the same path and truncates it, so a second call changes the file an
    // earlier check has seen. The text is encoded as code page 932, and every line, the last too,
    // ends in CR LF.
    QString write(const QStringList& lines) {
        const QString path = company.folder() + QStringLiteral("/journal.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines) file.write(vb::encodeCp932(line).bytes + "\r\n");
        return path;
    }

    // The result of the check is not asserted: the import runs whatever the check found, and its
    // own result is what the tests look at. The 7 is the user's ID, found again in 入力者ID.
    仕訳読込結果 import(const QString& path) {
        const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
        return sf仕訳データ読込(path, checked.stamp, lists, env, company.path(), QString(), 7);
    }

    int64_t count(const char* table) {
        return vb::CLng(company.scalar(QStringLiteral("SELECT Count(*) FROM ") + QString::fromUtf8(table)));
    }

    CompanyFile company;
    C読込リスト lists;
    // Tests may change this freely, as GoogleTest builds a new fixture for each of them.
    仕訳読込環境 env;
};

// Three lines make two slips: the empty 区切り keeps the second line in the first slip, and the "*"
// of the third starts a new one. Header data comes from a slip's first line, while type, accounts
// and amounts are kept per line.
TEST_F(ImportPost, WritesSlipsWithTheFirstLinesDate) {
    QStringList periodic(22);
    // section() keeps fields 0 to 19 of the 22, and the periodic journal 12 and its month 4 are
    // put in place of the two empty ones. They are stored together as "12-4".
    const QString first = journalLine({{f1::借方入力金額, "1080"},
                                       {f1::借方税処理, "3"},
                                       {f1::借方税区分, "10"},
                                       {f1::借方事業区分, "4"},
                                       {f1::貸方入力金額, "1080"},
                                       {f1::摘要, "売上～①"}},
                                      22)
                              .section(u',', 0, 19) +
                          QStringLiteral(",12,4");
    const auto result = import(write({first,
                                      journalLine({{f1::区切り, ""},
                                                   {f1::日付, "2024/07/01"},
                                                   {f1::仕訳タイプ, "3"},
                                                   {f1::借方主科目, "400"},
                                                   {f1::借方副科目, "1"},
                                                   {f1::借方入力金額, "5"},
                                                   {f1::貸方入力金額, "5"}}),
                                      journalLine({{f1::日付, "2024/12/01"}})}));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // Slips are counted, not lines: three lines, two slips.
    EXPECT_EQ(result.message, QStringLiteral("2枚の伝票を読込ました"));
    EXPECT_EQ(count("T_仕訳伝票"), 2);
    EXPECT_EQ(count("T_仕訳伝票明細"), 3);
    EXPECT_EQ(vb::CStr(company.scalar(
                  QStringLiteral("SELECT 定時仕訳IDTuki FROM T_仕訳伝票 WHERE 仕訳タイプ = 2"))),
              QStringLiteral("12-4"));
    EXPECT_EQ(
        vb::CLng(company.scalar(QStringLiteral("SELECT 入力者ID FROM T_仕訳伝票 WHERE 仕訳タイプ = 2"))), 7);
    // Reads one column of a detail line by its place in the slip, counted from 1. 仕訳タイプ exists in
    // both joined tables, so a caller has to name the table with it.
    const auto line = [&](const QString& column, int order) {
        return company.scalar(
            QStringLiteral("SELECT ") + column +
            QStringLiteral(" FROM T_仕訳伝票明細 INNER JOIN T_仕訳伝票 ON T_仕訳伝票明細.ID = "
                           "T_仕訳伝票.ID WHERE T_仕訳伝票.仕訳タイプ = 2 AND T_仕訳伝票明細.順番 = ") +
            QString::number(order));
    };
    // The second line carries 2024/07/01, yet its month is that of the first line's 2024/05/10.
    EXPECT_EQ(vb::CLng(line(QStringLiteral("T_仕訳伝票明細.月度"), 2)), 202405)
        << "the slip's month on every line";
    // The type, unlike the month, is the line's own: 3 here, beside 2 in the slip's header.
    EXPECT_EQ(vb::CLng(line(QStringLiteral("T_仕訳伝票明細.仕訳タイプ"), 2)), 3);
    EXPECT_EQ(vb::CDbl(line(QStringLiteral("借方税率"), 1)), 8.0);
    // The 1080 entered includes the tax at 8 %: 1080 × 8 / 108 = 80, which leaves 1000 without
    // tax.
    EXPECT_EQ(vb::CDbl(line(QStringLiteral("借方税金額"), 1)), 80.0);
    EXPECT_EQ(vb::CDbl(line(QStringLiteral("借方税抜金額"), 1)), 1000.0);
    // The file's 4 is stored as 5.
    EXPECT_EQ(vb::CLng(line(QStringLiteral("借方事業区分"), 1)), 5);
    EXPECT_EQ(vb::CLng(line(QStringLiteral("借方主科目ID"), 1)), 11);
    EXPECT_EQ(vb::CLng(line(QStringLiteral("借方副科目ID"), 2)), 41);
    // Both special characters must survive the way through code page 932 (bytes 81 60 and 87 40)
    // and back.
    EXPECT_EQ(vb::CStr(line(QStringLiteral("摘要"), 1)), QStringLiteral("売上～①"));
    EXPECT_EQ(vb::CStr(line(QStringLiteral("関連取引データコード"), 1)), QStringLiteral("仕訳読込"));
    EXPECT_EQ(vb::CLng(line(QStringLiteral("仕訳区切"), 2)), 1);
}

// Half-width kana are single bytes in code page 932, and a pair such as ﾅｶ (C5 B6) is also a
// well-formed UTF-8 sequence, so a reader that guessed the encoding could take it for another
// character.
TEST_F(ImportPost, HalfWidthKanaDescriptionsPassTheCheckAndAreStored) {
    const auto result = import(write({journalLine({{f1::摘要, "ﾅｶ ﾄｳ ﾆｼ ﾃｽﾄ"}})}));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(vb::CStr(company.scalar(QStringLiteral("SELECT 摘要 FROM T_仕訳伝票明細"))),
              QStringLiteral("ﾅｶ ﾄｳ ﾆｼ ﾃｽﾄ"));
}

// The fourth line has an empty 区切り and so belongs to the third slip; its account 999 is not in the
// lists. Two complete slips come before it, and they must not stay in the file either.
TEST_F(ImportPost, AStopInSlipThreeWritesNothing) {
    const QString path = write({journalLine({}), journalLine({}), journalLine({}),
                                journalLine({{f1::区切り, ""}, {f1::借方主科目, "999"}})});
    const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
    const auto result = sf仕訳データ読込(path, checked.stamp, lists, env, company.path(), QString(), 7);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("借方 4行目の主科目データが不正です。")))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("伝票は1枚も読込まれていません")))
        << result.message.toStdString();
    EXPECT_EQ(count("T_仕訳伝票"), 0);
    EXPECT_EQ(count("T_仕訳伝票明細"), 0);
}

TEST_F(ImportPost, AChangedFileOrAnUnbalancedSlipIsRefused) {
    const QString path = write({journalLine({})});
    const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
    ASSERT_TRUE(checked.clean());
    // The stamp was taken from the file with one line, so it no longer fits this one with two.
    write({journalLine({}), journalLine({})});
    auto result = sf仕訳データ読込(path, checked.stamp, lists, env, company.path(), QString(), 7);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("ファイルが検証の後に変更されています。")));
    // A fresh stamp gets past the comparison without a check, so the import itself has to find
    // that debit 1000 and credit 999 differ. The message counts slips from 1.
    write({journalLine({{f1::貸方入力金額, "999"}})});
    result = sf仕訳データ読込(path, df読込ファイル印(path), lists, env, company.path(), QString(), 7);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("1番目の伝票の金額が不正です。")))
        << result.message.toStdString();
    EXPECT_EQ(count("T_仕訳伝票"), 0);
}

// The lines are read while the slips are written: a file changed after its check and while it is
// read is refused as a whole, nothing written.
TEST_F(ImportPost, AFileChangedWhileItIsReadIsRefused) {
    const QString path = write({journalLine({}), journalLine({})});
    const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
    ASSERT_TRUE(checked.clean());
    仕訳読込環境 changing = env;
    changing.progress = [&](int32_t lineNo, const QString&) {
        if (lineNo != 1) return;
        write({journalLine({}), journalLine({}), journalLine({})});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Moving the time a minute ahead makes the change visible even where file times are too
        // coarse to tell two quick writes apart. ReadWrite opens the file without emptying it.
        file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    };
    const auto result = sf仕訳データ読込(path, checked.stamp, lists, changing, company.path(), QString(), 7);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("ファイルが検証の後に変更されています。")))
        << result.message.toStdString();
    EXPECT_EQ(count("T_仕訳伝票"), 0);
}

// A line the import could not post is refused by the check already, by its number and with the
// field named; the import refuses it the same way and writes nothing.
TEST_F(ImportPost, ALineTheTableCannotHoldIsRefusedByTheCheckByItsNumber) {
    // The limit counts characters, not bytes: 255 of these take 510 bytes in code page 932 and
    // still fit, while one more is refused.
    const QString longest(255, QChar(u'あ'));
    // A balanced layout-2 line whose debit rate, field 10, is 1e39: it reads as a number but lies
    // beyond the range of a single, about 3.4e38.
    QStringList layout2(22);
    for (const auto& [at, value] : {std::pair{0, "*"},
                                    {1, "2"},
                                    {2, "2024/05/10"},
                                    {4, "100"},
                                    {6, "1000"},
                                    {10, "1e39"},
                                    {13, "200"},
                                    {15, "1000"}})
        layout2[at] = QString::fromLatin1(value);
    const struct {
        const char* what;
        QString line;
        仕訳データ種類 kind;
        QString message;
    } cases[] = {
        {"a description of 256", journalLine({{f1::摘要, longest + u'い'}}), 仕訳データ種類::仕訳データ,
         QStringLiteral("3行目の摘要が長すぎます。255文字までです。")},
        {"SOH", journalLine({{f1::摘要, QStringLiteral("売上\x01")}}), 仕訳データ種類::仕訳データ,
         QStringLiteral("3行目に制御文字が含まれています。")},
        {"BEL", journalLine({{f1::摘要, QStringLiteral("\x07")}}), 仕訳データ種類::仕訳データ,
         QStringLiteral("3行目に制御文字が含まれています。")},
        {"TAB", journalLine({{f1::摘要, QStringLiteral("売\t上")}}), 仕訳データ種類::仕訳データ,
         QStringLiteral("3行目に制御文字が含まれています。")},
        {"ESC", journalLine({{f1::摘要, QStringLiteral("\x1b[0m")}}), 仕訳データ種類::仕訳データ,
         QStringLiteral("3行目に制御文字が含まれています。")},
        {"NUL", journalLine({{f1::摘要, QString(QChar(0)) + u'売'}}), 仕訳データ種類::仕訳データ,
         QStringLiteral("3行目に制御文字が含まれています。")},
        {"DEL in a skipped line", journalLine({{f1::区切り, "**"}, {f1::摘要, QStringLiteral("\x7f")}}),
         仕訳データ種類::仕訳データ, QStringLiteral("3行目に制御文字が含まれています。")},
        {"a rate no number field keeps", layout2.join(u','), 仕訳データ種類::仕訳データ2,
         QStringLiteral("借方 3行目の税率データが不正です。")},
    };
    for (const auto& c : cases) {
        env.kind = c.kind;
        QStringList lines;
        // The good lines are in the same layout as the bad one; for layout 2 they are that very
        // line with the rate 8 instead of 1e39.
        for (int i = 0; i < 2; ++i)
            lines << (c.kind == 仕訳データ種類::仕訳データ
                          ? journalLine({{f1::摘要, longest}})
                          : QString(layout2.join(u',')).replace(u"1e39"_qs, u"8"_qs));
        lines << c.line;
        const QString path = write(lines);
        QStringList questions;
        env.ask = [&](const QString& question) {
            questions << question;
            return true;
        };
        const 仕訳検証結果 checked = sf仕訳データ検証(path, lists, env);
        EXPECT_FALSE(checked.clean()) << c.what;
        // Exactly one question also shows that the two good lines raised none.
        ASSERT_EQ(questions.size(), 1) << c.what << ": " << questions.join(u'|').toStdString();
        EXPECT_TRUE(questions[0].startsWith(c.message)) << c.what << ": " << questions[0].toStdString();
        const auto result = sf仕訳データ読込(path, checked.stamp, lists, env, company.path(), QString(), 7);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.message.startsWith(c.message)) << c.what << ": " << result.message.toStdString();
        EXPECT_EQ(count("T_仕訳伝票"), 0) << c.what;
        EXPECT_EQ(count("T_仕訳伝票明細"), 0) << c.what;
    }
    // The last case left layout 2 set, but journalLine() writes layout 1.
    env.kind = 仕訳データ種類::仕訳データ;
    const auto longestPosts = import(write({journalLine({{f1::摘要, longest}})}));
    EXPECT_TRUE(longestPosts.ok) << "255 characters fit: " << longestPosts.message.toStdString();
}

// No message either: an empty path ends the import silently, and the default stamp is not
// complained about.
TEST_F(ImportPost, EmptyPathDoesNothing) {
    const auto result = sf仕訳データ読込(QString(), {}, lists, env, company.path(), QString(), 7);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(count("T_仕訳伝票"), 0);
}

}  // namespace
