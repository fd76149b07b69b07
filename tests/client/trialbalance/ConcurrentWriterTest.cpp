// Another program saves slips into the company file between and during trial-balance runs: every
// run shows the figures the file holds when it reads the lines, never those of an earlier run.
#include <QProcess>

#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/Goldco.h"

namespace {

// Slip 3 of goldco: its credit to 売上高 (主科目の順番 500).
constexpr int kSlip = 3;
constexpr int32_t k売上高 = 500;

class ConcurrentWriterTest : public TrialBalanceTest {
public:
    void SetUp() override {
        TrialBalanceTest::SetUp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(run(year()), QString());
        base残高 = cell(k売上高).残高;
        baseCredit = storedCredit();
    }
    static 検索条件DataType year() { return record(4, QDate(2024, 4, 1), QDate(2025, 3, 31)); }

    // The credit amounts of the slip's live lines as the file holds them.
    int64_t storedCredit() {
        jet::Database db = jet::Database::open(company.path());
        jet::Query q = db.queryNative(
            QStringLiteral("SELECT sum(貸方税込金額) FROM T_仕訳伝票明細 WHERE ID = %1 AND 削除 = 2;")
                .arg(kSlip));
        q.next();
        return vb::CLng(q.value(0));
    }
    // 売上高's balance as the stored lines give it.
    double stored残高() { return base残高 + double(storedCredit() - baseCredit); }

    // Starts the other program: `count` commits, each after a pause of `pause` microseconds.
    void startWriter(QProcess& writer, int count, int pause) {
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(QStringLiteral(SLIP_WRITER), {company.path(), QString::number(kSlip),
                                                   QString::number(count), QString::number(pause)});
        ASSERT_TRUE(writer.waitForStarted());
    }
    static void finish(QProcess& writer) {
        if (writer.state() != QProcess::NotRunning) {
            ASSERT_TRUE(writer.waitForFinished(60000));
        }
        ASSERT_EQ(writer.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(writer.exitCode(), 0);
    }

    Goldco company;
    double base残高 = 0;
    int64_t baseCredit = 0;
};

TEST_F(ConcurrentWriterTest, ARunAfterWritesShowsTheStoredFigures) {
    for (const int commits : {1, 5}) {
        QProcess writer;
        startWriter(writer, commits, 0);
        finish(writer);
        ASSERT_EQ(run(year()), QString());
        EXPECT_EQ(cell(k売上高).残高, stored残高()) << commits << " commits between the runs";
    }
}

TEST_F(ConcurrentWriterTest, RunsDuringWritesShowWhatTheyReadAndTheNextRunTheStoredFigures) {
    for (int round = 0; round < 5; ++round) {
        QProcess writer;
        startWriter(writer, 200, 300);
        int runs = 0;
        // The process's end is noticed only when it is waited for.
        while (!writer.waitForFinished(0) || runs == 0) {
            const double before = stored残高();
            ASSERT_EQ(run(year()), QString());
            const double shown = cell(k売上高).残高;
            // A run reads the lines once: what was stored at some moment of the run.
            EXPECT_GE(shown, before) << "round " << round << ", run " << runs;
            EXPECT_LE(shown, stored残高()) << "round " << round << ", run " << runs;
            ++runs;
        }
        finish(writer);
        ASSERT_EQ(run(year()), QString());
        EXPECT_EQ(cell(k売上高).残高, stored残高()) << "round " << round << " after " << runs << " runs";
    }
}

}  // namespace
