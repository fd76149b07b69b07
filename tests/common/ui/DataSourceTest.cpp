/*
 * Checks, without a database file, what CDataSource reports when it has no recordset: a null
 * result with an empty ErrMessage while settings are missing, a description when the opening
 * fails, and errors from the members that need rows.
 */
#include <gtest/gtest.h>

#include "common/ui/CDataSource.h"
#include "runtime/vb/Error.h"

namespace {

TEST(CDataSource, NothingIsHandedOverWithoutSqlOrConnectionString) {
    CDataSource source;
    EXPECT_EQ(source.CursorType(), 0);
    EXPECT_EQ(source.LockTypea(), 1);
    EXPECT_EQ(source.GetDataMember(), nullptr);
    EXPECT_EQ(source.ErrMessage(), QString());
    source.setMySQL(QStringLiteral("SELECT * FROM T_主科目"));
    EXPECT_EQ(source.GetDataMember(), nullptr);
    EXPECT_EQ(source.ErrMessage(), QString());
}

TEST(CDataSource, AFailedOpeningLeavesItsDescription) {
    CDataSource source;
    source.setMySQL(QStringLiteral("SELECT * FROM T_主科目"));
    source.setConnectionString(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/x.mdb"));
    EXPECT_EQ(source.GetDataMember(), nullptr);
    EXPECT_FALSE(source.ErrMessage().isEmpty());
}

TEST(CDataSource, RowProceduresWithoutARecordset) {
    CDataSource source;
    int16_t retVal = 5;
    EXPECT_EQ(source.sf明細AddNewLast(),
              QStringLiteral("IProxy_sf明細AddNewLast\t-1\tこのレコードセットは、無効てす\n"));
    EXPECT_TRUE(source.sf明細MoveNext(retVal).startsWith(QStringLiteral("sf明細MoveNext\t91\t")));
    // retVal is set to 0 although the move failed, so 0 alone does not prove a move; the returned
    // text has to be empty too.
    EXPECT_EQ(retVal, 0);
    try {
        // RecordCount returns no error text, so it raises where the row procedures answer with a
        // line.
        source.RecordCount();
        ADD_FAILURE() << "RecordCount without a recordset must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 91);
    }
}

}  // namespace
