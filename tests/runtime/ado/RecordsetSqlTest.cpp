/*
 * Checks recordsets opened on SQL statements against a database file: the types and values they
 * take from their columns, the writes they pass on, the conflicts and errors that come back, and
 * the fields and rows the connection reads without a recordset. The tests work on the connection
 * cn_, and a write made through a recordset is confirmed by a separate query with scalar().
 * Changes by others come from a second connection or a plain sqlite3 handle on path_. Expected
 * counts rest on the starting rows, of which T_取引先 has three.
 */
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "SqlFixture.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/SqlRows.h"
#include "runtime/jet/SharedConnection.h"

using namespace ado;

using RecordsetSql = SqlFixture;

TEST_F(RecordsetSql, FieldsTakeTheTypesOfTheirColumns) {
    auto rs = open(u"SELECT T_取引先.* FROM T_取引先 ORDER BY コード"_s);
    struct Expected {
        const char16_t* name;
        int32_t type;
        int32_t size;
    };
    const std::vector<Expected> expected = {
        {u"ID", adInteger, 4},    {u"コード", adVarWChar, 10}, {u"名前", adVarWChar, 50},
        {u"残高", adCurrency, 8}, {u"登録日", adDate, 8},      {u"有効", adBoolean, 2},
    };
    // Stops the test on a wrong count, as the loop uses one index for both lists. The fields must
    // come in the order of the table's columns.
    ASSERT_EQ(rs->fields().count(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Field& f = rs->fields()[int(i)];
        EXPECT_EQ(f.name(), QString::fromUtf16(expected[i].name));
        EXPECT_EQ(f.type(), expected[i].type) << i;
        EXPECT_EQ(f.definedSize(), expected[i].size) << i;
        EXPECT_TRUE(f.attributes() & adFldUpdatable) << i;
    }
    EXPECT_EQ(rs->recordCount(), 3);
    // The raw value counts ten-thousandths, so 15002500 is 1500.25.
    EXPECT_EQ(rs->value(u"残高"_s).asCurrency(), vb::Currency::fromRaw(15002500));
    EXPECT_EQ(vb::CStr(rs->value(u"登録日"_s)), u"2024/04/01"_s);
    EXPECT_TRUE(rs->value(u"有効"_s).identical(true));
    rs->moveNext();
    // The time appears in the text only where the value has one: the first row gave the date
    // alone, while this one adds 9:30:00.
    EXPECT_EQ(vb::CStr(rs->value(u"登録日"_s)), u"2024/05/10 9:30:00"_s);
    rs->moveNext();
    EXPECT_TRUE(rs->value(u"名前"_s).isNull());
}

TEST_F(RecordsetSql, UpdateAddNewAndDeleteWriteThroughAtOnce) {
    auto rs = open(u"SELECT * FROM T_取引先 WHERE コード = 'A01'"_s);
    rs->setValue(u"名前"_s, u"青葉商事株式会社"_s);
    rs->setValue(u"残高"_s, vb::Currency(2000));
    rs->update();
    EXPECT_EQ(vb::CStr(scalar(u"SELECT 名前 FROM T_取引先 WHERE コード = 'A01'"_s)), u"青葉商事株式会社"_s);

    rs->addNew();
    // Only two columns are set. The key and the default of 有効 come from the database, so update()
    // has to read the row back to show them.
    rs->setValue(u"コード"_s, u"D04"_s);
    rs->setValue(u"登録日"_s, u"2024/06/30"_s);
    rs->update();
    // The saved row stays current, although D04 does not meet the statement's own condition on
    // コード.
    EXPECT_EQ(vb::CLng(rs->value(u"ID"_s)), 4) << "the numbered key is read back";
    EXPECT_TRUE(rs->value(u"有効"_s).identical(true)) << "the column's default is read back";
    EXPECT_EQ(vb::CStr(scalar(u"SELECT 登録日 FROM T_取引先 WHERE ID = 4"_s)), u"2024/06/30"_s);

    rs->moveFirst();
    rs->deleteRecord();
    // Three rows at the start, one added and one deleted. The next line makes sure that it was A01
    // that went; scalar() gives Empty when no row is found.
    EXPECT_EQ(vb::CLng(scalar(u"SELECT Count(*) FROM T_取引先"_s)), 3);
    EXPECT_TRUE(scalar(u"SELECT ID FROM T_取引先 WHERE コード = 'A01'"_s).isEmpty());

    rs->moveLast();
    rs->setValue(u"名前"_s, u"未保存"_s);
    EXPECT_EQ(VB_ERROR_OF(rs->close()), err::kNotAllowedInContext) << "an unsaved edit is not dropped unseen";
    // The refused close leaves the recordset open and its edit pending, so the edit must be
    // cancelled before a close can succeed.
    rs->cancelUpdate();
    rs->close();
}

TEST_F(RecordsetSql, RowChangedUnderneathIsAnOptimisticConflict) {
    auto rs = open(u"SELECT * FROM T_取引先 ORDER BY ID"_s);
    auto other = connect();
    // Changes the row after rs has read it. The edit below touches another column, 名前, and is
    // still a conflict: it is the row that must be unchanged, not just the column being written.
    other->execute(u"UPDATE T_取引先 SET 残高 = 777 WHERE ID = 1"_s);

    rs->setValue(u"名前"_s, u"上書き"_s);
    EXPECT_EQ(VB_ERROR_OF(rs->update()), err::kRowChanged);
    // The failed update wrote nothing: the old name stands beside the 777 of the other connection.
    EXPECT_EQ(vb::CStr(scalar(u"SELECT 名前 & '/' & 残高 FROM T_取引先 WHERE ID = 1"_s)), u"青葉商事/777"_s);
    EXPECT_EQ(cn_->errors().size(), 1u);
    // Without this the moveNext below would try to save the pending edit and meet the same
    // conflict again.
    rs->cancelUpdate();

    other->execute(u"DELETE FROM T_取引先 WHERE ID = 2"_s);
    rs->moveNext();
    // A row that has vanished is reported with the same number as one that was changed.
    EXPECT_EQ(VB_ERROR_OF(rs->deleteRecord()), err::kRowChanged);

    // Takes the rows from the file again and stands on the first, ID 1, so the next write is
    // compared with the 777 now stored there.
    rs->requery();
    rs->setValue(u"名前"_s, u"上書き"_s);
    rs->update();  // read again: no conflict
    EXPECT_EQ(vb::CStr(scalar(u"SELECT 名前 FROM T_取引先 WHERE ID = 1"_s)), u"上書き"_s);
}

TEST_F(RecordsetSql, DuplicateKeyRaisesTheProvidersNumber) {
    auto rs = open(u"SELECT * FROM T_取引先"_s);
    rs->addNew();
    rs->setValue(u"コード"_s, u"B02"_s);
    EXPECT_EQ(VB_ERROR_OF(rs->update()), -2147467259);
    EXPECT_EQ(rs->editMode(), adEditAdd) << "the new row waits to be corrected or cancelled";
    // Corrects the key of the same new row, with no second addNew.
    rs->setValue(u"コード"_s, u"E05"_s);
    rs->update();
    // Three rows and the corrected one make 4, so the refused attempt left nothing behind.
    EXPECT_EQ(vb::CLng(scalar(u"SELECT Count(*) FROM T_取引先"_s)), 4);
}

TEST_F(RecordsetSql, ForwardOnlyAndReadOnlyRecordsets) {
    auto rs = open(u"SELECT * FROM T_取引先"_s, adOpenForwardOnly, adLockReadOnly);
    // A forward-only recordset does not tell how many rows it has and answers -1.
    EXPECT_EQ(rs->recordCount(), -1);
    rs->moveNext();
    EXPECT_EQ(VB_ERROR_OF(rs->moveFirst()), err::kFetchBackward);
    EXPECT_EQ(VB_ERROR_OF(rs->clone()), err::kNotSupported);
    EXPECT_EQ(VB_ERROR_OF(rs->setValue(u"名前"_s, u"x"_s)), err::kNotSupported);
    EXPECT_FALSE(rs->supports(adAddNew));
    // Going to the last row is still allowed, because it leads forward; moveFirst was refused for
    // leading back.
    rs->moveLast();
    EXPECT_EQ(vb::CStr(rs->value(u"コード"_s)), u"C03"_s);

    // Calls Recordset::open directly, as the open() helper of these tests gives a writable
    // recordset when no types are named and would hide these defaults.
    auto defaults = std::make_shared<Recordset>();
    defaults->open(u"SELECT * FROM T_取引先"_s, cn_);
    EXPECT_EQ(defaults->cursorType(), adOpenForwardOnly);
    EXPECT_EQ(defaults->lockType(), adLockReadOnly);
}

TEST_F(RecordsetSql, ComputedAndJoinedColumnsCannotBeWritten) {
    auto sums = open(u"SELECT Sum(残高) AS 合計, Count(*) AS 件数, Max(登録日) AS 最終 FROM T_取引先"_s);
    // Sum and Max keep the type of the column they work on, Currency and Date, while Count gives a
    // Long.
    EXPECT_EQ(sums->fields()[u"合計"_s].type(), adCurrency);
    EXPECT_EQ(sums->value(u"合計"_s).asCurrency(), vb::Currency::fromRaw(15202500));
    EXPECT_EQ(sums->fields()[u"件数"_s].type(), adInteger);
    EXPECT_EQ(sums->fields()[u"最終"_s].type(), adDate);
    EXPECT_FALSE(sums->fields()[0].attributes() & adFldUpdatable);
    // The refusal belongs to the field, hence kMultipleStep. A recordset that is read-only as a
    // whole answers kNotSupported instead.
    EXPECT_EQ(VB_ERROR_OF(sums->setValue(0, 1)), err::kMultipleStep);

    auto joined =
        open(u"SELECT T_伝票.ID, T_明細.金額 FROM T_伝票 INNER JOIN T_明細 ON T_伝票.ID = T_明細.ID"_s);
    EXPECT_EQ(joined->recordCount(), 4);
    // 金額 is a plain column of its table, but here it is reached through a join, and that alone
    // makes it unwritable.
    EXPECT_EQ(VB_ERROR_OF(joined->setValue(1, 5)), err::kMultipleStep);
}

TEST_F(RecordsetSql, RequeryReadsAgainAndKeepsTheFilter) {
    auto rs = open(u"T_取引先"_s);  // a table name alone: all its rows
    rs->setFilter(u"残高 > 10"_s);
    EXPECT_EQ(rs->recordCount(), 2);
    cn_->execute(u"INSERT INTO T_取引先 (コード, 残高) VALUES ('Z99', 50)"_s);
    // The new row has 50 and would pass the filter, but an open recordset does not see it until
    // requery(). The count then goes from 2 to 3; had the filter been lost, it would be 4.
    EXPECT_EQ(rs->recordCount(), 2);
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST_F(RecordsetSql, BatchAndDisconnectedRecordsetsKeepChangesInMemory) {
    auto batch = open(u"SELECT * FROM T_取引先"_s, adOpenStatic, adLockBatchOptimistic);
    batch->setValue(u"名前"_s, u"メモリだけ"_s);
    batch->update();
    auto disconnected = open(u"SELECT * FROM T_取引先"_s);
    // From here on there is no connection to write to, so the delete below removes the row from
    // memory alone.
    disconnected->setActiveConnection(nullptr);
    disconnected->deleteRecord();
    // Both checks read the file: update() in batch mode did not reach the name, and the delete did
    // not reach the row count.
    EXPECT_EQ(vb::CStr(scalar(u"SELECT 名前 FROM T_取引先 WHERE ID = 1"_s)), u"青葉商事"_s);
    EXPECT_EQ(vb::CLng(scalar(u"SELECT Count(*) FROM T_取引先"_s)), 3);
}

TEST_F(RecordsetSql, ClosedConnectionAndBadStatements) {
    auto closed = std::make_shared<Connection>();
    Recordset rs;
    EXPECT_EQ(VB_ERROR_OF(rs.open(u"SELECT * FROM T_取引先"_s, closed)), err::kConnectionUnusable);
    // The same recordset is used again: the failed open before it left it closed, or this one
    // would fail with kObjectOpen.
    EXPECT_EQ(VB_ERROR_OF(rs.open(u"SELECT * FROM T_無い"_s, cn_)), -2147217865);
    EXPECT_EQ(rs.state(), adStateClosed);
    // One error and not two, since the first failure concerned the other connection and is not
    // recorded here.
    EXPECT_EQ(cn_->errors().size(), 1u);
}

// A computed column none of whose values tells a type (no row, or Null in every row) takes the type
// of the column an IIf chooses between it and a number or Null, as the file declares it.
TEST_F(RecordsetSql, AComputedColumnWithoutValuesTakesTheTypeOfTheColumnItChooses) {
    // ID = 0 matches no row, so most cases have no value to go by. In the third there are rows,
    // but each gives Null. In the sixth the one row gives 8, and that value outweighs the text
    // column in the other branch. In the seventh both branches are plain numbers, so no column can
    // tell and the type falls back to text.
    const struct {
        const char16_t* sql;
        int32_t type;
    } cases[] = {
        {u"SELECT IIf(ID = 2, 8, ID) AS 値 FROM T_取引先 WHERE ID = 0", adInteger},
        {u"SELECT IIf(ID = 2, 残高, 0) AS 値 FROM T_取引先 WHERE ID = 0", adCurrency},
        {u"SELECT IIf(ID > 0, Null, 残高) AS 値 FROM T_取引先", adCurrency},
        {u"SELECT IIf(有効, 8, IIf(ID = 1, Null, 登録日)) AS 値 FROM T_取引先 WHERE ID = 0", adDate},
        {u"SELECT T_取引先.*, IIf(ID = 2, 8, 残高) AS 値, 名前 AS 名 FROM T_取引先 WHERE ID = 0", adCurrency},
        {u"SELECT IIf(ID = 1, 8, 名前) AS 値 FROM T_取引先 WHERE ID = 1", adInteger},  // its value tells
        {u"SELECT IIf(ID = 2, 8, 9) AS 値 FROM T_取引先 WHERE ID = 0", adVarWChar},    // nothing tells
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf16(c.sql);
        const std::vector<FieldDef> fields = cn_->readFields(sql);
        // Looked up by name because the column is not always the first: in one case it follows all
        // those of T_取引先.*.
        const auto value =
            std::find_if(fields.begin(), fields.end(), [](const FieldDef& f) { return f.name == u"値"; });
        ASSERT_NE(value, fields.end()) << sql.toStdString();
        EXPECT_EQ(value->type, c.type) << sql.toStdString();
        // Opening a recordset must come to the same type as the description alone.
        EXPECT_EQ(open(sql)->fields()[u"値"_s].type(), c.type) << sql.toStdString();
    }
}

// The read-only values of a source are the fields and values a recordset opened on it shows.
TEST_F(RecordsetSql, ReadValuesGivesWhatARecordsetReads) {
    for (const QString& sql : {
             u"SELECT * FROM T_取引先 ORDER BY ID"_s,
             u"T_取引先"_s,
             u"[T_明細]"_s,
             u"SELECT 伝.ID, 伝.日付, 明.金額 * 2 AS 二倍, Sum(明.金額) AS 計, IIf(伝.ID = 1, True, False) "
             u"AS 初 "
             u"FROM T_伝票 AS 伝 LEFT JOIN T_明細 AS 明 ON 伝.ID = 明.ID GROUP BY 伝.ID, 伝.日付, 明.金額"_s,
             u"SELECT * FROM T_取引先 WHERE ID = 0"_s,
             u"SELECT Max(明.ID) AS 最大, Min(明.金額) AS 最小, Count(*) AS 数 FROM T_明細 AS 明"_s,
         }) {
        const SqlValues values = cn_->readValues(sql);
        const std::vector<FieldDef> described = cn_->readFields(sql);
        const auto rs = open(sql);
        // The three sizes are made equal before the loop below uses one index for all of them.
        ASSERT_EQ(values.fields.size(), size_t(rs->fields().count())) << sql.toStdString();
        ASSERT_EQ(described.size(), size_t(rs->fields().count())) << sql.toStdString();
        for (size_t f = 0; f < values.fields.size(); ++f) {
            const Field& field = rs->fields()[int(f)];
            EXPECT_EQ(values.fields[f].name, field.name());
            EXPECT_EQ(values.fields[f].type, field.type()) << field.name().toStdString();
            EXPECT_EQ(described[f].name, field.name());
            EXPECT_EQ(described[f].type, field.type()) << field.name().toStdString();
            EXPECT_EQ(described[f].definedSize, field.definedSize()) << field.name().toStdString();
            EXPECT_EQ(described[f].attributes, field.attributes()) << field.name().toStdString();
        }
        ASSERT_EQ(values.rows.size(), size_t(rs->recordCount())) << sql.toStdString();
        for (size_t r = 0; r < values.rows.size(); ++r, rs->moveNext()) {
            // Done only when there is a row: the statement with ID = 0 gives none, and moveFirst
            // on an empty recordset is an error. The loop head then moves the recordset along with
            // r.
            if (r == 0) rs->moveFirst();
            for (size_t f = 0; f < values.fields.size(); ++f)
                EXPECT_TRUE(values.rows[r][f].identical(rs->value(int(f)))) << sql.toStdString() << " " << r;
        }
    }
    EXPECT_EQ(VB_ERROR_OF(cn_->readValues(u"SELECT * FROM T_無い"_s)), -2147217865);
    // Of all the statements read here only the last failed, and it alone is recorded.
    EXPECT_EQ(cn_->errors().size(), 1u);
}

// A statement's description is kept from a read of its rows only while the file reads the same: a
// change by the connection, by another program, or of the schema is described anew, and a stored
// value its column cannot hold is reported again.
TEST_F(RecordsetSql, AKeptDescriptionFollowsEveryChangeOfTheFile) {
    // The type of this column depends on the stored data: a number while 有効 is true for A01, text
    // once it is false. A stale description therefore shows at once as a wrong type.
    const QString sql = u"SELECT IIf(有効, 残高, 名前) AS 値 FROM T_取引先 WHERE コード = 'A01'"_s;
    const auto typeOfValue = [&] { return cn_->readFields(sql).at(0).type; };
    const auto byAnotherProgram = [&](const char* change) {
        // A handle of its own, so the change goes past cn_, which has to notice it from the file.
        sqlite3* other = jet::openDataHandle(path_, false);
        jet::execOn(other, change);
        sqlite3_close_v2(other);
    };
    // Reads the rows first, so that there is a description to be kept when the type is asked for
    // next.
    cn_->readValues(sql);
    ASSERT_EQ(typeOfValue(), adDouble);

    cn_->execute(u"UPDATE T_取引先 SET 有効 = False WHERE コード = 'A01'"_s);
    EXPECT_EQ(typeOfValue(), adVarWChar) << "changed through the connection";
    byAnotherProgram("UPDATE T_取引先 SET 有効 = -1 WHERE コード = 'A01'");
    EXPECT_EQ(typeOfValue(), adDouble) << "changed by another program";

    cn_->beginTrans();
    cn_->execute(u"UPDATE T_取引先 SET 有効 = False WHERE コード = 'A01'"_s);
    EXPECT_EQ(typeOfValue(), adVarWChar) << "inside the connection's transaction";
    // Undoes the change, so a description taken inside the transaction must not survive it any
    // more than one from before would have survived the change.
    cn_->rollbackTrans();
    EXPECT_EQ(typeOfValue(), adDouble) << "after the rollback";

    const QString lines = u"SELECT * FROM T_明細"_s;
    cn_->readValues(lines);
    ASSERT_EQ(cn_->readFields(lines).size(), 4u);
    cn_->execute(u"ALTER TABLE T_明細 ADD COLUMN 区分 SHORT"_s);
    EXPECT_EQ(cn_->readFields(lines).size(), 5u) << "the schema changed";

    // A SHORT holds at most 32767, but the plain handle stores 70000 all the same. readFields has
    // just described this statement without error and must now fail instead of repeating that
    // answer.
    byAnotherProgram("UPDATE T_明細 SET 区分 = 70000 WHERE 順番 = 3");
    EXPECT_NE(VB_ERROR_OF(cn_->readFields(lines)), 0) << "a value too large for its column";
}

// A read of rows after a description of the same statement gives the rows the file holds then: the
// rows the description read serve it only while nothing changed, and only the statement described.
TEST_F(RecordsetSql, ReadingAfterADescriptionGivesTheRowsTheFileHoldsThen) {
    const auto amounts = [&](const QString& statement) {
        QStringList texts;
        // Takes the last column of each row, so the statements below must put 金額 last.
        for (const auto& row : cn_->readValues(statement).rows) texts << vb::CStr(row.back());
        return texts.join(u' ');
    };
    const auto byAnotherProgram = [&](const char* change) {
        sqlite3* other = jet::openDataHandle(path_, false);
        jet::execOn(other, change);
        sqlite3_close_v2(other);
    };
    struct Case {
        const char* name;
        QString described;
        std::function<void()> change;  // between the description and the read
        QString read;
        QString expected;
    };
    // The cases run in order on one file: the 250 written in the second is still there in the
    // third, which expects 1 250 999. Each describes a differently worded statement, so that
    // nothing read for an earlier case can answer for it.
    const Case cases[] = {
        {"nothing changed", u"SELECT 順番, 金額 FROM T_明細 WHERE ID = 1 ORDER BY 順番"_s, [] {},
         u"SELECT 順番, 金額 FROM T_明細 WHERE ID = 1 ORDER BY 順番"_s, u"100 200 999"_s},
        {"changed by another program", u"SELECT 金額 FROM T_明細 WHERE ID = 1 ORDER BY 順番"_s,
         [&] { byAnotherProgram("UPDATE T_明細 SET 金額 = 250 WHERE 順番 = 2"); },
         u"SELECT 金額 FROM T_明細 WHERE ID = 1 ORDER BY 順番"_s, u"100 250 999"_s},
        {"changed through the connection", u"SELECT 部門, 金額 FROM T_明細 WHERE ID = 1 ORDER BY 順番"_s,
         [&] { cn_->execute(u"UPDATE T_明細 SET 金額 = 1 WHERE ID = 1 AND 順番 = 1"_s); },
         u"SELECT 部門, 金額 FROM T_明細 WHERE ID = 1 ORDER BY 順番"_s, u"1 250 999"_s},
        {"another statement", u"SELECT ID, 金額 FROM T_明細 ORDER BY ID, 順番"_s, [] {},
         u"SELECT 金額 FROM T_明細 WHERE ID = 3"_s, u"300"_s},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(cn_->readFields(c.described).empty()) << c.name;
        c.change();
        EXPECT_EQ(amounts(c.read), c.expected) << c.name;
        // The second read must agree with the first, even where the first was served by rows the
        // description had read.
        EXPECT_EQ(amounts(c.read), c.expected) << c.name << ", read again";
    }
}

// A name finds the first field of that name in any spelling, however often fields are looked for.
TEST_F(RecordsetSql, ANameFindsTheFirstFieldOfThatNameEveryTime) {
    // The first two names differ in width and case alone and so count as the same name. Any
    // spelling must lead to index 0, and the second field can be reached by its position only.
    const auto rs = open(u"SELECT 伝.ID AS Ｋｅｙ, 明.ID AS key, 明.金額 FROM T_伝票 AS 伝, T_明細 AS 明"_s);
    // Repeated many times so that the answer cannot depend on how often names were looked up
    // before.
    for (int round = 0; round < 40; ++round) {
        EXPECT_EQ(rs->fields().indexOf(u"KEY"_s), 0);
        EXPECT_EQ(rs->fields().indexOf(u"key"_s), 0);
        EXPECT_EQ(rs->fields().indexOf(u"金額"_s), 2);
        // Only the beginning of 金額, which is no match; a missing name gives -1 here and not an
        // error.
        EXPECT_EQ(rs->fields().indexOf(u"金"_s), -1);
    }
    // A clone shares the rows and the index of their names.
    const auto clone = rs->clone();
    EXPECT_EQ(clone->fields().indexOf(u"ｋｅｙ"_s), 0);
    EXPECT_EQ(clone->fields().indexOf(u"key"_s), 0);
    EXPECT_EQ(clone->fields().indexOf(u"金額"_s), 2);
    EXPECT_EQ(clone->fields().indexOf(u"金"_s), -1);
}
