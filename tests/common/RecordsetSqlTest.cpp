/*
 * Checks opening recordsets by SQL and editing their fields when a real data file is behind them.
 * The fixture builds a table with one row and opens the connection that the tests share with it.
 * What matters is the order of the refusals, the error numbers in the returned text and that
 * writing by position gives the same answer as writing by name.
 */
#include <gtest/gtest.h>

#include "DataFile.h"
#include "common/M安全なプロシージャ.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"

using namespace Qt::StringLiterals;

namespace {

class RecordsetOnSql : public DataFileTest {
protected:
    void SetUp() override {
        file_ =
            makeFile(u"company.mdb"_s, {u"CREATE TABLE T_明細 (明細ID COUNTER PRIMARY KEY, 金額 CURRENCY)",
                                        u"INSERT INTO T_明細 (金額) VALUES (100)"});
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // rely on an open connection.
        ASSERT_EQ(sfGetConnect(connection_, file_), u""_s);
    }
    QString file_;
    std::shared_ptr<ado::Connection> connection_;
};

TEST_F(RecordsetOnSql, OpensWithTheGivenTypes) {
    auto rst = std::make_shared<ado::Recordset>();
    // The lock type comes before the cursor type, the reverse of the order in ADO's own Open. Both
    // are plain integers, so the compiler would not notice a swap.
    ASSERT_EQ(sfOpenRecordsetBySQL(connection_, rst, ado::adLockOptimistic, ado::adOpenKeyset,
                                   u"SELECT * FROM T_明細"_s),
              u""_s);
    EXPECT_EQ(rst->lockType(), ado::adLockOptimistic);
    EXPECT_EQ(rst->cursorType(), ado::adOpenKeyset);
    EXPECT_EQ(sfEditField(rst, u"金額"_s, 250), u""_s);
    // sfEditField leaves the edit pending. Only after update can scalar, which opens the file by
    // itself, read the 250.
    rst->update();
    EXPECT_EQ(scalar(file_, u"SELECT 金額 FROM T_明細"_s), 250);
}

TEST_F(RecordsetOnSql, Failures) {
    auto bad = std::make_shared<ado::Recordset>();
    // In ADO's numbering, lock 1 is read-only and cursor 0 is forward-only.
    EXPECT_TRUE(sfOpenRecordsetBySQL(connection_, bad, 1, 0, u"SELECT * FROM T_無い"_s)
                    .startsWith(u"sfOpenRecordsetBySQL\t-2147217865\t"_s));
    auto open = std::make_shared<ado::Recordset>();
    ASSERT_EQ(sfOpenRecordsetBySQL(connection_, open, 1, 0, u"SELECT * FROM T_明細"_s), u""_s);
    // The same recordset is still open from the call before, which gives 3705.
    EXPECT_TRUE(sfOpenRecordsetBySQL(connection_, open, 1, 0, u"SELECT * FROM T_明細"_s)
                    .startsWith(u"sfOpenRecordsetBySQL\t3705\t"_s));
    // Comes last because the cases above need the connection open.
    connection_->close();
    EXPECT_EQ(sfOpenRecordsetBySQL(connection_, std::make_shared<ado::Recordset>(), 1, 0, u"SELECT 1"_s),
              u"dfOpenRecordsetBySQL\t-1\tConnectionが開いていない\n"_s);
}

TEST_F(RecordsetOnSql, EditFieldRefusesComputedAndReadOnlyFields) {
    auto computed = std::make_shared<ado::Recordset>();
    // 倍 is the result of an expression, so it has no column to write to, although the lock type
    // allows updates.
    ASSERT_EQ(sfOpenRecordsetBySQL(connection_, computed, ado::adLockOptimistic, ado::adOpenKeyset,
                                   u"SELECT 明細ID, 金額 * 2 AS 倍 FROM T_明細"_s),
              u""_s);
    EXPECT_EQ(sfEditField(computed, u"倍"_s, 1), u"sfEditField\t-5\tフィールドが更新できません\n"_s);

    auto readOnly = std::make_shared<ado::Recordset>();
    ASSERT_EQ(sfOpenRecordsetBySQL(connection_, readOnly, ado::adLockReadOnly, ado::adOpenForwardOnly,
                                   u"SELECT * FROM T_明細"_s),
              u""_s);
    // Past the only row both the lock and the position are wrong; the lock is reported, so it is
    // checked first.
    readOnly->moveNext();
    EXPECT_EQ(sfEditField(readOnly, u"金額"_s, 1),
              u"sfEditField\t-3\tレコードセットはリードオンリーで更新できません\n"_s);
}

// The write by position on a recordset in hand answers as the write by name does, refusals included.
TEST_F(RecordsetOnSql, EditFieldByPositionAnswersAsByName) {
    // Position and field name the same column, counted from 0, so 1 is 金額 or 倍. In the last case 7
    // and 無い are both absent.
    struct Case {
        const char* name;
        QString sql;
        int lock, cursor;
        bool pastEnd;
        int position;
        QString field;
    };
    const Case cases[] = {
        {"written", u"SELECT * FROM T_明細"_s, ado::adLockOptimistic, ado::adOpenKeyset, false, 1, u"金額"_s},
        {"computed", u"SELECT 明細ID, 金額 * 2 AS 倍 FROM T_明細"_s, ado::adLockOptimistic, ado::adOpenKeyset,
         false, 1, u"倍"_s},
        {"read-only", u"SELECT * FROM T_明細"_s, ado::adLockReadOnly, ado::adOpenForwardOnly, false, 1,
         u"金額"_s},
        {"past the end", u"SELECT * FROM T_明細"_s, ado::adLockOptimistic, ado::adOpenKeyset, true, 1,
         u"金額"_s},
        {"no such field", u"SELECT * FROM T_明細"_s, ado::adLockOptimistic, ado::adOpenKeyset, false, 7,
         u"無い"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString answers[2];
        for (int byPosition = 0; byPosition < 2; ++byPosition) {
            // A new recordset for each pass, so that an edit pending from the write by name cannot
            // affect the write by position.
            auto rst = std::make_shared<ado::Recordset>();
            ASSERT_EQ(sfOpenRecordsetBySQL(connection_, rst, c.lock, c.cursor, c.sql), u""_s);
            if (c.pastEnd) rst->moveNext();
            // The two calls differ in the recordset argument as well: the object itself by
            // position, the shared pointer by name.
            answers[byPosition] =
                byPosition ? sfEditField(*rst, c.position, 250) : sfEditField(rst, c.field, 250);
            if (answers[byPosition].isEmpty()) {
                // The 250 is read from the pending edit. No update follows, so the case does not
                // ask for it to be stored.
                EXPECT_EQ(rst->value(c.position), 250);
            }
        }
        // Whole texts are compared, so a refusal must agree in its number and message too.
        EXPECT_EQ(answers[1], answers[0]);
    }
}

}  // namespace
