#include <QDir>
#include <QFile>

#include "JetTestSupport.h"
#include "runtime/jet/Compaction.h"
#include "runtime/jet/JetError.h"

namespace {

using jettest::errorOf;
using jettest::rows;

bool failingReplace(const QString&, const QString&) { return false; }

class CompactionTest : public jettest::TempFile {
protected:
    void SetUp() override {
        jet::Database db = createDb(u"data.mdb"_qs);
        run(db, {u"CREATE TABLE t (ID COUNTER, name TEXT(20))"_qs, u"CREATE INDEX name ON t (name)"_qs});
        for (int i = 1; i <= 5; ++i) db.execute(u"INSERT INTO t (name) VALUES ('row%1')"_qs.arg(i));
        db.execute(u"DELETE FROM t WHERE ID > 3"_qs);
    }
    void TearDown() override { jet::setFileReplacerForTesting(nullptr); }

    // Files other than the data files the test made: leftovers of a failed step.
    QStringList strayFiles() const {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(u"data.mdb"_qs);
        names.removeAll(u"old.mdb"_qs);
        names.removeAll(u"work.mdb"_qs);
        names.removeAll(u"copy.mdb"_qs);
        return names;
    }
    QStringList contents(const QString& file) {
        jet::Database db = jet::Database::open(path(file));
        return rows(db, u"SELECT ID, name FROM t ORDER BY ID"_qs);
    }
    const QStringList kRows{u"1|row1"_qs, u"2|row2"_qs, u"3|row3"_qs};
};

TEST_F(CompactionTest, CopiesIntoANewFileAndRestartsCountersAfterTheLargestKey) {
    jet::compactDatabase(path(u"data.mdb"_qs), path(u"new.mdb"_qs), u"pw"_qs);
    EXPECT_EQ(contents(u"new.mdb"_qs), kRows);
    jet::Database db = jet::Database::open(path(u"new.mdb"_qs));
    db.execute(u"INSERT INTO t (name) VALUES ('next')"_qs);
    EXPECT_EQ(db.lastInsertRowId(), 4);  // not 6: the compaction reset the counter, as Jet's did
    EXPECT_EQ(QFile::permissions(path(u"new.mdb"_qs)) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    EXPECT_TRUE(strayFiles().filter(u"compact"_qs).isEmpty());
}

TEST_F(CompactionTest, ReplacesAnExistingTargetOnlyWhenTheCopyIsComplete) {
    {
        jet::Database old = createDb(u"old.mdb"_qs);
        run(old, {u"CREATE TABLE t (ID LONG, name TEXT(20))"_qs,
                  u"INSERT INTO t (ID, name) VALUES (9, 'old')"_qs});
    }
    jet::setFileReplacerForTesting(&failingReplace);
    EXPECT_EQ(errorOf([&] { jet::compactDatabase(path(u"data.mdb"_qs), path(u"old.mdb"_qs)); }),
              jet::err::kFailed);
    EXPECT_EQ(contents(u"old.mdb"_qs), QStringList{u"9|old"_qs});  // the target is untouched
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(u' ').toStdString();

    jet::setFileReplacerForTesting(nullptr);
    jet::compactDatabase(path(u"data.mdb"_qs), path(u"old.mdb"_qs));
    EXPECT_EQ(contents(u"old.mdb"_qs), kRows);
}

TEST_F(CompactionTest, ASourceThatIsNoDatabaseLeavesTheTargetAlone) {
    QFile bad(path(u"bad.mdb"_qs));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database at all, just a few bytes of text in a file");
    bad.close();
    EXPECT_NE(errorOf([&] { jet::compactDatabase(path(u"bad.mdb"_qs), path(u"data.mdb"_qs)); }), 0);
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    EXPECT_NE(errorOf([&] { jet::compactDatabase(path(u"data.mdb"_qs), path(u"nofolder/x.mdb"_qs)); }), 0);
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
}

TEST_F(CompactionTest, InPlaceKeepsTheOriginalWhenTheLastStepFails) {
    jet::setFileReplacerForTesting(&failingReplace);
    EXPECT_NE(errorOf([&] { jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs)); }), 0);
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    jet::setFileReplacerForTesting(nullptr);

    QFile leftover(path(u"work.mdb"_qs));  // a work file an earlier run left behind
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("left over");
    leftover.close();
    jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs));
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    EXPECT_FALSE(QFile::exists(path(u"work.mdb"_qs)));
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(u' ').toStdString();
}

TEST_F(CompactionTest, RefusesAFileThatIsOpenInTheProgram) {
    jet::Database open = jet::Database::open(path(u"data.mdb"_qs));
    EXPECT_EQ(errorOf([&] { jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs)); }),
              jet::err::kFileInUse);
    jet::compactDatabase(path(u"data.mdb"_qs), path(u"copy.mdb"_qs));  // reading an open file is fine
    EXPECT_EQ(errorOf([&] { jet::compactDatabase(path(u"copy.mdb"_qs), path(u"data.mdb"_qs)); }),
              jet::err::kFileInUse);
    EXPECT_EQ(rows(open, u"SELECT count(*) FROM t"_qs), QStringList{u"3"_qs});
}

TEST_F(CompactionTest, PasswordChangeOpensTheFileAndChangesNothing) {
    jet::changePassword(path(u"data.mdb"_qs), QString(), u"new"_qs);
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    EXPECT_NE(errorOf([&] { jet::changePassword(path(u"missing.mdb"_qs), u"a"_qs, u"b"_qs); }), 0);
}

}  // namespace
