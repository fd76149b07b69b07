/*
 * Loads slips, a header record with its detail lines, from an Access file through CProxy and
 * compares the resulting recordsets with the rows the database holds. The path is the same
 * throughout: a proxy gets its field descriptions and keys, sfDataSetLoad fetches raw rows and
 * keeps them, and sfSetRst writes them into the header and detail recordsets. Because the raw rows
 * stay behind, sfDataSetFrom一次 can rebuild the recordsets later without a query. The cases cover
 * reloads, undo, value conversion by field type, partial writes after a failure, and the
 * tab-separated error answers, where an empty string means success.
 */
#include <QFile>

#include "ProxyFixture.h"
#include "Server/CMeisai.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"

namespace {

// The @1 is a placeholder that the load replaces with the header's key, so loading slip 1 turns
// the condition into T_明細.ID=1.
const char* const kLinesSQL = "SELECT T_明細.* FROM T_明細 WHERE T_明細.ID=@1 ORDER BY T_明細.順番";

// Slips 1 to 3 are the common stock: slip 1 with two lines comes from the base fixture, slip 2 has
// none and slip 3 has three, so reloads can grow, shrink or empty the lines.
class ProxyLoad : public ProxyFixture {
protected:
    void SetUp() override {
        // The base must run first: the inserts below give no ID, so the numbers 2 and 3 depend on
        // slip 1 already being there. The detail rows name ID 3 literally, which also fixes the
        // order of the two slip inserts.
        ProxyFixture::SetUp();
        // Slip 2 has no lines; slip 3 has three.
        execute(
            "INSERT INTO T_伝票 (日付, 摘要, 金額, 確定, 順番, 編集中) VALUES (#2024/05/01#, '空', 0, False, "
            "2, 2)");
        execute(
            "INSERT INTO T_伝票 (日付, 摘要, 金額, 確定, 順番, 編集中) VALUES (#2024/06/01#, '三行', 3, "
            "False, 3, 2)");
        for (const char* sql : {"INSERT INTO T_明細 (ID, 順番, 削除, 科目, 金額) VALUES (3, 1, 2, '甲', 1)",
                                "INSERT INTO T_明細 (ID, 順番, 削除, 科目, 金額) VALUES (3, 2, 2, '乙', 1)",
                                "INSERT INTO T_明細 (ID, 順番, 削除, 科目, 金額) VALUES (3, 3, 2, '丙', 1)"})
            execute(sql);
    }

    static QString slipSql(int id) {
        return QStringLiteral("SELECT T_伝票.* FROM T_伝票 WHERE T_伝票.ID=%1").arg(id);
    }

    // A slip proxy that knows its keys, as the screens set it up.
    void createKeyedSlip(CProxy& proxy) {
        // A fatal failure in the helper returns only from the helper; the wrapper makes this
        // function stop as well, so keys are not set on a proxy without its recordsets.
        ASSERT_NO_FATAL_FAILURE(createSlipIn(proxy));
        ASSERT_EQ(proxy.sfSetIDName(texts({"ID"}), texts({"ID"}), texts({"明細ID"}), 0), QString());
    }

    // The detail SQL is set anew on each call because a load writes the replaced text back into
    // its argument. Without that, load(3) after load(1) would still ask for the lines of ID 1.
    QString load(int id, int16_t FrontorEnd = 0) {
        sub_ = texts({kLinesSQL});
        return proxy_.sfDataSetLoad(slipSql(id), sub_, vb::Variant::missing(), FrontorEnd);
    }

    // Reads the header's current record as text, so expected values can be written as plain
    // strings whatever the type of the field. CStr hides that type, which is why some cases check
    // it separately.
    QString header(const char* field) {
        return vb::CStr(proxy_.rstHeader()->value(QString::fromUtf8(field)));
    }

    // A member rather than a local of load(), so that a case can look at the SQL text as the load
    // left it.
    vb::Variant sub_;
};

TEST_F(ProxyLoad, FillsHeaderAndLinesAndKeepsTheReplacedDetailSql) {
    createKeyedSlip(proxy_);
    ASSERT_EQ(load(1), QString());
    const auto head = proxy_.rstHeader();
    EXPECT_EQ(head->recordCount(), 1);
    EXPECT_EQ(header("摘要"), QStringLiteral("家賃"));
    // The text comparison on the next line would also pass if the field held a string; this proves
    // the server's text was converted to a real date.
    EXPECT_TRUE(head->value(QStringLiteral("日付")).isDate());
    EXPECT_EQ(header("日付"), QStringLiteral("2024/04/01"));
    EXPECT_EQ(head->value(QStringLiteral("金額")).type(), vb::VarType::Currency);
    EXPECT_EQ(header("金額"), QStringLiteral("100000"));
    EXPECT_EQ(header("確定"), QStringLiteral("True"));
    EXPECT_EQ(lines(proxy_.rstSub(0)), QStringLiteral("地代:1 雑費:2"));
    EXPECT_EQ(vb::CStr(proxy_.rstSub(0)->value(QStringLiteral("科目"))), QStringLiteral("地代"));
    // The space after the 1 is part of the check: it shows that exactly the placeholder was
    // replaced and the ORDER BY part still follows.
    EXPECT_TRUE(vb::CStr(sub_(0)).contains(QStringLiteral("T_明細.ID=1 ")));
    // The raw rows are the server's texts.
    EXPECT_EQ(vb::CStr(proxy_.一次Data().Header(dataset::Value, 2)), QStringLiteral("家賃"));
}

// A load that finds no header must fail before it replaces anything, so both the visible
// recordsets and the raw rows behind them still belong to slip 1.
TEST_F(ProxyLoad, AHeaderNotFoundLeavesRecordsetsAndRawRowsAsTheyWere) {
    createKeyedSlip(proxy_);
    ASSERT_EQ(load(1), QString());
    EXPECT_EQ(load(99), QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(header("ID"), QStringLiteral("1"));
    EXPECT_EQ(lines(proxy_.rstSub(0)), QStringLiteral("地代:1 雑費:2"));
    EXPECT_EQ(vb::CStr(proxy_.一次Data().Header(dataset::Value, 0)), QStringLiteral("1"));
    // Rebuilding is the way to see the raw detail rows: had the failed load cleared or replaced
    // them, the lines would change here although they looked right above.
    ASSERT_EQ(proxy_.sfDataSetFrom一次(), QString());
    EXPECT_EQ(lines(proxy_.rstSub(0)), QStringLiteral("地代:1 雑費:2"));
}

// The same empty slip gives two results depending on what the proxy held before: no row when no
// lines were ever loaded, and one prepared row when lines had to be removed.
TEST_F(ProxyLoad, ASlipWithoutLinesGivesNoLineOnAFreshProxyAndOneBlankLineAfterLines) {
    createKeyedSlip(proxy_);
    ASSERT_EQ(load(2), QString());
    EXPECT_EQ(header("摘要"), QStringLiteral("空"));
    EXPECT_EQ(proxy_.rstSubRecordCount(0), 0);

    ASSERT_EQ(load(1), QString());
    ASSERT_EQ(load(2), QString());
    const auto rst = proxy_.rstSub(0);
    ASSERT_EQ(rst->recordCount(), 1);
    // Positions on the remaining row before its fields are read. It carries 順番 1 and 削除 2, while
    // the other fields checked are Null, so nothing of slip 1's first line is left in it.
    rst->moveFirst();
    EXPECT_EQ(vb::CStr(rst->value(QStringLiteral("順番"))), QStringLiteral("1"));
    EXPECT_EQ(vb::CStr(rst->value(QStringLiteral("削除"))), QStringLiteral("2"));
    EXPECT_TRUE(rst->value(QStringLiteral("科目")).isNull());
    EXPECT_TRUE(rst->value(QStringLiteral("明細ID")).isNull());
}

// Going from slip 3 to 1 shrinks the lines from three to two, and from 1 to 3 grows them from two
// to three. Both must come out alike for either value of the last load argument.
TEST_F(ProxyLoad, EmptyingFromEitherEndGivesTheSameRows) {
    struct Case {
        int first, second;
        const char* expected;
    };
    for (const Case& c : {Case{3, 1, "地代:1 雑費:2"}, Case{1, 3, "甲:1 乙:2 丙:3"}}) {
        QStringList results;
        for (int16_t end : {int16_t(0), int16_t(1)}) {
            // A new proxy for each end value gives both runs the same starting state; a shared one
            // would carry rows from the first run into the second.
            CProxy proxy;
            ASSERT_EQ(proxy.sfSetDBPath(0, path_), QString());
            createKeyedSlip(proxy);
            vb::Variant sub = texts({kLinesSQL});
            ASSERT_EQ(proxy.sfDataSetLoad(slipSql(c.first), sub, vb::Variant::missing(), end), QString());
            sub = texts({kLinesSQL});
            ASSERT_EQ(proxy.sfDataSetLoad(slipSql(c.second), sub, vb::Variant::missing(), end), QString());
            // The part after the slash is 科目 of the current row, so the comparison of the two
            // results covers the cursor position as well as the rows. It is also why the expected
            // text is matched as a prefix only.
            results << lines(proxy.rstSub(0)) + u'/' +
                           vb::CStr(proxy.rstSub(0)->value(QStringLiteral("科目")));
            EXPECT_EQ(proxy.rstHeader()->recordCount(), 1);
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_TRUE(results[0].startsWith(QString::fromUtf8(c.expected))) << results[0].toStdString();
    }
}

// Three sources are given different values so that the result tells which was used: 改 in the
// database, 書換 in the recordset and 地代 in the raw rows. The header must show 改 and the lines 地代.
TEST_F(ProxyLoad, ATableNumberOnASlipRereadsTheHeaderOnlyAndRebuildsTheLinesFromTheRawRows) {
    createKeyedSlip(proxy_);
    ASSERT_EQ(load(1), QString());
    execute(QStringLiteral("UPDATE T_伝票 SET 摘要='改' WHERE ID=1"));
    execute(QStringLiteral("UPDATE T_明細 SET 科目='改' WHERE ID=1"));
    proxy_.rstSub(0)->setValue(QStringLiteral("科目"), QStringLiteral("書換"));
    vb::Variant sub = texts({kLinesSQL});
    ASSERT_EQ(proxy_.sfDataSetLoad(slipSql(1), sub, vb::Variant(int16_t(0))), QString());
    EXPECT_EQ(header("摘要"), QStringLiteral("改"));
    EXPECT_EQ(lines(proxy_.rstSub(0)), QStringLiteral("地代:1 雑費:2"));
    // The placeholder is still in the text, which fits the lines not having been queried again.
    EXPECT_EQ(vb::CStr(sub(0)), QString::fromUtf8(kLinesSQL));
}

// Undo must restore changed fields and also drop rows added since the load: the third line
// appended here has to be gone afterwards.
TEST_F(ProxyLoad, UndoRebuildsHeaderAndLinesFromTheRawRowsWithoutTheDatabase) {
    createKeyedSlip(proxy_);
    ASSERT_EQ(load(1), QString());
    const auto head = proxy_.rstHeader();
    head->setValue(QStringLiteral("摘要"), QStringLiteral("変更"));
    head->setValue(QStringLiteral("確定"), false);
    head->update();
    const auto rst = proxy_.rstSub(0);
    rst->setValue(QStringLiteral("科目"), QStringLiteral("書換"));
    rst->addNew();
    rst->setValue(QStringLiteral("順番"), 3);
    rst->update();

    // From now on any use of the file would fail.
    const QString gone = dir_.filePath(QStringLiteral("gone.mdb"));
    // Pointing the proxy at a file that does not exist makes a hidden query visible: it would
    // return an error, or create the file, which the exists check below would catch.
    ASSERT_EQ(proxy_.sfSetDBPath(0, gone), QString());
    ASSERT_EQ(proxy_.sfDataSetFrom一次(), QString());
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_EQ(header("摘要"), QStringLiteral("家賃"));
    EXPECT_EQ(header("確定"), QStringLiteral("True"));
    // The pointer was fetched before the undo, so this also shows that the rebuild refills the
    // existing recordset; holders of the old pointer see the restored rows.
    EXPECT_EQ(lines(rst), QStringLiteral("地代:1 雑費:2"));
    EXPECT_EQ(vb::CStr(rst->value(QStringLiteral("科目"))), QStringLiteral("地代"));
}

// With two detail tables the rebuild has to pair each block of raw rows with the field description
// of its own table. Both tables are overwritten first, so a table that was skipped would still
// show 書換.
TEST_F(ProxyLoad, UndoOfTwoDetailTablesGivesEachTableItsOwnFields) {
    createSlipWithAccounts();
    ASSERT_EQ(proxy_.sfSetIDName(texts({"ID"}), texts({"ID"}), texts({"明細ID"}), 0), QString());
    vb::Variant sub = texts({kLinesSQL, "SELECT T_科目.* FROM T_科目 ORDER BY 順番"});
    ASSERT_EQ(proxy_.sfDataSetLoad(slipSql(1), sub), QString());
    proxy_.rstSub(0)->setValue(QStringLiteral("科目"), QStringLiteral("書換"));
    proxy_.rstSub(1)->setValue(QStringLiteral("名前"), QStringLiteral("書換"));

    ASSERT_EQ(proxy_.sfDataSetFrom一次(), QString());
    EXPECT_EQ(lines(proxy_.rstSub(0)), QStringLiteral("地代:1 雑費:2"));
    EXPECT_EQ(vb::CStr(proxy_.rstSub(1)->value(QStringLiteral("名前"))), QStringLiteral("現金"));
    EXPECT_EQ(proxy_.rstSubRecordCount(1), 2);
}

// In this mode there is a header and no detail table, so an empty Variant stands for the detail
// SQL. The second load must overwrite the row of the first; appending would give a count of 2.
TEST_F(ProxyLoad, AOneRecordReloadRewritesTheOneRow) {
    ASSERT_EQ(proxy_.sfSetType(enumOne), QString());
    int16_t no = 0;
    ASSERT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL), vb::Variant(), no, noExtras()), QString());
    vb::Variant none;
    ASSERT_EQ(proxy_.sfDataSetLoad(slipSql(1), none), QString());
    ASSERT_EQ(proxy_.sfDataSetLoad(slipSql(3), none), QString());
    EXPECT_EQ(proxy_.rstHeader()->recordCount(), 1);
    EXPECT_EQ(header("摘要"), QStringLiteral("三行"));
    EXPECT_EQ(header("日付"), QStringLiteral("2024/06/01"));
}

// Here there are only detail tables and the header argument stays empty. One text without rows
// makes the whole load fail, and the other table keeps what it had.
TEST_F(ProxyLoad, AllRowsWithOneEmptyTableChangeNothingEvenForTheOtherTable) {
    ASSERT_EQ(proxy_.sfSetType(enumAll), QString());
    // The create call writes the number of the new table into its third argument. Starting from -1
    // makes the check for 1 below meaningful.
    int16_t first = -1, second = -1;
    ASSERT_EQ(proxy_.sfDataSetCriate(vb::Variant(), QStringLiteral("SELECT T_科目.* FROM T_科目"), first,
                                     noExtras()),
              QString());
    ASSERT_EQ(proxy_.sfDataSetCriate(vb::Variant(), QString::fromUtf8(kLineSQL), second, noExtras()),
              QString());
    ASSERT_EQ(second, 1);
    vb::Variant accounts = QStringLiteral("SELECT T_科目.* FROM T_科目 ORDER BY 順番");
    ASSERT_EQ(proxy_.sfDataSetLoad(vb::Variant(), accounts, vb::Variant(int16_t(0))), QString());
    EXPECT_EQ(proxy_.rstSubRecordCount(0), 2);

    // The first text alone would give one account. The two accounts still counted afterwards show
    // that its result was not applied, because no line has ID 99.
    vb::Variant both =
        texts({"SELECT T_科目.* FROM T_科目 WHERE 順番=1", "SELECT T_明細.* FROM T_明細 WHERE ID=99"});
    EXPECT_EQ(proxy_.sfDataSetLoad(vb::Variant(), both, vb::Variant(int16_t(0))),
              QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(proxy_.rstSubRecordCount(0), 2);

    // Without a table number every text is loaded and the last table is rebuilt.
    vb::Variant all =
        texts({"SELECT T_科目.* FROM T_科目 WHERE 順番=1", "SELECT T_明細.* FROM T_明細 ORDER BY 明細ID"});
    ASSERT_EQ(proxy_.sfDataSetLoad(vb::Variant(), all), QString());
    EXPECT_EQ(lines(proxy_.rstSub(1)), QStringLiteral("地代:1 雑費:2 甲:1 乙:2 丙:3"));
    // The account text in this load selects a single row, so a count of 2 shows that recordset 0
    // was left alone.
    EXPECT_EQ(proxy_.rstSubRecordCount(0), 2);

    // With a table number and all the texts, that table reads its own text.
    vb::Variant again =
        texts({"SELECT T_科目.* FROM T_科目", "SELECT T_明細.* FROM T_明細 WHERE ID=3 ORDER BY 順番"});
    ASSERT_EQ(proxy_.sfDataSetLoad(vb::Variant(), again, vb::Variant(int16_t(1))), QString());
    EXPECT_EQ(lines(proxy_.rstSub(1)), QStringLiteral("甲:1 乙:2 丙:3"));
}

// Three raw rows meet five existing ones: the first three are rewritten in place and the last two
// deleted, with the cursor back on the first row.
TEST_F(ProxyLoad, LevelTwoRewritesTheFirstRowsAndDeletesTheRest) {
    createSlip();
    fillLines({1, 2, 3, 4, 5});
    const auto rst = proxy_.rstSub(0);
    // The bounds are inclusive: rows 0 to 2 by columns 0 to 4. Column 0 is the key 明細ID, column 2
    // the number shown after the colon and column 4 the name before it.
    vb::Array rows({{0, 2}, {0, 4}});
    for (int r = 0; r < 3; ++r) {
        rows(r, 0) = QString::number(10 + r);
        rows(r, 1) = QStringLiteral("1");
        rows(r, 2) = QString::number(3 - r);
        rows(r, 3) = QStringLiteral("2");
        // The middle row gets Null for its name, so it keeps L2 while its other columns are
        // written, which gives L2:2 in the result.
        rows(r, 4) = r == 1 ? vb::Variant::null() : vb::Variant(QStringLiteral("R%1").arg(r));
    }
    ASSERT_EQ(proxy_.sfSetRst(proxy_.テーブルsub(), vb::Variant(rows), rst, 2), QString());
    // A Null text in a row leaves the field as it was.
    EXPECT_EQ(lines(rst), QStringLiteral("R0:3 L2:2 R2:1"));
    EXPECT_EQ(vb::CStr(rst->value(QStringLiteral("明細ID"))), QStringLiteral("10"));
    EXPECT_EQ(rst->absolutePosition(), 1);
}

// A value that cannot be written or read, a column that cannot be described and a field the
// recordset lacks each stop the rows there with the step of its kind: the rows before it and the
// values before it in its row are written, nothing after it. A column is described when the first row
// reaches it; a description that is no array stops the rows at the first row.
TEST_F(ProxyLoad, LevelTwoStopsAtAFailingValueWithTheValuesBeforeItWritten) {
    struct Case {
        const char* what;
        int row;
        int column;
        const char* value;   // the raw value put in, or nullptr
        const char* type;    // the column's type code in the description, or nullptr
        const char* name;    // the column's field name in the description, or nullptr
        const char* answer;  // a part of the answer
        const char* lines;   // the lines after it
    };
    // Columns are written from left to right, so the expected lines show where the rows stopped. A
    // failure in column 3 of row 0 gives L1:30: the number in column 2 is new, the name in column
    // 4 is old. L4 and L5 survive in each case, since surplus rows are deleted only after the
    // rewrite has succeeded. Answers starting with the method name carry a runtime error number, 6
    // for overflow and 13 for type mismatch; those with a leading bar add a step to an earlier
    // error.
    const Case cases[] = {
        {"a number the field cannot hold, first row", 0, 3, "99999", nullptr, nullptr,
         " | IProxy_sfSetRst\t-5\t数値データ等の書き込みに失敗しました", "L1:30 L2:2 L3:3 L4:4 L5:5"},
        {"a number the field cannot hold, later row", 1, 3, "99999", nullptr, nullptr,
         " | IProxy_sfSetRst\t-5\t数値データ等の書き込みに失敗しました", "R0:30 L2:29 L3:3 L4:4 L5:5"},
        {"a text too long, later row", 1, 4, "あいうえおかきくけこさしすせそたちつてとな", nullptr, nullptr,
         " | IProxy_sfSetRst\t-3\t文字の書き込みに失敗しました", "R0:30 L2:29 L3:3 L4:4 L5:5"},
        // Val overflows on reading the value, before anything of it is written.
        {"a number that cannot be read, first row", 0, 2, "1e999", nullptr, nullptr, "IProxy_sfSetRst\t6\t",
         "L1:1 L2:2 L3:3 L4:4 L5:5"},
        {"a number that cannot be read, later row", 1, 2, "1e999", nullptr, nullptr, "IProxy_sfSetRst\t6\t",
         "R0:30 L2:2 L3:3 L4:4 L5:5"},
        {"a type code that is no number", 0, 2, nullptr, "x", nullptr, "IProxy_sfSetRst\t13\t",
         "L1:1 L2:2 L3:3 L4:4 L5:5"},
        {"a field the recordset lacks", 0, 4, nullptr, nullptr, "無い",
         " | IProxy_sfSetRst\t-3\t文字の書き込みに失敗しました", "L1:30 L2:2 L3:3 L4:4 L5:5"},
        {"a description that is no array", 0, -1, nullptr, nullptr, nullptr,
         " | IProxy_sfSetRst\t-1\tテーブル配列にエラー", "L1:1 L2:2 L3:3 L4:4 L5:5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failure leaves rows half written, so each case needs its own proxy and five fresh
        // lines. The lines get no 明細ID, so a key found later must come from the raw rows.
        CProxy proxy;
        ASSERT_EQ(proxy.sfSetDBPath(0, path_), QString());
        ASSERT_NO_FATAL_FAILURE(createSlipIn(proxy));
        const auto rst = proxy.rstSub(0);
        for (int n = 1; n <= 5; ++n) {
            rst->addNew();
            rst->setValue(QStringLiteral("順番"), n);
            rst->setValue(QStringLiteral("科目"), QStringLiteral("L%1").arg(n));
            rst->update();
        }
        vb::Array rows({{0, 2}, {0, 4}});
        for (int r = 0; r < 3; ++r) {
            rows(r, 0) = QString::number(10 + r);
            rows(r, 1) = QStringLiteral("1");
            // The values 30, 29 and 28 differ from the old numbers 1 to 5, so each number that was
            // written can be told from one that was not.
            rows(r, 2) = QString::number(30 - r);
            rows(r, 3) = QStringLiteral("2");
            rows(r, 4) = QStringLiteral("R%1").arg(r);
        }
        if (c.value) rows(c.row, c.column) = QString::fromUtf8(c.value);
        vb::Variant description = c.column < 0 ? vb::Variant(QStringLiteral("x")) : proxy.テーブルsub();
        // The description is one flat list with a fixed count of entries per field, so the entries
        // for column 4 begin at four times the stride. For column -1 the offset is not used, since
        // that case sets neither type nor name.
        const int32_t group = dataset::kFieldListStride * c.column;
        if (c.type) description(group + dataset::FieldType) = QString::fromUtf8(c.type);
        if (c.name) description(group + dataset::FieldName) = QString::fromUtf8(c.name);
        const QString answer = proxy.sfSetRst(description, vb::Variant(rows), rst, 2);
        EXPECT_TRUE(answer.contains(QString::fromUtf8(c.answer))) << answer.toStdString();
        EXPECT_EQ(lines(rst), QString::fromUtf8(c.lines));
        // The failing row's key, its first value, is written unless the rows stop before it.
        rst->moveFirst();
        // Moves from the first row to the failing one. For row 1 the key must be 11, as 10 + r was
        // put into column 0.
        rst->move(c.row);
        const vb::Variant key = rst->value(QStringLiteral("明細ID"));
        if (c.column < 0) {
            EXPECT_TRUE(key.isNull());
        } else {
            EXPECT_TRUE(!key.isNull() && vb::CLng(key) == 10 + c.row) << vb::CStr(key).toStdString();
        }
    }
}

// The type code in the description picks the conversion, not the type of the raw value. Numbers
// are read up to the first character that does not fit, so "1,234" gives 1 and "7abc" gives 7. An
// empty text gives 0 for a number but leaves a date alone; Null leaves numbers and dates alone but
// empties a text, unlike the Null text in a detail row.
TEST_F(ProxyLoad, ValuesAreWrittenByTheTypeOfTheirField) {
    createKeyedSlip(proxy_);
    ASSERT_EQ(load(1), QString());
    struct Case {
        const char* field;
        int16_t type;
        vb::Variant raw;
        const char* expected;
    };
    const vb::Variant null = vb::Variant::null();
    const std::vector<Case> cases = {
        {"金額", 6, "12.5", "12.5"},
        {"金額", 6, "1,234", "1"},
        {"金額", 6, "", "0"},
        {"金額", 6, null, "100000"},
        {"金額", 6, "-1234.5678", "-1234.5678"},
        {"順番", 3, "7abc", "7"},
        {"日付", 7, "", "2024/04/01"},
        {"日付", 7, null, "2024/04/01"},
        {"日付", 7, "2024/02/29 13:45:10", "2024/02/29 13:45:10"},
        {"摘要", 202, "", ""},
        {"摘要", 202, null, ""},
        {"摘要", 202, 12.5, "12.5"},
        // A type the service does not name is written as a number.
        {"摘要", 999, "12.5abc", "12.5"},
        {"確定", 11, "0", "False"},
        {"確定", 11, "-1", "True"},
        {"確定", 11, true, "True"},
        // Values as the server hands them over: as they were read.
        {"金額", 6, vb::Variant(vb::Currency::fromRaw(-12345678)), "-1234.5678"},
        {"順番", 3, 7, "7"},
        {"日付", 7, vb::CDate(vb::Variant(QStringLiteral("2024/03/31"))), "2024/03/31"},
        {"日付", 7, vb::CDate(vb::Variant(QStringLiteral("2024/02/29 13:45:10"))), "2024/02/29 13:45:10"},
        {"摘要", 202, vb::CDate(vb::Variant(QStringLiteral("2024/03/31"))), "2024/03/31"},
    };
    for (const Case& c : cases) {
        // Reloading puts back 100000 and 2024/04/01, so a case that expects the field untouched is
        // not misled by the value of the case before.
        ASSERT_EQ(load(1), QString());
        const QString name = QString::fromUtf8(c.field);
        // A description of a single field: its name, its type code and two further entries. The
        // data array has one column to match, with the value in the row dataset::Value.
        const vb::Variant description(vb::Array::of({name, c.type, 0, 0}));
        vb::Array data({{0, dataset::kHeaderLastRow}, {0, 0}});
        data(dataset::Value, 0) = c.raw;
        ASSERT_EQ(proxy_.sfSetRst(description, vb::Variant(data), proxy_.rstHeader(), 1), QString())
            << c.field;
        EXPECT_EQ(header(c.field), QString::fromUtf8(c.expected))
            << c.field << " " << vb::CStr(c.raw).toStdString();
    }
}

// What the server hands over must read back as the same value.
TEST_F(ProxyLoad, DatesCurrencyNegativeNumbersAndYesNoSurviveTheTextForm) {
    execute(
        "INSERT INTO T_伝票 (日付, 摘要, 金額, 確定, 順番, 編集中) VALUES "
        "(#2024/02/29 13:45:10#, 'it''s', -1234.5678, False, -3, 2)");
    // Relies on the slip inserted just above having received ID 4, after the three from the setup.
    // The amount 0.0001 is the smallest step a Currency can hold, so any rounding on the way would
    // lose it.
    execute("INSERT INTO T_明細 (ID, 順番, 削除, 科目, 金額) VALUES (4, 1, 2, '端数', 0.0001)");
    createKeyedSlip(proxy_);
    ASSERT_EQ(load(4), QString());
    const auto head = proxy_.rstHeader();
    for (const char* field : {"日付", "摘要", "金額", "確定", "順番"}) {
        const QString name = QString::fromUtf8(field);
        const vb::Variant stored = scalar(QStringLiteral("SELECT %1 FROM T_伝票 WHERE ID=4").arg(name));
        // Compares the Variants themselves with a value read straight from the database; comparing
        // texts could miss a lost type or a difference that the formatting hides.
        EXPECT_TRUE(head->value(name) == stored) << field << ": " << header(field).toStdString();
    }
    EXPECT_EQ(header("日付"), QStringLiteral("2024/02/29 13:45:10"));
    EXPECT_EQ(header("金額"), QStringLiteral("-1234.5678"));
    EXPECT_EQ(header("確定"), QStringLiteral("False"));
    EXPECT_EQ(header("順番"), QStringLiteral("-3"));
    EXPECT_EQ(vb::CStr(proxy_.rstSub(0)->value(QStringLiteral("金額"))), QStringLiteral("0.0001"));
}

// An answer grows from the inside out: the server's own error comes first and the proxy appends
// its step after a bar. Hence one check on the start and one on the end.
TEST_F(ProxyLoad, FailuresCarryTheStepOfTheLoad) {
    createKeyedSlip(proxy_);
    vb::Variant sub = texts({kLinesSQL});
    const QString failed = proxy_.sfDataSetLoad(QStringLiteral("SELECT * FROM 無い表"), sub);
    EXPECT_TRUE(failed.startsWith(QStringLiteral("IServer_sfDatasetPreLoad\t-2\t"))) << failed.toStdString();
    EXPECT_TRUE(
        failed.endsWith(QStringLiteral(" | IProxy_sfDataSetLoad\t-1\tサーバーからデータを受け取れません\n")));

    // One-dimensional raw rows that are not the cleared marker have no second dimension.
    const QString wrongShape =
        proxy_.sfSetRst(proxy_.テーブルsub(), vb::Variant(vb::Array::of({1, 2})), proxy_.rstSub(0), 2);
    // Asking a one-dimensional array for its second dimension raises runtime error 9, subscript
    // out of range, and the answer starts with that number.
    EXPECT_TRUE(wrongShape.startsWith(QStringLiteral("IProxy_sfSetRst\t9\t"))) << wrongShape.toStdString();
}

TEST_F(ProxyLoad, ClearingMarksLoadedBlocksAndErasesTheHeader) {
    createKeyedSlip(proxy_);
    // Clearing before any load is allowed and leaves the detail block Empty, so a block that was
    // never loaded stays distinct from one that was loaded and then cleared.
    ASSERT_EQ(proxy_.sfClear一次Data(), QString());
    const auto meisai = proxy_.一次Data().Meisai2->item(QStringLiteral("0")).objectAs<CMeisai>();
    EXPECT_TRUE(meisai->一次Meisai().isEmpty());
    ASSERT_EQ(load(1), QString());
    ASSERT_EQ(proxy_.sfClear一次Data(), QString());
    EXPECT_EQ(proxy_.一次Data().Header.asArray().dims(), 0);
    // The object was fetched before the load, so load and clear both work on the same block. A
    // cleared block holds a one-element array, index 0 only, whose element is Empty; sfSetRst
    // treats other one-dimensional arrays as an error.
    const vb::Variant marker = meisai->一次Meisai();
    ASSERT_TRUE(marker.isArray());
    EXPECT_EQ(marker.asArray().ubound(1), 0);
    EXPECT_TRUE(marker(0).isEmpty());
}

}  // namespace
