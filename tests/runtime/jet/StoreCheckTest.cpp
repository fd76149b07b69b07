/*
 * Sends values through plain and joined UPDATEs, INSERTs and bound parameters, then compares the
 * error number and, for most writes, what the table holds afterwards. errorOf turns a thrown error
 * into its number and gives 0 for none, so stored and refused values can share one table of cases.
 * The first two tests work on T and U of the fixture. The other two create a table W and stay
 * inside one transaction, where a statement is either kept and run again or prepared anew for each
 * write.
 */
#include "JetTestSupport.h"
#include "runtime/jet/JetError.h"

// Every value an INSERT or UPDATE writes into a column is checked against the column's Jet type and
// size and stored in that type's form; a refused value fails the whole statement.
namespace {

using jettest::rows;

class StoreCheck : public jettest::TempFile {
protected:
    void SetUp() override {
        db_ = createDb();
        // The row inserted into T takes ID 1 from the COUNTER, and its N = 1 matches K = 1 in U,
        // which the joined updates need.
        run(db_, {u"CREATE TABLE T (ID COUNTER PRIMARY KEY, N LONG, S SHORT, B BYTE, C CURRENCY, D DATETIME, "
                  u"Y YESNO, X TEXT(5), M MEMO, R DOUBLE)"_qs,
                  u"CREATE TABLE U (K LONG, V TEXT(10))"_qs, u"INSERT INTO T (N) VALUES (1)"_qs,
                  u"INSERT INTO U VALUES (1, '12')"_qs, u"INSERT INTO U VALUES (2, 'abc')"_qs});
    }
    jet::Database db_;
};

struct StoreCase {
    const char* statement;
    int error;             // 0: stored
    const char* expected;  // the row of T with ID 1 afterwards (N|S|B|C|D|Y|X)
};

TEST_F(StoreCheck, EachWritePathChecksAndConvertsItsValues) {
    const char* unchanged = "1|Null|Null|Null|Null|Null|Null";
    // BYTE rounds halves to the even number before the range check: 254.5 is stored as 254, while
    // 255.5 becomes 256 and overflows. CURRENCY keeps four decimals, and 45000 is a count of days
    // from 1899/12/30. TEXT(5) counts characters, not bytes, so five kana fit. In the last case K
    // = 2 meets no row of T, so 'abc' is never converted and no error arises.
    const std::vector<StoreCase> cases = {
        {"UPDATE T SET N = '42', S = '-7', B = 254.5 WHERE ID = 1", 0, "42|-7|254|Null|Null|Null|Null"},
        {"UPDATE T SET B = 255.5 WHERE ID = 1", vb::err::kOverflow, unchanged},
        {"UPDATE T SET C = '1,234.56789', D = '2024/2/29', Y = 'True', X = 'あいうえお' WHERE ID "
         "= 1",
         0, "1|Null|Null|1234.5679|2024/02/29|True|あいうえお"},
        {"UPDATE T SET D = 45000 WHERE ID = 1", 0, "1|Null|Null|Null|2023/03/15|Null|Null"},
        {"UPDATE T SET N = '12abc' WHERE ID = 1", jet::err::kTypeMismatch, unchanged},
        {"UPDATE T SET N = 2147483648 WHERE ID = 1", vb::err::kOverflow, unchanged},
        {"UPDATE T SET S = 40000 WHERE ID = 1", vb::err::kOverflow, unchanged},
        {"UPDATE T SET B = -1 WHERE ID = 1", vb::err::kOverflow, unchanged},
        {"UPDATE T SET C = 1e400 WHERE ID = 1", vb::err::kOverflow, unchanged},
        {"UPDATE T SET D = '2024-02-30' WHERE ID = 1", jet::err::kTypeMismatch, unchanged},
        {"UPDATE T SET X = 'abcdef' WHERE ID = 1", jet::err::kFieldTooSmall, unchanged},
        {"UPDATE T SET N = 5, X = 'abcdef' WHERE ID = 1", jet::err::kFieldTooSmall, unchanged},
        {"UPDATE T INNER JOIN U ON T.N = U.K SET T.N = U.V WHERE U.K = 1", 0,
         "12|Null|Null|Null|Null|Null|Null"},
        {"UPDATE U INNER JOIN T ON T.N = U.K SET T.N = U.V WHERE U.K = 2", 0, unchanged},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.statement);
        // Undoes the case before, and sets N back to 1 so that the joined updates find their row.
        db_.execute(
            u"UPDATE T SET N = 1, S = Null, B = Null, C = Null, D = Null, Y = Null, X = Null WHERE ID = 1"_qs);
        EXPECT_EQ(jettest::errorOf([&] { db_.execute(QString::fromUtf8(c.statement)); }), c.error);
        EXPECT_EQ(rows(db_, u"SELECT N, S, B, C, D, Y, X FROM T WHERE ID = 1"_qs),
                  QStringList{QString::fromUtf8(c.expected)});
    }
}

TEST_F(StoreCheck, InsertsAreCheckedByColumnNameAndByPosition) {
    EXPECT_EQ(jettest::errorOf([&] { db_.execute(u"INSERT INTO T (N, M) VALUES ('x', 'memo')"_qs); }),
              jet::err::kTypeMismatch);
    EXPECT_EQ(jettest::errorOf([&] { db_.execute(u"INSERT INTO U VALUES ('k', 'v')"_qs); }),
              jet::err::kTypeMismatch);
    // Adds two rows, (1, '12') and (2, 'abc'); both texts fit TEXT(5).
    EXPECT_EQ(jettest::errorOf([&] { db_.execute(u"INSERT INTO T (N, X) SELECT K, V FROM U"_qs); }), 0);
    EXPECT_EQ(jettest::errorOf([&] { db_.execute(u"INSERT INTO T (N) SELECT V FROM U"_qs); }),
              jet::err::kTypeMismatch)
        << "'abc' of the second row: the first row is not kept either";
    // The fixture's row and the two of the INSERT that succeeded; the refused statements added
    // none.
    EXPECT_EQ(rows(db_, u"SELECT Count(*) FROM T"_qs), QStringList{u"3"_qs});
    EXPECT_EQ(db_.execute(u"INSERT INTO T (N, D, R) VALUES ('7', '2024/04/01', '0.25')"_qs), 1);
    EXPECT_EQ(rows(db_, u"SELECT N, D, R FROM T WHERE N = 7"_qs), QStringList{u"7|2024/04/01|0.25"_qs});
    EXPECT_EQ(rows(db_, u"SELECT typeof(D) FROM T WHERE N = 7"_qs), QStringList{u"text"_qs});
    // Dates are stored as text, so this finds the row only if the converted '2024/04/01' has the
    // same form as the date literal.
    EXPECT_EQ(rows(db_, u"SELECT D FROM T WHERE N = 7 AND D = #2024/04/01#"_qs).size(), 1);
}

// The writes of a transaction keep the column types they were checked against while the schema
// stays; a statement run again after its column changed within the transaction is checked against
// the column as it is now.
TEST_F(StoreCheck, AWriteRunAgainAfterItsColumnChangedIsCheckedByTheNewColumn) {
    struct Change {
        const char* alter;
        const char* value;
        int error;
    };
    const std::vector<Change> changes = {
        {"ALTER TABLE W ALTER COLUMN V TEXT(3)", "abcd", jet::err::kFieldTooSmall},
        {"ALTER TABLE W ALTER COLUMN V TEXT(20)", "abcdefghijkl", 0},
        {"ALTER TABLE W ALTER COLUMN V LONG", "abc", jet::err::kTypeMismatch},
        {"ALTER TABLE W ALTER COLUMN V SHORT", "40000", vb::err::kOverflow},
    };
    run(db_, {u"CREATE TABLE W (K LONG, V TEXT(5))"_qs});
    jet::Transaction transaction(db_);
    // Prepared once and used for every change below, so its checks have to follow the column
    // through each ALTER.
    jet::Query insert = db_.query(u"INSERT INTO W (K, V) VALUES (?, ?)"_qs);
    const auto write = [&](const char* value) {
        insert.bind(1, 1);
        insert.bind(2, QString::fromUtf8(value));
        const int error = jettest::errorOf([&] { insert.next(); });
        // Ends the run even after an error, so that the statement can be bound again and is not
        // left open when the table is altered.
        insert.reset();
        return error;
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.alter);
        // Runs the statement against the column as it is before the change; "12" fits every type V
        // has at this point. The row is then deleted, so the ALTER has no value to convert.
        EXPECT_EQ(write("12"), 0);
        db_.execute(u"DELETE FROM W"_qs);
        db_.execute(QString::fromUtf8(c.alter));
        EXPECT_EQ(write(c.value), c.error);
    }
}

// Statements prepared one after the other, each freed before the next, whose texts differ only in
// the column written (so that the next can take the same memory): each value is checked against the
// column its own statement names.
TEST_F(StoreCheck, StatementsPreparedInTurnAreEachCheckedByTheirOwnColumn) {
    struct Write {
        const char* column;
        const char* value;
        int error;
        const char* stored;
    };
    // The same text gives different results by column: "abcd" is too long for A but no number for
    // B, and "12" stays text in A, becomes 12 in B and 12.0 in C, and is no date for D. For a
    // refused value the last field is left empty and not read.
    const std::vector<Write> writes = {
        {"A", "abcd", jet::err::kFieldTooSmall, ""},
        {"B", "abcd", jet::err::kTypeMismatch, ""},
        {"A", "12", 0, "text:'12'"},
        {"B", "12", 0, "integer:12"},
        {"C", "12", 0, "real:12.0"},
        {"D", "12", jet::err::kTypeMismatch, ""},
    };
    run(db_, {u"CREATE TABLE W (K LONG, A TEXT(3), B LONG, C DOUBLE, D DATETIME)"_qs});
    jet::Transaction transaction(db_);
    // Repeated so that a new statement has many chances to land in the memory of the one just
    // freed.
    for (int round = 0; round < 20; ++round) {
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(w.column) + " = " + w.value);
            db_.execute(u"DELETE FROM W"_qs);
            {
                // The block around this query frees it before the next one is prepared, also when
                // the value was refused.
                jet::Query insert =
                    db_.query(u"INSERT INTO W (K, "_qs + QString::fromUtf8(w.column) + u") VALUES (1, ?)"_qs);
                insert.bind(1, QString::fromUtf8(w.value));
                EXPECT_EQ(jettest::errorOf([&] { insert.next(); }), w.error);
            }
            if (w.error) continue;
            // Read natively, with typeof and quote, to see the stored form itself: '12' as text
            // and 12 as a number would otherwise look alike.
            jet::Query read =
                db_.queryNative(u"SELECT typeof("_qs + QString::fromUtf8(w.column) +
                                u") || ':' || quote("_qs + QString::fromUtf8(w.column) + u") FROM W"_qs);
            ASSERT_TRUE(read.next());
            EXPECT_EQ(vb::CStr(read.value(0)), QString::fromUtf8(w.stored));
        }
    }
}

}  // namespace
