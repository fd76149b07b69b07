/*
 * Runs the compaction and password procedures on real data files and judges them by what the files
 * hold afterwards. The fixture leaves three rows but an AutoNumber counter at 50, so the next key
 * tells whether a file was compacted: 4 if it was, 51 if not. Failures are read from the returned
 * text, where the inner procedure's line comes first and the caller's line is chained after it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFileInfo>

#include "DataFile.h"
#include "common/M安全なプロシージャ.h"
#include "runtime/jet/Compaction.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

class Compact : public DataFileTest {
protected:
    void SetUp() override {
        file_ = makeFile(u"Brelmar_KaimoData.mdb"_s,
                         {u"CREATE TABLE T_設定 (ID COUNTER PRIMARY KEY, 値 TEXT(50))"});
        // The handle ends with SetUp. A Database still in scope would make compaction answer 3045,
        // as the test of a file in use shows.
        jet::Database db = jet::Database::open(file_);
        for (int i = 0; i < 50; ++i) db.execute(u"INSERT INTO T_設定 (値) VALUES ('x')"_s);
        db.execute(u"DELETE * FROM T_設定 WHERE ID > 3"_s);
        work_ = path(u"Brelmar_KaimoData_New.mdb"_s);
    }

    // The next AutoNumber: compaction starts it again after the largest key.
    QString nextKey(const QString& file) const {
        // This adds a real row, so the rows of the same file have to be counted before the call.
        jet::Database db = jet::Database::open(file);
        db.execute(u"INSERT INTO T_設定 (値) VALUES ('next')"_s);
        return QString::number(db.lastInsertRowId());
    }

    QString file_;
    QString work_;
};

TEST_F(Compact, CompactDatabaseReplacesTheTargetOnlyWhenDone) {
    const QString target = makeFile(u"target.mdb"_s, {u"CREATE TABLE T_古い (a LONG)"});
    ASSERT_EQ(sfCompactDatabase(file_, target, u"pw"_s), u""_s);
    EXPECT_FALSE(dfIsTableInFile(target, u"T_古い"_s));
    EXPECT_EQ(rowCount(target, u"T_設定"_s), 3);
    EXPECT_EQ(nextKey(target), u"4"_s);

    // A missing source must fail before the target is touched, so the old table is still there.
    const QString kept = makeFile(u"kept.mdb"_s, {u"CREATE TABLE T_古い (a LONG)"});
    EXPECT_TRUE(sfCompactDatabase(path(u"missing.mdb"_s), kept).startsWith(u"sfCompactDatabase\t"_s));
    EXPECT_TRUE(dfIsTableInFile(kept, u"T_古い"_s));
}

TEST_F(Compact, CompactInPlaceThroughALeftoverWorkFile) {
    // The stale work file holds another table. It must neither block the run nor end up in the
    // result.
    makeFile(u"Brelmar_KaimoData_New.mdb"_s, {u"CREATE TABLE T_古い (a LONG)"});
    ASSERT_EQ(sfCompactDB(file_, work_, u"pw"_s), u""_s);
    EXPECT_FALSE(QFileInfo::exists(work_));
    EXPECT_EQ(rowCount(file_, u"T_設定"_s), 3);
    EXPECT_EQ(nextKey(file_), u"4"_s);
}

TEST_F(Compact, AFailedCompactionIsChainedAndTouchesNothing) {
    EXPECT_TRUE(sfCompactDB(path(u"missing.mdb"_s), work_).startsWith(u"sfCompactDatabase\t"_s));
    const QString result = sfCompactDB(path(u"missing.mdb"_s), work_);
    EXPECT_TRUE(result.endsWith(u"\n | sfCompactDB\t-1\tsfCompactDatabase の呼び出しでエラー\n"_s))
        << result.toStdString();
    // One line feed per procedure: the inner line and the chained one, with nothing reported
    // twice.
    EXPECT_EQ(result.count(u'\n'), 2);
}

// A compaction that stops midway (here: out of memory for the compacted image) leaves the file as
// it was and writes nothing to the work path.
TEST_F(Compact, ACompactionStoppedMidwayLeavesTheFileAsItWas) {
    {
        jet::Database db = jet::Database::open(file_);
        db.executeNative(u"CREATE TABLE pad (text TEXT)"_s);
        // 2000 rows of 500 random bytes, written as 1000 hex digits each, make about 2 MB, more
        // than the 1 MB of headroom allowed below.
        db.executeNative(
            u"WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO pad (text) SELECT hex(randomblob(500)) FROM n"_s);
    }
    jet::closeUnusedFiles();
    // The limit covers the whole process and counts from the memory in use now, so idle files are
    // closed first. The call returns the previous limit, which is kept for restoring.
    const sqlite3_int64 unlimited = sqlite3_hard_heap_limit64(sqlite3_memory_used() + 1024 * 1024);
    const QString result = sfCompactDB(file_, work_);
    // Restored before the checks, since they open the file again and would run into the same
    // limit.
    sqlite3_hard_heap_limit64(unlimited);
    EXPECT_TRUE(result.startsWith(u"sfCompactDatabase\t"_s)) << result.toStdString();
    EXPECT_TRUE(result.endsWith(u" | sfCompactDB\t-1\tsfCompactDatabase の呼び出しでエラー\n"_s));
    EXPECT_EQ(rowCount(file_, u"T_設定"_s), 3);
    EXPECT_EQ(nextKey(file_), u"51"_s);  // still the uncompacted file
    EXPECT_FALSE(QFileInfo::exists(work_));
}

TEST_F(Compact, AFileInUseOrReadOnlyIsNotReplaced) {
    {
        jet::Database open = jet::Database::open(file_);
        const QString result = sfCompactDB(file_, work_);
        EXPECT_TRUE(result.startsWith(u"sfCompactDatabase\t3045\t"_s)) << result.toStdString();
        EXPECT_TRUE(result.endsWith(u" | sfCompactDB\t-1\tsfCompactDatabase の呼び出しでエラー\n"_s));
    }
    EXPECT_EQ(rowCount(file_, u"T_設定"_s), 3);

    QFile::setPermissions(file_, QFileDevice::ReadOwner);
    // sfCompactDB itself refuses a read-only file, so there is a single line and no chained one.
    EXPECT_EQ(sfCompactDB(file_, work_), u"sfCompactDB\t70\tPermission denied\n"_s);
    // Write permission has to come back first because nextKey inserts a row.
    QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(nextKey(file_), u"51"_s);
}

TEST_F(Compact, NewPassword) {
    EXPECT_EQ(sfDBNewPassword(file_, u""_s, u""_s), u" Passwordの設定Err in sfDBNewPassword()"_s);
    EXPECT_EQ(sfDBNewPassword(file_, u""_s, u"new"_s), u""_s);
    EXPECT_EQ(sfDBNewPassword(file_, u"old"_s, u"new"_s), u""_s);
    EXPECT_EQ(sfDBNewPassword(file_, u"old"_s, u""_s), u""_s);
    EXPECT_TRUE(sfDBNewPassword(path(u"missing.mdb"_s), u"old"_s, u""_s).startsWith(u"sfDBNewPassword\t"_s));
    EXPECT_EQ(rowCount(file_, u"T_設定"_s), 3);
}

}  // namespace
