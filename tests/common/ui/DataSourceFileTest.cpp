/*
 * Runs CDataSource against a real database file and checks how often it queries, what it hands
 * over, and how it moves through and adds rows. The fixture writes four lines to a temporary file
 * and counts the line queries through an SQLite trace on its own handle. A test sets connection
 * string, SQL, lock type and cursor type, then calls GetDataMember to open the recordset; the row
 * procedures afterwards work on that same recordset.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include "common/ui/CDataSource.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"

using namespace Qt::StringLiterals;

namespace {

// A data file with four detail lines, and a count of the statements run on it that name the lines.
class DataSourceOnAFile : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.filePath(u"company.mdb"_s);
        db_ = jet::Database::create(path_);
        db_.execute(u"CREATE TABLE T_明細 (ID COUNTER PRIMARY KEY, 順番 SINGLE, 摘要 TEXT(50))"_s);
        // QString::arg fills both %1 markers with the same number, so i = 2 inserts 順番 2 with 摘要
        // '行2'.
        for (int i = 1; i <= 4; ++i)
            db_.execute(u"INSERT INTO T_明細 (順番, 摘要) VALUES (%1, '行%1')"_s.arg(i));
        // Connections of the program to one file share its handle, so this sees the class's statements.
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &countLineQueries, &lineQueries_);
    }
    // The trace holds a pointer to lineQueries_, so it is taken off before the fixture and its
    // counter go away.
    void TearDown() override { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }

    // Counts the class's own query, not the schema look-ups that go with opening it.
    static int countLineQueries(unsigned, void* counter, void*, void* sql) {
        const QString text = QString::fromUtf8(static_cast<const char*>(sql));
        if (text.startsWith(u"SELECT"_s) && text.contains(u"T_明細"_s)) ++*static_cast<int*>(counter);
        return 0;
    }

    void prepare(CDataSource& source, const QString& sql, int32_t lockType, int32_t cursorType = 3) const {
        source.setConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + path_);
        source.setMySQL(sql);
        source.setLockTypea(lockType);
        source.setCursorType(cursorType);
    }

    // Members are destroyed in reverse order, so db_ goes before dir_ removes the folder with the
    // file in it.
    QTemporaryDir dir_;
    QString path_;
    jet::Database db_;
    int lineQueries_ = 0;
};

TEST_F(DataSourceOnAFile, AQueryWithRowsIsOpenedExactlyOnce) {
    CDataSource source;
    prepare(source, u"SELECT * FROM T_明細 ORDER BY 順番"_s, ado::adLockReadOnly);
    const auto rst = source.GetDataMember();
    ASSERT_NE(rst, nullptr);
    EXPECT_EQ(lineQueries_, 1);
    EXPECT_EQ(source.ErrMessage(), u""_s);
    EXPECT_EQ(source.RecordCount(), 4);
    EXPECT_NE(rst->activeConnection(), nullptr);
}

TEST_F(DataSourceOnAFile, AnEmptyQueryIsTriedAHundredAndOneTimes) {
    CDataSource source;
    prepare(source, u"SELECT * FROM T_明細 WHERE 順番 > 9"_s, ado::adLockReadOnly);
    const auto rst = source.GetDataMember();
    ASSERT_NE(rst, nullptr);
    EXPECT_FALSE(rst->isOpen());
    // One first try and a hundred repeats. The recordset still comes back non-null but closed, so
    // a null check alone does not tell a caller that there are rows.
    EXPECT_EQ(lineQueries_, 101);
    EXPECT_EQ(source.ErrMessage(), u"RecordSet is Empty"_s);
}

TEST_F(DataSourceOnAFile, BatchOptimisticRowsAreHandedOverDisconnected) {
    CDataSource source;
    prepare(source, u"SELECT * FROM T_明細 ORDER BY 順番"_s, ado::adLockBatchOptimistic);
    const auto rst = source.GetDataMember();
    ASSERT_NE(rst, nullptr);
    EXPECT_EQ(rst->activeConnection(), nullptr);
    rst->setValue(u"摘要"_s, u"変更"_s);
    rst->update();
    // db_ reads the file itself: update() changed the disconnected rows in memory, and the first
    // line in the file still says 行1.
    jet::Query q = db_.query(u"SELECT 摘要 FROM T_明細 WHERE 順番 = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).asString(), u"行1"_s);
}

TEST_F(DataSourceOnAFile, MovingThroughTheRows) {
    CDataSource source;
    prepare(source, u"SELECT * FROM T_明細 ORDER BY 順番"_s, ado::adLockReadOnly);
    const auto rst = source.GetDataMember();
    ASSERT_NE(rst, nullptr);
    int16_t retVal = 7;
    ASSERT_EQ(source.sf明細MoveNext(retVal), u""_s);
    EXPECT_EQ(retVal, 0);
    EXPECT_EQ(rst->value(u"摘要"_s), u"行2"_s);
    // At either end the move is refused without an error text: retVal turns 1 and the current row
    // stays, 行4 here and 行1 below.
    rst->moveLast();
    ASSERT_EQ(source.sf明細MoveNext(retVal), u""_s);
    EXPECT_EQ(retVal, 1);
    EXPECT_EQ(rst->value(u"摘要"_s), u"行4"_s);
    ASSERT_EQ(source.sf明細MovePrevious(retVal), u""_s);
    EXPECT_EQ(retVal, 0);
    rst->moveFirst();
    ASSERT_EQ(source.sf明細MovePrevious(retVal), u""_s);
    EXPECT_EQ(retVal, 1);
    EXPECT_EQ(rst->value(u"摘要"_s), u"行1"_s);
}

TEST_F(DataSourceOnAFile, AddNewLastNumbersTheNewRow) {
    CDataSource source;
    prepare(source, u"SELECT * FROM T_明細"_s, ado::adLockBatchOptimistic);
    const auto rst = source.GetDataMember();
    ASSERT_NE(rst, nullptr);
    ASSERT_EQ(source.sf明細AddNewLast(), u""_s);
    // The four lines are numbered 1 to 4, so the new one gets 5 and becomes the current row, at
    // position 5 of 5.
    EXPECT_EQ(rst->value(u"順番"_s), 5);
    EXPECT_EQ(rst->recordCount(), 5);
    EXPECT_EQ(rst->absolutePosition(), 5);

    CDataSource readOnly;
    prepare(readOnly, u"SELECT * FROM T_明細"_s, ado::adLockReadOnly);
    ASSERT_NE(readOnly.GetDataMember(), nullptr);
    EXPECT_EQ(readOnly.sf明細AddNewLast(),
              u"sf明細AddNewLast\t-1\tこのレコードセットは、AddNew をサポートしていない\n"_s);
}

}  // namespace
