// Sums read in slices by readers of their own: per key as one statement over all rows would give
// them, all readers reading the file as it stood while another program commits, and none at all
// (for the caller to sum alone) when they cannot be read so.
#include <sched.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "runtime/jet/SlicedSums.h"
#include "tests/runtime/jet/JetTestSupport.h"
#include "tests/support/PlainHandle.h"

namespace {

// Rows of t: key k, the sliced number n, an amount (Null, whole or a fraction).
const QString kSums = u"SELECT k, Sum(amount) FROM t WHERE k >= ?1 AND n BETWEEN ?2 AND ?3 GROUP BY k"_qs;
const QString kRange = u"SELECT (SELECT Min(n) FROM t), (SELECT Max(n) FROM t)"_qs;

class SlicedSumsTest : public jettest::TempFile {
protected:
    void SetUp() override {
        db = createDb();
        run(db, {u"CREATE TABLE t (k LONG, n LONG, amount CURRENCY);"_qs});
    }
    jet::SlicedSums::Statements statements(long long lowestKey = 0) const {
        return {kSums, kRange, {QVariant(lowestKey)}};
    }

    jet::Database db;
};

TEST_F(SlicedSumsTest, EachKeysSumIsThatOfAllItsRowsWhateverTheSlices) {
    // Key 1: n from 1 to 40, amounts n * 3 with every fifth Null; key 2: n 7, 8 and 40, a fraction
    // among them; key 3: Null amounts only; key 0 is left out by the statement's own condition.
    jet::Transaction tx(db);
    double key1 = 0;
    for (int n = 1; n <= 40; ++n) {
        const bool null = n % 5 == 0;
        if (!null) key1 += n * 3;
        db.execute(u"INSERT INTO t (k, n, amount) VALUES (1, %1, %2);"_qs.arg(n).arg(
            null ? u"Null"_qs : QString::number(n * 3)));
    }
    run(db, {u"INSERT INTO t (k, n, amount) VALUES (2, 7, 100);"_qs,
             u"INSERT INTO t (k, n, amount) VALUES (2, 8, 0.25);"_qs,
             u"INSERT INTO t (k, n, amount) VALUES (2, 40, -1000);"_qs,
             u"INSERT INTO t (k, n, amount) VALUES (3, 20, Null);"_qs,
             u"INSERT INTO t (k, n, amount) VALUES (0, 21, 5);"_qs});
    tx.commit();
    for (const int slices : {1, 2, 3, 7, 40, 100}) {
        SCOPED_TRACE(slices);
        const auto sums = jet::SlicedSums::read(path(), statements(1), slices);
        ASSERT_TRUE(sums);
        ASSERT_EQ(sums->size(), 3u);
        EXPECT_EQ(sums->at(1).total(), key1);
        EXPECT_EQ(sums->at(2).total(), -899.75);
        EXPECT_EQ(sums->at(3).total(), 0);
    }
}

TEST_F(SlicedSumsTest, AFileWithoutRowsHasNoSums) {
    const auto sums = jet::SlicedSums::read(path(), statements(), 4);
    ASSERT_TRUE(sums);
    EXPECT_TRUE(sums->empty());
}

// Another program moves amounts between the rows of the first and of the last slice, and moves rows
// from one slice to another, in transactions that keep the total: every read finds that total while
// the commits go on between and during the reads.
TEST_F(SlicedSumsTest, EveryReaderReadsTheFileAsItStoodWhileAnotherProgramCommits) {
    jet::Transaction tx(db);
    for (int n = 1; n <= 400; ++n) db.execute(u"INSERT INTO t (k, n, amount) VALUES (1, %1, 10);"_qs.arg(n));
    tx.commit();
    const double total = 4000;
    std::atomic<bool> stop = false;
    std::atomic<int> commits = 0;
    std::thread writer([&] {
        const PlainHandle other(path());
        const char* moves[] = {
            "BEGIN IMMEDIATE; UPDATE t SET amount = amount - 7 WHERE n = 1; UPDATE t SET amount = amount + 7 "
            "WHERE n = 400; COMMIT;",
            "BEGIN IMMEDIATE; UPDATE t SET n = 401 - n WHERE rowid = (SELECT Min(rowid) FROM t WHERE n < "
            "100); "
            "COMMIT;",
            "BEGIN IMMEDIATE; UPDATE t SET n = 401 - n WHERE rowid = (SELECT Max(rowid) FROM t WHERE n > "
            "300); "
            "COMMIT;"};
        for (int i = 0; !stop; ++i)
            if (other.exec(moves[i % 3]) == SQLITE_OK) ++commits;
    });
    int reads = 0, summed = 0;
    for (; (commits < 100 || summed < 100) && reads < 20000; ++reads) {
        const auto sums = jet::SlicedSums::read(path(), statements(), 4);
        if (!sums) continue;  // the writer held the lock: the caller would sum alone
        ++summed;
        ASSERT_EQ(sums->at(1).total(), total) << "read " << reads << " after " << commits << " commits";
    }
    stop = true;
    writer.join();
    EXPECT_GE(commits, 100);
    EXPECT_GE(summed, 100);
}

TEST_F(SlicedSumsTest, NoSumsWhereTheyCannotBeReadSo) {
    db.execute(u"INSERT INTO t (k, n, amount) VALUES (1, 1, 10);"_qs);
    {
        // The write lock held elsewhere is not waited for.
        const PlainHandle other(path());
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
        EXPECT_FALSE(jet::SlicedSums::read(path(), statements(), 2));
    }
    EXPECT_TRUE(jet::SlicedSums::read(path(), statements(), 2));
    EXPECT_FALSE(jet::SlicedSums::read(path(u"missing.mdb"_qs), statements(), 2));
    jet::SlicedSums::Statements broken = statements();
    broken.sums = u"SELECT k, Sum(amount) FROM missing WHERE n BETWEEN ?2 AND ?3 GROUP BY k"_qs;
    EXPECT_FALSE(jet::SlicedSums::read(path(), broken, 2));
}

// On a machine (or a process) of two processors the sums are read in two slices.
TEST(SlicedSumsHere, TheSlicesCountFromTheProcessorsThisProgramMayRunOn) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &two), ++taken;
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    const int slices = jet::SlicedSums::slicesHere();
    sched_setaffinity(0, sizeof(all), &all);
    EXPECT_EQ(slices, 2);
}

}  // namespace
