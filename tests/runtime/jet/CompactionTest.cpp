#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "JetTestSupport.h"
#include "runtime/jet/Compaction.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/JetError.h"

namespace {

using jettest::errorOf;
using jettest::rows;

// Spoils the finished copy just before it is written into the file: the last step fails.
void spoil(const QString& copy) {
    QFile file(copy);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write("no longer a database");
}

class CompactionTest : public jettest::TempFile {
protected:
    void SetUp() override {
        jet::Database db = createDb(u"data.mdb"_qs);
        run(db, {u"CREATE TABLE t (ID COUNTER, name TEXT(20))"_qs, u"CREATE INDEX name ON t (name)"_qs});
        for (int i = 1; i <= 5; ++i) db.execute(u"INSERT INTO t (name) VALUES ('row%1')"_qs.arg(i));
        db.execute(u"DELETE FROM t WHERE ID > 3"_qs);
    }
    void TearDown() override { jet::setBeforeReplaceForTesting(nullptr); }

    // Files other than the data files the test made: leftovers of a failed step.
    QStringList strayFiles() const {
        QStringList names;
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden)) {
            const QString file =
                name.endsWith(u"-wal"_qs) || name.endsWith(u"-shm"_qs) ? name.chopped(4) : name;
            if (!QStringList{u"data.mdb"_qs, u"old.mdb"_qs, u"work.mdb"_qs, u"copy.mdb"_qs}.contains(file))
                names.append(name);
        }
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
    EXPECT_EQ(db.lastInsertRowId(), 4);  // not 6: the compaction resets the counter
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
    jet::setBeforeReplaceForTesting(&spoil);
    EXPECT_NE(errorOf([&] { jet::compactDatabase(path(u"data.mdb"_qs), path(u"old.mdb"_qs)); }), 0);
    EXPECT_EQ(contents(u"old.mdb"_qs), QStringList{u"9|old"_qs});  // the target is untouched
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(u' ').toStdString();

    jet::setBeforeReplaceForTesting(nullptr);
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

// The compacted image is built in memory: a compaction that runs out of it stops midway and leaves
// the file as it was, its counters included.
TEST_F(CompactionTest, InPlaceKeepsTheOriginalWhenItFails) {
    {
        jet::Database db = jet::Database::open(path(u"data.mdb"_qs));
        db.execute(u"CREATE TABLE pad (text MEMO)"_qs);
        db.executeNative(
            u"WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO pad (text) SELECT hex(randomblob(500)) FROM n"_qs);
    }
    jet::closeUnusedFiles();
    const sqlite3_int64 unlimited = sqlite3_hard_heap_limit64(sqlite3_memory_used() + 1024 * 1024);
    const int failed = errorOf([&] { jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs)); });
    sqlite3_hard_heap_limit64(unlimited);
    EXPECT_NE(failed, 0);
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    {
        jet::Database db = jet::Database::open(path(u"data.mdb"_qs));
        db.execute(u"INSERT INTO t (name) VALUES ('next')"_qs);
        EXPECT_EQ(db.lastInsertRowId(), 6);  // not compacted: the counter stays
        db.execute(u"DELETE FROM t WHERE ID = 6"_qs);
    }

    QFile leftover(path(u"work.mdb"_qs));  // a work file an earlier run left behind
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("left over");
    leftover.close();
    jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs));
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    EXPECT_FALSE(QFile::exists(path(u"work.mdb"_qs)));
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(u' ').toStdString();
    jet::Database db = jet::Database::open(path(u"data.mdb"_qs));
    jet::Query check = db.queryNative(u"PRAGMA integrity_check"_qs);
    ASSERT_TRUE(check.next());
    EXPECT_EQ(vb::CStr(check.value(0)), u"ok"_qs);
    check = jet::Query();
    db.execute(u"INSERT INTO t (name) VALUES ('next')"_qs);
    EXPECT_EQ(db.lastInsertRowId(), 4);
}

TEST_F(CompactionTest, RefusesAFileThatIsOpenInTheProgram) {
    jet::Database open = jet::Database::open(path(u"data.mdb"_qs));
    EXPECT_EQ(errorOf([&] { jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs)); }),
              jet::err::kFileInUse);
    jet::compactDatabase(path(u"data.mdb"_qs), path(u"copy.mdb"_qs));  // reading an open file is fine
    EXPECT_EQ(errorOf([&] { jet::compactDatabase(path(u"copy.mdb"_qs), path(u"data.mdb"_qs)); }),
              jet::err::kFileInUse);
    EXPECT_EQ(rows(open, u"SELECT count(*) FROM t"_qs), QStringList{u"3"_qs});
    open.close();  // its handles stay kept for the program; the compaction lets them go
    jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs));
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
}

// Another program's connection holds a shared lock on the file as long as it is open: the
// compaction cannot take the file and refuses; the other program's data stays as it was.
TEST_F(CompactionTest, RefusesAFileAnotherConnectionHasOpen) {
    jet::closeUnusedFiles();
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(path(u"data.mdb"_qs).toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    jet::registerJetFunctions(other);
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(errorOf([&] { jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs)); }),
              jet::err::kFileInUse);
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO t (name) VALUES ('other')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(contents(u"data.mdb"_qs).size(), 4);
    EXPECT_FALSE(QFile::exists(path(u"work.mdb"_qs)));
}

// A compaction killed midway leaves its hidden work copy; the next compaction and the next opening of
// a file in the folder remove it, but never the copy of a compaction still running (it holds a lock).
TEST_F(CompactionTest, RemovesWorkCopiesOfKilledCompactions) {
    auto makeCopy = [&](const QString& name) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a copy");
    };
    makeCopy(u".work.mdb.compact-AbC123"_qs);
    makeCopy(u".copy.mdb.compact-xyz789"_qs);
    makeCopy(u".data.mdb.compact-Live01"_qs);
    const int running = ::open(QFile::encodeName(path(u".data.mdb.compact-Live01"_qs)).constData(), O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    jet::compactInPlace(path(u"data.mdb"_qs), path(u"work.mdb"_qs));
    EXPECT_EQ(strayFiles(), QStringList{u".data.mdb.compact-Live01"_qs});

    makeCopy(u".copy.mdb.compact-Again1"_qs);
    jet::closeUnusedFiles();
    jet::Database::open(path(u"data.mdb"_qs)).close();  // the program opens a file of the folder
    EXPECT_EQ(strayFiles(), QStringList{u".data.mdb.compact-Live01"_qs});
    ::close(running);
    jet::compactDatabase(path(u"data.mdb"_qs), path(u"copy.mdb"_qs));
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(u' ').toStdString();
}

TEST_F(CompactionTest, PasswordChangeOpensTheFileAndChangesNothing) {
    jet::changePassword(path(u"data.mdb"_qs), QString(), u"new"_qs);
    EXPECT_EQ(contents(u"data.mdb"_qs), kRows);
    EXPECT_NE(errorOf([&] { jet::changePassword(path(u"missing.mdb"_qs), u"a"_qs, u"b"_qs); }), 0);
}

}  // namespace
