/*
 * Runs whole journal files through sf仕訳データ検証 and checks which lines and slips it asks about.
 * write() puts the lines on disk and run() has them checked with env, whose callbacks note each
 * question with the line being read and give the answer set by the test. Yes skips the bad data
 * and reads on, no ends the run. The last test goes without a file and calls the date check on
 * single split lines.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ImportFixture.h"
#include "client/import/M仕訳データ検証.h"
#include "client/import/M仕訳行分解.h"
#include "runtime/vb/Cp932.h"

namespace {

class ImportDryRun : public ::testing::Test {
protected:
    void SetUp() override {
        setImportCompany();
        // questions and asked grow together, so the same index gives a question and the line
        // number last reported when it came.
        env.ask = [this](const QString& question) {
            questions << question;
            asked << lineNo;
            return answer;
        };
        env.progress = [this](int32_t n, const QString&) { lineNo = n; };
    }

    // Truncating lets one test write the file several times. Each line gets the ending, the last
    // one too, and the file is closed on return, so everything is on disk before the check opens
    // it.
    QString write(const QStringList& lines, const QByteArray& ending = "\r\n") {
        const QString path = dir.filePath(QStringLiteral("journal.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines) file.write(vb::encodeCp932(line).bytes + ending);
        return path;
    }

    // Questions add up over several runs, so a loop has to empty the list before each.
    仕訳検証結果 run(const QStringList& lines) { return sf仕訳データ検証(write(lines), lists, env); }

    QTemporaryDir dir;
    C読込リスト lists = importLists();
    仕訳読込環境 env;
    QStringList questions;
    QList<int32_t> asked;
    int32_t lineNo = 0;
    bool answer = true;
};

// The tail that the run adds to every message before asking.
const QString kGoOn = QStringLiteral(" このデータを、読み飛ばして先を続けますか");

TEST_F(ImportDryRun, BalancedSlipsAreClean) {
    // 1080 tax included against 1000 plus 80 typed tax.
    const auto result =
        run({journalLine({{f1::借方入力金額, "1080"},
                          {f1::借方税処理, "3"},
                          {f1::借方税区分, "10"},
                          {f1::貸方入力金額, "1000"},
                          {f1::貸方税金額, "80"},
                          {f1::貸方税処理, "1"},
                          {f1::貸方税区分, "10"}}),
             journalLine({{f1::区切り, "**"}, {f1::借方入力金額, "5"}}), journalLine({{f1::区切り, "*"}}),
             journalLine({{f1::区切り, ""}, {f1::借方入力金額, "0"}, {f1::貸方入力金額, "0"}})});
    EXPECT_TRUE(result.clean()) << questions.join(u'\n').toStdString();
    EXPECT_EQ(result.lines, 4);
    EXPECT_EQ(result.stamp.size, QFile(dir.filePath("journal.txt")).size());
}

TEST_F(ImportDryRun, UnbalancedSlipsAreReportedWhenTheyEnd) {
    const auto result =
        run({journalLine({}), journalLine({{f1::借方入力金額, "900"}}),
             journalLine(
                 {{f1::区切り, ""}, {f1::借方主科目, ""}, {f1::借方入力金額, ""}, {f1::貸方入力金額, "-50"}}),
             journalLine({}), journalLine({{f1::貸方入力金額, "1"}})});
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0], QStringLiteral("2番目の伝票の金額が不正です。借方 900貸方 950") + kGoOn)
        << questions[0].toStdString();
    EXPECT_FALSE(result.clean());
    EXPECT_EQ(asked[0], 4) << "slip 2 is reported while reading the first line of slip 3";
    EXPECT_EQ(questions[1], QStringLiteral("4番目の伝票の金額が不正です。借方 1000貸方 1") + kGoOn);
    EXPECT_EQ(asked[1], 5) << "the last slip at the end of the file";
}

// A line that continues a slip before any has begun is asked about once; the next line starts one
// and passes.
TEST_F(ImportDryRun, LinesBeforeTheFirstSlipAreRefused) {
    const auto result = run({journalLine({{f1::区切り, ""}}), journalLine({})});
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("1行目の仕訳データが伝票の始まり")));
    EXPECT_FALSE(result.clean());
}

TEST_F(ImportDryRun, BadLinesAreNamedAndTheRunGoesOn) {
    const auto result =
        run({journalLine({}), QStringLiteral("*,1,2"), journalLine({{f1::区切り, ""}, {f1::日付, "x"}}),
             journalLine({{f1::区切り, ""},
                          {f1::日付, "2025/04/01"},
                          {f1::借方主科目, "999"},
                          {f1::貸方主科目, "999"}})});
    // Slip 1 holds lines 1, 3 and 4 (line 2 splits badly and is skipped); it is unbalanced by the
    // unknown accounts? No: amounts only; it stays balanced.
    EXPECT_EQ(questions, QStringList({QStringLiteral("2行目の仕訳データが不正です。") + kGoOn,
                                      QStringLiteral("3行目の日付が不正です。") + kGoOn,
                                      QStringLiteral("4行目の日付が不正です。") + kGoOn,
                                      QStringLiteral("借方 4行目の主科目データが不正です。") + kGoOn}));
    // Bad data is not a failure; failure is kept for errors that end the check itself, such as a
    // file that cannot be found.
    EXPECT_TRUE(result.failure.isEmpty());
    EXPECT_FALSE(result.clean());
}

// An amount no slip can hold, or a slip whose total grows beyond it, is a line the check names; the
// check reads on to the end of the file.
TEST_F(ImportDryRun, AmountsBeyondWhatASlipHoldsAreNamedByTheirLine) {
    const QString tooLarge =
        QStringLiteral("3行目の金額または日付が不正で、消費税額を計算できません。") + kGoOn;
    const struct {
        const char* name;
        QStringList lines;
        QStringList questions;
    } cases[] = {
        {"an amount beyond the largest",
         {journalLine({}), journalLine({{f1::区切り, ""}}),
          journalLine({{f1::区切り, ""}, {f1::借方入力金額, "922337203685478"}, {f1::貸方入力金額, "1e20"}})},
         {tooLarge}},
        {"a tax beyond the largest",
         {journalLine({}), journalLine({{f1::区切り, ""}}),
          journalLine({{f1::区切り, ""},
                       {f1::借方税金額, "1e308"},
                       {f1::借方税処理, "1"},
                       {f1::貸方税金額, "1e308"},
                       {f1::貸方税処理, "1"}})},
         {tooLarge}},
        // 500,000,000,000,000 twice is beyond 922,337,203,685,477.
        {"a slip whose total grows beyond the largest",
         {journalLine({}),
          journalLine({{f1::区切り, ""},
                       {f1::借方入力金額, "500000000000000"},
                       {f1::貸方入力金額, "500000000000000"}}),
          journalLine({{f1::区切り, ""},
                       {f1::借方入力金額, "500000000000000"},
                       {f1::貸方入力金額, "500000000000000"}}),
          journalLine({})},
         {QStringLiteral("1番目の伝票の金額の合計が大きすぎます。") + kGoOn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        const auto result = run(c.lines);
        EXPECT_EQ(result.failure, QString());
        EXPECT_EQ(questions, c.questions) << questions.join(u"\n").toStdString();
        EXPECT_TRUE(result.reachedEnd());
        // The bad line is counted too, which shows that the check read on behind it.
        EXPECT_EQ(result.lines, c.lines.size());
        EXPECT_FALSE(result.clean());
    }
}

// The second line has an unknown account, but the answer no at the first ends the run before it is
// asked about.
TEST_F(ImportDryRun, NoStopsTheRun) {
    answer = false;
    const auto result = run({QStringLiteral("bad"), journalLine({{f1::借方主科目, "999"}})});
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.clean());
}

// An empty path and an empty file raise no question. A missing file comes back in failure with 53,
// the Visual Basic number for a file not found, and nothing is thrown.
TEST_F(ImportDryRun, EmptyPathAndEmptyFile) {
    const auto none = sf仕訳データ検証(QString(), lists, env);
    EXPECT_EQ(none.lines, 0);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(run({}).clean());
    const auto missing = sf仕訳データ検証(dir.filePath("missing.txt"), lists, env);
    EXPECT_TRUE(missing.failure.startsWith(QStringLiteral("sf仕訳データ検証\t53")))
        << missing.failure.toStdString() << missing.failure.toStdString();
    EXPECT_FALSE(missing.clean());
}

TEST_F(ImportDryRun, LineEndingsAndAUtf8Line) {
    // CR and LF together have to count as one ending, or two lines would be read as more.
    for (const QByteArray& ending : {QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n")}) {
        questions.clear();
        const auto result = sf仕訳データ検証(write({journalLine({}), journalLine({})}, ending), lists, env);
        EXPECT_TRUE(result.clean()) << ending.toHex().toStdString();
        EXPECT_EQ(result.lines, 2);
    }
    const QString path = dir.filePath("utf8.txt");
    // Written by hand, since write() would encode the text as CP932. The UTF-8 bytes of テスト are
    // not valid there, so the line is refused for its character code.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(journalLine({{f1::摘要, "テスト"}}).toUtf8() + "\r\n");
    // Closed before the check opens the same path, as the text could still be in the buffer.
    file.close();
    questions.clear();
    sf仕訳データ検証(path, lists, env);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("1行目の文字コードが不正です。")));
}

// lockedEntry is an index into 月ロック: 1 to 12 are calendar months, 0 is 期首 and 13 is 決算月.
// storedType is the journal type left in the record at the end.
struct DateCase {
    const char* name;
    const char* type;
    const char* date;
    int lockedEntry;  // -1: none
    QStringList messages;
    const char* storedType;
};

// In a year from April to March, types 2, 5 and 6 follow the date: 2 in October is stored as 5,
// and 6 in April as 2. The type changes even when the date is refused, but not when there is no
// date. Type 1 is accepted on the first day and refused a day later. Type 7 on the last day is
// stopped by a lock on March or on 決算月.
TEST_F(ImportDryRun, DatesTypesAndLocks) {
    const DateCase cases[] = {
        {"type 2 in the seventh month", "2", "2024/10/15", -1, {}, "5"},
        {"type 6 in the first month", "6", "2024/04/30", -1, {}, "2"},
        {"type 2, its calendar month locked",
         "2",
         "2024/10/15",
         10,
         {"1行目の日付が不正です。この月は、ロックされています。"},
         "5"},
        {"type 1 on the first day", "1", "2024/04/01", -1, {}, "1"},
        {"type 1 a day late", "1", "2024/04/02", -1, {"1行目の仕訳タイプが不正です。"}, "1"},
        {"type 1, 期首 locked",
         "1",
         "2024/04/01",
         0,
         {"1行目の日付が不正です。この月は、ロックされています。"},
         "1"},
        {"type 4 on the sixth month's end", "4", "2024/09/30", -1, {}, "4"},
        {"type 7 on the last day, calendar month locked",
         "7",
         "2025/03/31",
         3,
         {"1行目の日付が不正です。この月は、ロックされています。"},
         "7"},
        {"type 7, 決算月 locked",
         "7",
         "2025/03/31",
         13,
         {"1行目の日付が不正です。この月は、ロックされています。"},
         "7"},
        {"type 8", "8", "2024/05/01", -1, {"1行目の仕訳タイプが不正です。"}, "8"},
        {"outside the year", "2", "2025/04/01", -1, {"1行目の日付が不正です。"}, "6"},
        {"no date", "2", "x", -1, {"1行目の日付が不正です。"}, "2"},
    };
    for (const auto& c : cases) {
        // A new environment for each case, so a lock set for one does not reach the next.
        仕訳読込環境 local;
        if (c.lockedEntry >= 0) local.月ロック[static_cast<size_t>(c.lockedEntry)] = 1;
        仕訳読込DataType r;
        ASSERT_TRUE(sf仕訳行分解(journalLine({{f1::仕訳タイプ, c.type}, {f1::日付, c.date}}),
                                 仕訳データ種類::仕訳データ, r));
        // The messages are returned without the question's tail, and nobody is asked; the 1 is the
        // line number they name.
        EXPECT_EQ(df仕訳日付検査(r, local, 1), c.messages) << c.name;
        EXPECT_EQ(r.仕訳タイプ, c.storedType) << c.name;
    }
}

}  // namespace
