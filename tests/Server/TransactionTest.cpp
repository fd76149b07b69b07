/*
 * Checks the server's two ways of running statements. sfDatasetExecute runs one by itself and
 * raises its failures, while a series of sfExecuteTransOn, sfExecuteTrans and sfExecuteTransOff
 * returns them as text, with an empty text for success. Off commits the series; a failing step
 * rolls it back and ends it, and ExecuteTrans tells whether one is running. The outcome is read
 * back through the fixture's own connections.
 */
#include "ServerFixture.h"

namespace {

using TransactionTest = ServerFixture;

TEST_F(TransactionTest, ExecuteRunsOneStatementOnItsOwnConnection) {
    EXPECT_EQ(
        server_.sfDatasetExecute(QStringLiteral("UPDATE T_科目 SET 名前 = '小口現金' WHERE 科目ID = 1")),
        QString());
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 名前 FROM T_科目 WHERE 科目ID = 1"))),
              QStringLiteral("小口現金"));
}

// A bad column name arrives as a ServerError whose source names the method and whose description
// holds the ADO error text.
TEST_F(TransactionTest, ExecuteRaisesTheProviderError) {
    try {
        server_.sfDatasetExecute(QStringLiteral("UPDATE T_科目 SET 無い列 = 1"));
        FAIL() << "no error raised";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.number(), dsDataBaceError);
        EXPECT_EQ(e.source(), QStringLiteral("IServer_sfDatasetExecute"));
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("ADOErr No= ")))
            << e.description().toStdString();
    }
}

// Rows give their number and no rows give 0, while SQL that does not run gives -1 instead of an
// error. Only a file that cannot be opened raises one.
TEST_F(TransactionTest, RecordCountOfRowsNoRowsBadSqlAndMissingFile) {
    EXPECT_EQ(server_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_明細 WHERE ID = 1")), 2);
    EXPECT_EQ(server_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_明細 WHERE ID = 99")), 0);
    EXPECT_EQ(server_.dfisSQLRecordCount(QStringLiteral("SELEC * FRM")), -1);
    // Nothing creates this file, so the next call fails on opening, before its valid SQL matters.
    server_.sfSetDBPath(0, dir_.filePath(QStringLiteral("none.mdb")));
    try {
        server_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_明細"));
        FAIL() << "no error raised";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.number(), dsDataBaceError);
        EXPECT_EQ(e.description(), QStringLiteral("MDBコネクションが開けませんでした。"));
    }
}

// An insert and a delete share one series, and both must be in the file once Off has returned.
TEST_F(TransactionTest, SeriesCommitsAtOff) {
    EXPECT_EQ(server_.sfExecuteTransOn(), QString());
    EXPECT_TRUE(server_.ExecuteTrans());
    EXPECT_EQ(server_.sfExecuteTrans(QStringLiteral("INSERT INTO T_科目 (名前, 順番) VALUES ('売掛金', 3)")),
              QString());
    EXPECT_EQ(server_.sfExecuteTrans(QStringLiteral("DELETE * FROM T_科目 WHERE 科目ID = 1")), QString());
    EXPECT_EQ(server_.sfExecuteTransOff(), QString());
    EXPECT_FALSE(server_.ExecuteTrans());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目 WHERE 名前 = '売掛金'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目 WHERE 科目ID = 1")), 0);
}

// The insert succeeds and the next step fails, so the insert must be undone as well.
TEST_F(TransactionTest, FailingStepRollsTheSeriesBack) {
    EXPECT_EQ(server_.sfExecuteTransOn(), QString());
    EXPECT_EQ(server_.sfExecuteTrans(QStringLiteral("INSERT INTO T_科目 (名前, 順番) VALUES ('売掛金', 3)")),
              QString());
    const QString failed = server_.sfExecuteTrans(QStringLiteral("UPDATE T_科目 SET 無い列 = 1"));
    // A returned failure is one text with tabs between its parts, the method's name first.
    EXPECT_TRUE(failed.startsWith(QStringLiteral("IServer_sfExecuteTrans\t"))) << failed.toStdString();
    EXPECT_FALSE(server_.ExecuteTrans());
    // The series has ended, so a further step must fail and must not run on its own.
    const QString next =
        server_.sfExecuteTrans(QStringLiteral("INSERT INTO T_科目 (名前, 順番) VALUES ('買掛金', 4)"));
    EXPECT_FALSE(next.isEmpty());
    // Off after a series that has already ended still reports success, with nothing left to
    // commit.
    EXPECT_EQ(server_.sfExecuteTransOff(), QString());
    // Two accounts are those of the set-up: neither '売掛金' nor '買掛金' was kept.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目")), 2);
}

// The first call runs with the switch off and the second with it on but no series behind it. Both
// must leave the two accounts in place.
TEST_F(TransactionTest, TransWithoutOnFailsAndChangesNothing) {
    EXPECT_FALSE(server_.sfExecuteTrans(QStringLiteral("DELETE * FROM T_科目")).isEmpty());
    // The switch set by hand opens no series: the step fails and ends it.
    server_.setExecuteTrans(true);
    EXPECT_FALSE(server_.sfExecuteTrans(QStringLiteral("DELETE * FROM T_科目")).isEmpty());
    EXPECT_FALSE(server_.ExecuteTrans());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目")), 2);
}

// The first series deletes account 1 but never reaches Off. The second On drops that work, so only
// the deletion of account 2 is committed.
TEST_F(TransactionTest, SecondOnAbandonsTheFirstSeries) {
    EXPECT_EQ(server_.sfExecuteTransOn(), QString());
    EXPECT_EQ(server_.sfExecuteTrans(QStringLiteral("DELETE * FROM T_科目 WHERE 科目ID = 1")), QString());
    EXPECT_EQ(server_.sfExecuteTransOn(), QString());
    EXPECT_EQ(server_.sfExecuteTrans(QStringLiteral("DELETE * FROM T_科目 WHERE 科目ID = 2")), QString());
    EXPECT_EQ(server_.sfExecuteTransOff(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目 WHERE 科目ID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目 WHERE 科目ID = 2")), 0);
}

// The parts of the text are the method, the number -4 and the message. ExecuteTrans must stay
// false, or a later step would count as part of a series.
TEST_F(TransactionTest, OnReportsAFileThatDoesNotOpen) {
    server_.sfSetDBPath(0, dir_.filePath(QStringLiteral("none.mdb")));
    const QString result = server_.sfExecuteTransOn();
    EXPECT_TRUE(result.startsWith(QStringLiteral("IServer_sfExecuteTransOn\t-4\tCan not cn.Open")))
        << result.toStdString();
    EXPECT_FALSE(server_.ExecuteTrans());
}

// With switch 1 the calls answer as if all went well, with empty texts and a count of 0, yet do
// nothing. The result alone does not tell a caller so; the final count, read outside the server,
// does.
TEST_F(TransactionTest, NotServedWithTheSqlSwitch) {
    server_.sfSetDBPath(1, path_);
    EXPECT_EQ(server_.sfDatasetExecute(QStringLiteral("DELETE * FROM T_科目")), QString());
    EXPECT_EQ(server_.dfisSQLRecordCount(QStringLiteral("SELECT * FROM T_科目")), 0);
    EXPECT_EQ(server_.sfExecuteTransOn(), QString());
    EXPECT_EQ(server_.sfExecuteTrans(QStringLiteral("DELETE * FROM T_科目")), QString());
    EXPECT_EQ(server_.sfExecuteTransOff(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目")), 2);
}

}  // namespace
