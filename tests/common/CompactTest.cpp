#include <gtest/gtest.h>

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
        jet::Database db = jet::Database::open(file_);
        for (int i = 0; i < 50; ++i) db.execute(u"INSERT INTO T_設定 (値) VALUES ('x')"_s);
        db.execute(u"DELETE * FROM T_設定 WHERE ID > 3"_s);
        work_ = path(u"Brelmar_KaimoData_New.mdb"_s);
    }
    void TearDown() override { jet::setBeforeReplaceForTesting(nullptr); }

    // The next AutoNumber: compaction starts it again after the largest key.
    QString nextKey(const QString& file) const {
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

    const QString kept = makeFile(u"kept.mdb"_s, {u"CREATE TABLE T_古い (a LONG)"});
    EXPECT_TRUE(sfCompactDatabase(path(u"missing.mdb"_s), kept).startsWith(u"sfCompactDatabase\t"_s));
    EXPECT_TRUE(dfIsTableInFile(kept, u"T_古い"_s));
}

TEST_F(Compact, CompactInPlaceThroughALeftoverWorkFile) {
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
    EXPECT_EQ(result.count(u'\n'), 2);
}

TEST_F(Compact, AFailedSwapNeverLosesTheFile) {
    // The compacted copy reaches the work file; putting it in place fails.
    jet::setBeforeReplaceForTesting(
        [](const QString&) { throw vb::Error(-2147467259, u"書き込めません"_s); });
    EXPECT_EQ(sfCompactDB(file_, work_), u"sfCompactDB\t-2147467259\t書き込めません\n"_s);
    jet::setBeforeReplaceForTesting(nullptr);
    EXPECT_EQ(rowCount(file_, u"T_設定"_s), 3);
    EXPECT_EQ(nextKey(file_), u"51"_s);  // still the uncompacted file
    EXPECT_EQ(rowCount(work_, u"T_設定"_s), 3);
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
    EXPECT_EQ(sfCompactDB(file_, work_), u"sfCompactDB\t70\tPermission denied\n"_s);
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
