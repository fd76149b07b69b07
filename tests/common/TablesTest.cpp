/*
 * These tests run the data procedures on real files: executing SQL, reading rows into a
 * collection, testing for existence, clearing, copying between files, deleting tables and finding
 * the next number. Most of the procedures return an empty string on success and a message
 * otherwise, so many tests check both the message and the rows left behind. sfCnExecute is tested
 * itself and also serves to prepare data for other tests.
 */
#include <gtest/gtest.h>

#include "DataFile.h"
#include "common/M安全なプロシージャ.h"
#include "runtime/ado/Connection.h"

using namespace Qt::StringLiterals;
using vb::Variant;

namespace {

// Records what the toolkit tells the user.
class MessageRecorder {
public:
    MessageRecorder() {
        // Installing a sink returns the one before it, which is kept for the destructor. The
        // lambda holds this, so the recorder must stay at its address for as long as the sink is
        // installed.
        previous_ = setToolkitMessageSink([this](const QString& prompt) { messages.append(prompt); });
    }
    // Puts the earlier sink back, so no later message reaches a destroyed recorder. Nested
    // recorders must end in reverse order, as local objects do.
    ~MessageRecorder() { setToolkitMessageSink(previous_); }
    QStringList messages;

private:
    ToolkitMessageSink previous_;
};

// Each test starts with three accounts whose 順番 is 1, 2 and 41, and with an empty table. The gap
// before 41 lets the test of dfGetNewNo tell the highest number from the row count.
class Tables : public DataFileTest {
protected:
    void SetUp() override {
        file_ = makeFile(
            u"company.mdb"_s,
            {u"CREATE TABLE T_科目 (ID COUNTER PRIMARY KEY, 名称 TEXT(50), 順番 LONG)",
             u"INSERT INTO T_科目 (名称, 順番) VALUES ('現金', 1)",
             u"INSERT INTO T_科目 (名称, 順番) VALUES ('預金', 2)",
             u"INSERT INTO T_科目 (名称, 順番) VALUES ('売掛金', 41)", u"CREATE TABLE T_空 (No LONG)"});
    }
    QString file_;
};

TEST_F(Tables, RefusalsOfEveryProcedure) {
    // Stays null through the refused calls, which shows that the output collection is not created
    // before the arguments are checked.
    vb::CollectionPtr untouched;
    EXPECT_EQ(sfCnExecute(u"DELETE * FROM T_科目"_s, 1, file_), u"mdbのみ対応"_s);
    EXPECT_EQ(sfCnExecute(u""_s, 0, file_), u"str値 が空"_s);
    EXPECT_EQ(sfCnExecute(u"DELETE * FROM T_科目"_s, 0, u""_s), u"str値 が空"_s);
    EXPECT_EQ(sfCreateCollectionBySQL(u"SELECT * FROM T_科目"_s, 1, file_, u""_s, untouched),
              u"mdbのみ対応"_s);
    EXPECT_EQ(sfCreateCollectionBySQL(u""_s, 0, file_, u""_s, untouched), u"str値 が空"_s);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(sfCnCopyRecordsetData(1, file_, file_, u"T_科目"_s, Variant()), u"mdbのみ対応"_s);
    EXPECT_EQ(sfCnCopyRecordsetData(0, file_, u""_s, u"T_科目"_s, Variant()), u"str値 が空"_s);
    // The refused calls included two DELETE statements, so three remaining rows show that neither
    // ran.
    EXPECT_EQ(rowCount(file_, u"T_科目"_s), 3);
}

TEST_F(Tables, Execute) {
    ASSERT_EQ(
        sfCnExecute(u"UPDATE T_科目 SET T_科目.順番 = 順番 * 10 WHERE 名称 = '預金'"_s, 0, file_, u"pw"_s),
        u""_s);
    // The row had 順番 2, and 2 * 10 gives 20.
    EXPECT_EQ(scalar(file_, u"SELECT 順番 FROM T_科目 WHERE 名称 = '預金'"_s), 20);
    EXPECT_TRUE(sfCnExecute(u"DELETE * FROM T_無い"_s, 0, file_).startsWith(u"sfCnExecute\t-2147217865\t"_s));
    EXPECT_EQ(sfCnExecute(u"DELETE * FROM T_科目"_s, 0, path(u"missing.mdb"_s)),
              u"sfCnExecute\t-1\tsfGetConnect Err\n"_s);
    EXPECT_EQ(rowCount(file_, u"T_科目"_s), 3);
}

TEST_F(Tables, CollectionOfRows) {
    vb::CollectionPtr rows;
    ASSERT_EQ(sfCreateCollectionBySQL(u"SELECT ID, 名称 FROM T_科目 ORDER BY ID"_s, 0, file_, u"ID"_s, rows),
              u""_s);
    ASSERT_EQ(rows->count(), 3);
    // Positions in the collection count from 1, but the columns within a row from 0.
    EXPECT_EQ(rows->item(1)(0), 1);
    EXPECT_EQ(rows->item(1)(1), u"現金"_s);
    // The key is the ID as text, so "3" looks up by key where a number would look up by position.
    EXPECT_EQ(rows->item(u"3"_s)(1), u"売掛金"_s);
    // Two columns give the bounds 0..1.
    EXPECT_EQ(rows->item(2).asArray().ubound(1), 1);

    vb::CollectionPtr unkeyed;
    ASSERT_EQ(sfCreateCollectionBySQL(u"SELECT 名称 FROM T_科目"_s, 0, file_, u""_s, unkeyed, u"pw"_s),
              u""_s);
    EXPECT_EQ(unkeyed->count(), 3);

    vb::CollectionPtr none;
    ASSERT_EQ(sfCreateCollectionBySQL(u"SELECT * FROM T_空"_s, 0, file_, u"No"_s, none), u""_s);
    // A query without rows succeeds with an empty collection, not with a null pointer.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count(), 0);
}

TEST_F(Tables, DuplicateKeysEndTheReadingAfterAMessage) {
    MessageRecorder recorder;
    // 売掛金 now has the same 順番 as 預金, so the third row read repeats the key 2. The row inserted
    // next comes after it and must not be read.
    sfCnExecute(u"UPDATE T_科目 SET 順番 = 2 WHERE 順番 = 41"_s, 0, file_);
    sfCnExecute(u"INSERT INTO T_科目 (名称, 順番) VALUES ('未払金', 3)"_s, 0, file_);
    vb::CollectionPtr rows;
    EXPECT_EQ(
        sfCreateCollectionBySQL(u"SELECT 順番, 名称 FROM T_科目 ORDER BY ID"_s, 0, file_, u"順番"_s, rows),
        u"strKeyが重複しています"_s);
    // The two rows read before the duplicate stay in the collection, although the call reports
    // failure.
    EXPECT_EQ(rows->count(), 2);
    // The message names the key column, the repeated key and the second column of the offending
    // row.
    EXPECT_EQ(recorder.messages, QStringList{u"strKeyが重複しています 順番 2 売掛金"_s});

    // The same duplicate, but the row has no second column to show. The result is unchanged and
    // the count of messages stays at 1.
    EXPECT_EQ(sfCreateCollectionBySQL(u"SELECT 順番 FROM T_科目 ORDER BY ID"_s, 0, file_, u"順番"_s, rows),
              u"strKeyが重複しています"_s);
    EXPECT_EQ(recorder.messages.size(), 1);  // one column: no message
}

TEST_F(Tables, CollectionFailures) {
    vb::CollectionPtr rows;
    // The new row has Null as its key and is read last, so the three rows before it are already
    // collected when error 94 ends the reading.
    sfCnExecute(u"INSERT INTO T_科目 (名称, 順番) VALUES ('仮', NULL)"_s, 0, file_);
    EXPECT_TRUE(
        sfCreateCollectionBySQL(u"SELECT 順番, 名称 FROM T_科目 ORDER BY ID"_s, 0, file_, u"順番"_s, rows)
            .startsWith(u"sfCreateCollectionBySQL\t94\t"_s));
    EXPECT_EQ(rows->count(), 3);
    EXPECT_EQ(sfCreateCollectionBySQL(u"SELECT * FROM T_無い"_s, 0, file_, u""_s, rows),
              u"sfCreateCollectionBySQL\t-2\tsfOpenRecordsetBySQL Err\n"_s);
    EXPECT_EQ(sfCreateCollectionBySQL(u"SELECT * FROM T_科目"_s, 0, path(u"missing.mdb"_s), u""_s, rows),
              u"sfCreateCollectionBySQL\t-1\tsfGetConnect Err\n"_s);
}

TEST_F(Tables, ExistenceTellsNoRowsFromFailure) {
    struct Case {
        const char* label;
        QString sql;
        int16_t kind;
        bool exists;
        QString failureStart;
    };
    const Case cases[] = {
        {"rows", u"SELECT * FROM T_科目 WHERE 順番 = 2"_s, 0, true, u""_s},
        {"no rows", u"SELECT * FROM T_科目 WHERE 順番 = 99"_s, 0, false, u""_s},
        {"bad query", u"SELECT * FROM T_無い"_s, 0, false,
         u"sfCreateCollectionBySQL\t-2\tsfOpenRecordsetBySQL Err\n | "
         u"dfExistence\t-1\tsfCreateCollectionBySQL の呼び出しでエラー\n"_s},
        {"not a Jet file", u"SELECT * FROM T_科目"_s, 1, false,
         u"mdbのみ対応 | dfExistence\t-1\tsfCreateCollectionBySQL の呼び出しでエラー\n"_s},
    };
    for (const Case& c : cases) {
        // Starting from a marker shows that the failure text is emptied on success. False with an
        // empty text means no rows; false with a text means the query could not be run.
        QString failure = u"before"_s;
        EXPECT_EQ(dfExistence(c.sql, c.kind, file_, failure), c.exists) << c.label;
        EXPECT_EQ(failure, c.failureStart) << c.label;
    }
}

TEST_F(Tables, ClearTable) {
    // Seven more rows make ten with the three from SetUp.
    for (int i = 0; i < 7; ++i) sfCnExecute(u"INSERT INTO T_科目 (名称, 順番) VALUES ('x', 9)"_s, 0, file_);
    ASSERT_EQ(rowCount(file_, u"T_科目"_s), 10);
    // The unknown column is reported with 3265 and no row is lost, so the call must not empty the
    // table and then fail.
    EXPECT_TRUE(sfClearTableinJet(file_, u"T_科目"_s, u"無い"_s).startsWith(u"sfClearTableinJet\t3265\t"_s));
    EXPECT_EQ(rowCount(file_, u"T_科目"_s), 10);
    ASSERT_EQ(sfClearTableinJet(file_, u"T_科目"_s, u"ID"_s, u"pw"_s), u""_s);
    EXPECT_EQ(rowCount(file_, u"T_科目"_s), 0);

    sfCnExecute(u"INSERT INTO T_空 VALUES (1)"_s, 0, file_);
    // Empty, Null and empty text all mean that no numbering column is named, and the clearing
    // still succeeds.
    for (const Variant& none : {Variant(), Variant::null(), Variant(u""_s)}) {
        ASSERT_EQ(sfClearTableinJet(file_, u"T_空"_s, none), u""_s);
        EXPECT_EQ(rowCount(file_, u"T_空"_s), 0);
    }
    EXPECT_EQ(sfClearTableinJet(path(u"missing.mdb"_s), u"T_空"_s, Variant()),
              u"sfClearTableinJet\t-1\tCan not cn.Open\n"_s);
}

// The next-year file empties its slip tables and expects their numbering to start again.
TEST_F(Tables, ClearTableRestartsTheNumberingWhenAColumnIsNamed) {
    struct Case {
        const char* label;
        Variant column;
        QString resultStart;
        int rowsLeft;
        int nextId;
    };
    // Three rows use up the numbers 1 to 3. Naming the counter column brings the next ID back to
    // 1; without it the next is 4. The failing case keeps both its rows and its counter.
    const Case cases[] = {
        {"numbering column", u"ID"_s, u""_s, 0, 1},
        {"none named: the counter goes on", Variant(), u""_s, 0, 4},
        {"a column the table lacks", u"無い"_s, u"sfClearTableinJet\t3265\t"_s, 3, 4},
    };
    int fileNo = 0;
    for (const Case& c : cases) {
        // A new file for each case, since the counter survives the deletion of rows and would
        // affect the next case.
        const QString file =
            makeFile(u"numbering%1.mdb"_s.arg(++fileNo),
                     {u"CREATE TABLE T_科目 (ID COUNTER PRIMARY KEY, 名称 TEXT(50))",
                      u"INSERT INTO T_科目 (名称) VALUES ('a')", u"INSERT INTO T_科目 (名称) VALUES ('b')",
                      u"INSERT INTO T_科目 (名称) VALUES ('c')"});
        const QString result = sfClearTableinJet(file, u"T_科目"_s, c.column);
        // Every string starts with an empty one, so an expected success has to be checked with
        // isEmpty instead.
        EXPECT_TRUE(c.resultStart.isEmpty() ? result.isEmpty() : result.startsWith(c.resultStart)) << c.label;
        EXPECT_EQ(rowCount(file, u"T_科目"_s), c.rowsLeft) << c.label;
        ASSERT_EQ(sfCnExecute(u"INSERT INTO T_科目 (名称) VALUES ('新')"_s, 0, file), u""_s) << c.label;
        EXPECT_EQ(scalar(file, u"SELECT ID FROM T_科目 WHERE 名称 = '新'"_s), c.nextId) << c.label;
    }
}

// Adds a second file whose table has the same columns, five rows and a unique index on 名称 that the
// source lacks. Source and target share no names, so it is plain which rows are present after a
// copy.
class CopyBetweenFiles : public Tables {
protected:
    void SetUp() override {
        // The base must run first, as it makes the source file that the copies read.
        Tables::SetUp();
        target_ = makeFile(u"local.mdb"_s,
                           {u"CREATE TABLE T_科目 (ID COUNTER PRIMARY KEY, 名称 TEXT(50), 順番 LONG)",
                            u"CREATE UNIQUE INDEX 名称 ON T_科目 (名称)"});
        for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"})
            sfCnExecute(
                u"INSERT INTO T_科目 (名称, 順番) VALUES ('"_s + QString::fromUtf16(name) + u"', 0)"_s, 0,
                target_);
    }
    // Joins the names in sorted order, so two tables can be compared whatever the order of their
    // rows.
    QString names(const QString& file) const {
        QStringList out;
        vb::CollectionPtr rows;
        sfCreateCollectionBySQL(u"SELECT 名称 FROM T_科目 ORDER BY 名称"_s, 0, file, u""_s, rows);
        for (const Variant& row : *rows) out << vb::CStr(row(0));
        return out.join(u',');
    }
    QString target_;
};

TEST_F(CopyBetweenFiles, ReplacesTheTargetRows) {
    ASSERT_EQ(sfCnCopyRecordsetData(0, file_, target_, u"T_科目"_s, u"ID"_s, u"pw"_s), u""_s);
    EXPECT_EQ(names(target_), names(file_));
    EXPECT_EQ(scalar(target_, u"SELECT 順番 FROM T_科目 WHERE 名称 = '売掛金'"_s), 41);
}

TEST_F(CopyBetweenFiles, AnEmptySourceEmptiesTheTarget) {
    // The source has no rows, and the copy must still clear the five rows of the target.
    sfCnExecute(u"DELETE * FROM T_科目"_s, 0, file_);
    ASSERT_EQ(sfCnCopyRecordsetData(0, file_, target_, u"T_科目"_s, Variant()), u""_s);
    EXPECT_EQ(rowCount(target_, u"T_科目"_s), 0);
}

TEST_F(CopyBetweenFiles, AFailedCopyLeavesTheTargetAsItWas) {
    // The second 現金 breaks the target's unique index half-way through the copy.
    sfCnExecute(u"UPDATE T_科目 SET 名称 = '現金' WHERE 順番 = 41"_s, 0, file_);
    const QString result = sfCnCopyRecordsetData(0, file_, target_, u"T_科目"_s, u"ID"_s);
    // The inner line comes from the copying step and the outer one from the procedure that was
    // called, so start and end are checked apart.
    EXPECT_TRUE(result.startsWith(u"sfCopyRecordsetData\t-2147467259\t"_s)) << result.toStdString();
    EXPECT_TRUE(result.endsWith(u" | sfCnCopyRecordsetData\t-2\tsfCopyRecordset の呼び出しでエラー\n"_s));
    // The old rows must be back although the copy replaces them, so clearing and copying have to
    // succeed or fail together.
    EXPECT_EQ(names(target_), u"a,b,c,d,e"_s);
}

TEST_F(CopyBetweenFiles, OpeningFailures) {
    EXPECT_EQ(sfCnCopyRecordsetData(0, path(u"missing.mdb"_s), target_, u"T_科目"_s, Variant()),
              u"sfCnCopyRecordsetData\t-1\tsfGetConnect Err\n"_s);
    // The missing table is already noticed when the target is cleared, hence the message about
    // sfClearTableinJet.
    EXPECT_EQ(sfCnCopyRecordsetData(0, file_, target_, u"T_無い"_s, Variant()),
              u"sfCnCopyRecordsetData\t-1\tsfClearTableinJet Err\n"_s);
    EXPECT_EQ(names(target_), u"a,b,c,d,e"_s);
}

TEST_F(Tables, DeleteTable) {
    EXPECT_TRUE(dfDeleteTable(file_, u"T_空"_s, u"pw"_s));
    EXPECT_FALSE(dfIsTableInFile(file_, u"T_空"_s));
    // Deleting a table that is already gone counts as success: the answer tells whether the table
    // is absent afterwards. A missing file or an empty name gives false.
    EXPECT_TRUE(dfDeleteTable(file_, u"T_空"_s));
    EXPECT_FALSE(dfDeleteTable(path(u"missing.mdb"_s), u"T_科目"_s));
    EXPECT_FALSE(dfDeleteTable(file_, u""_s));
    EXPECT_TRUE(dfIsTableInFile(file_, u"T_科目"_s));
}

TEST_F(Tables, NewNumber) {
    std::shared_ptr<ado::Connection> connection;
    ASSERT_EQ(sfGetConnect(connection, file_), u""_s);
    // The next number is the highest plus one, 41 + 1, and not the row count plus one. A table
    // without rows starts at 1.
    EXPECT_EQ(dfGetNewNo(connection, u"T_科目"_s, u"順番"_s), 42);
    EXPECT_EQ(dfGetNewNo(connection, u"T_空"_s, u"No"_s), 1);
    // 0 stands for failure, here for a missing table and below for a closed connection. Callers
    // must check for it before using the number.
    EXPECT_EQ(dfGetNewNo(connection, u"T_無い"_s, u"No"_s), 0);
    connection->close();
    EXPECT_EQ(dfGetNewNo(connection, u"T_科目"_s, u"順番"_s), 0);
}

}  // namespace
