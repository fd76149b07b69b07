/*
 * Runs Jet SQL against freshly built databases and compares the outcome, rendered as text, with
 * literal expectations. One half is a parameterised suite in which each case gets its own copy of
 * a common set of tables, optionally runs a preparing statement, then runs the statement under
 * test and reads back either its own rows or those of a separate check query. The other half makes
 * tables with SELECT ... INTO and reads the new table's declared column types through the catalog,
 * because rows alone would not show a wrong type. The suite also fixes the runtime's clock while a
 * case runs and releases it afterwards, so that results depending on the current date stay
 * constant.
 */
#include <QDateTime>

#include "JetTestSupport.h"
#include "runtime/jet/Catalog.h"
#include "runtime/vb/Clock.h"

// Jet statements as the program writes them, run on a small company file built here, with the rows
// they return (or, for a change, the rows a check query returns afterwards).
namespace {

using jettest::rows;

// Run from top to bottom, so tables come before their rows. The COUNTER columns are not given in
// the inserts: the T_仕訳伝票 rows become 1, 2 and 3 by position, and the T_仕訳伝票明細 rows name those
// numbers in ID, so reordering the inserts would attach lines to other parents. Several rows lack
// a partner on purpose of the joins: 部門ID 9, 主科目ID 7 and 借方副科目ID 99 match nothing. Inserts without
// a column list follow the column order of their CREATE TABLE. Many expected results depend on
// these exact amounts.
const QStringList kFixture{
    u"CREATE TABLE T_部門 (ID LONG, 順番 LONG, 名 TEXT(50), グループ LONG, CONSTRAINT PrimaryKey PRIMARY KEY (ID))"_qs,
    u"CREATE TABLE T_主科目 (主科目ID LONG CONSTRAINT PrimaryKey PRIMARY KEY, 主科目の順番 LONG, 主科目名 "
    u"TEXT(50), "
    u"小科目分類 LONG, 期首残高 CURRENCY DEFAULT 0, 非表示科目 YESNO DEFAULT False, 貸借区分 TEXT(2))"_qs,
    u"CREATE TABLE T_副科目 (副科目ID LONG, 主科目ID LONG, コード LONG, 副科目名 TEXT(50), 主副コード "
    u"TEXT(20), "
    u"期首残高 CURRENCY)"_qs,
    u"CREATE TABLE T_主科目残高 (部門ID LONG, 主科目ID LONG, 期首残高 CURRENCY, Enabled LONG)"_qs,
    u"CREATE TABLE T_副科目残高 (部門ID LONG, 主科目ID LONG, 副科目ID LONG, 期首残高 CURRENCY)"_qs,
    u"CREATE TABLE T_システム科目 (主科目ID LONG, 勘定科目 TEXT(50))"_qs,
    u"CREATE TABLE T_仕訳伝票 (ID COUNTER, 日付 DATETIME, 削除 LONG)"_qs,
    u"CREATE TABLE T_仕訳伝票明細 (明細ID COUNTER, ID LONG, 借方部門ID LONG, 借方主科目ID LONG, 借方副科目ID "
    u"LONG, "
    u"貸方部門ID LONG, 貸方主科目ID LONG, 貸方副科目ID LONG, 借方税区分ID LONG, 貸方税区分ID LONG, "
    u"借方の相手主科目ID LONG, 貸方の相手主科目ID LONG, 借方入力金額 CURRENCY, 摘要 TEXT(50))"_qs,
    u"CREATE TABLE T_税区分 (ID LONG, コード LONG, 税区分名 TEXT(50))"_qs,
    u"CREATE TABLE T_名簿 (取引先ID LONG, 取引先名 TEXT(50), 住所1 TEXT(50), 住所2 TEXT(50))"_qs,
    u"CREATE TABLE ソリマ (バージョン LONG)"_qs,
    u"CREATE TABLE T_社員 (ID LONG, 氏名 TEXT(50), 変更日 TEXT(10))"_qs,
    u"INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (1, 1, '本社', 0)"_qs,
    u"INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (2, 2, '支店', 0)"_qs,
    u"INSERT INTO T_主科目 VALUES (1, 100, '現金', 1, 1000, False, '借')"_qs,
    u"INSERT INTO T_主科目 VALUES (2, 200, '売上', 20, 0, False, '貸')"_qs,
    u"INSERT INTO T_主科目 VALUES (3, 300, '当期未処分利益', 30, 500, False, '貸')"_qs,
    u"INSERT INTO T_主科目 VALUES (4, 400, '前期繰越利益', 30, 0, False, '貸')"_qs,
    u"INSERT INTO T_副科目 VALUES (10, 1, 1, '小口', '0100-0001', 300)"_qs,
    u"INSERT INTO T_副科目 VALUES (11, 1, 2, '金庫', '0100-0002', 700)"_qs,
    u"INSERT INTO T_主科目残高 VALUES (1, 1, 600, 1)"_qs,
    u"INSERT INTO T_主科目残高 VALUES (2, 1, 400, 1)"_qs,
    u"INSERT INTO T_主科目残高 VALUES (9, 1, 5, 1)"_qs,  // a department that no longer exists
    u"INSERT INTO T_主科目残高 VALUES (1, 3, 250, 1)"_qs,
    u"INSERT INTO T_主科目残高 VALUES (2, 3, 150, 1)"_qs,
    u"INSERT INTO T_主科目残高 VALUES (1, 4, 0, 1)"_qs,
    u"INSERT INTO T_主科目残高 VALUES (2, 4, 0, 1)"_qs,
    u"INSERT INTO T_主科目残高 VALUES (1, 7, 9, 1)"_qs,  // an account that no longer exists
    u"INSERT INTO T_副科目残高 VALUES (1, 1, 10, 300)"_qs,
    u"INSERT INTO T_システム科目 VALUES (3, '当期未処分利益')"_qs,
    u"INSERT INTO T_システム科目 VALUES (4, '前期繰越利益')"_qs,
    u"INSERT INTO T_仕訳伝票 (日付, 削除) VALUES (#2024/01/31#, 2)"_qs,
    u"INSERT INTO T_仕訳伝票 (日付, 削除) VALUES (#2/15/2024#, 2)"_qs,
    u"INSERT INTO T_仕訳伝票 (日付, 削除) VALUES (#2024/03/01#, 1)"_qs,
    u"INSERT INTO T_仕訳伝票明細 (ID, 借方部門ID, 借方主科目ID, 借方副科目ID, 貸方部門ID, 貸方主科目ID, "
    u"借方税区分ID, "
    u"貸方税区分ID, 借方の相手主科目ID, 貸方の相手主科目ID, 借方入力金額, 摘要) "
    u"VALUES (1, 1, 1, 10, 1, 2, 1, 2, 2, 1, 1000, '売上 現金')"_qs,
    u"INSERT INTO T_仕訳伝票明細 (ID, 借方部門ID, 借方主科目ID, 借方副科目ID, 貸方部門ID, 貸方主科目ID, "
    u"借方税区分ID, "
    u"貸方税区分ID, 借方の相手主科目ID, 貸方の相手主科目ID, 借方入力金額, 摘要) "
    u"VALUES (2, 2, 1, 99, 2, 2, 1, 1, 2, 1, 500, 'ﾃｽﾄ')"_qs,
    u"INSERT INTO T_仕訳伝票明細 (ID, 借方部門ID, 借方主科目ID, 貸方部門ID, 貸方主科目ID, 借方税区分ID, "
    u"貸方税区分ID, "
    u"借方の相手主科目ID, 貸方の相手主科目ID, 借方入力金額, 摘要) VALUES (3, 1, 1, 1, 2, 1, 1, 2, 1, 70, '削除分')"_qs,
    u"INSERT INTO T_税区分 VALUES (1, 0, '対象外')"_qs,
    u"INSERT INTO T_税区分 VALUES (2, 8, '課税売上')"_qs,
    u"INSERT INTO T_名簿 VALUES (1, 'A商事', '東京都', '千代田区')"_qs,
    u"INSERT INTO T_名簿 VALUES (2, 'B工業', '大阪府', Null)"_qs,
    u"INSERT INTO T_名簿 VALUES (3, 'C社', Null, Null)"_qs,
};

const char* const kTenTableJoin =
    "FROM T_仕訳伝票 RIGHT JOIN ((((T_主科目 AS T_主科目_2 RIGHT JOIN ((T_部門 RIGHT JOIN ((((T_仕訳伝票明細 "
    "LEFT "
    "JOIN T_主科目 ON T_仕訳伝票明細.借方主科目ID = T_主科目.主科目ID) LEFT JOIN T_主科目 AS T_主科目_1 ON "
    "T_仕訳伝票明細.貸方主科目ID = T_主科目_1.主科目ID) LEFT JOIN T_副科目 ON T_仕訳伝票明細.借方副科目ID = "
    "T_副科目.副科目ID) LEFT JOIN T_副科目 AS T_副科目_1 ON T_仕訳伝票明細.貸方副科目ID = "
    "T_副科目_1.副科目ID) ON "
    "T_部門.ID = T_仕訳伝票明細.借方部門ID) LEFT JOIN T_部門 AS T_部門_1 ON T_仕訳伝票明細.貸方部門ID = "
    "T_部門_1.ID) "
    "ON T_主科目_2.主科目ID = T_仕訳伝票明細.借方の相手主科目ID) LEFT JOIN T_主科目 AS T_主科目_3 ON "
    "T_仕訳伝票明細.貸方の相手主科目ID = T_主科目_3.主科目ID) LEFT JOIN T_税区分 ON "
    "T_仕訳伝票明細.借方税区分ID = "
    "T_税区分.ID) LEFT JOIN T_税区分 AS T_税区分_1 ON T_仕訳伝票明細.貸方税区分ID = T_税区分_1.ID) ON "
    "T_仕訳伝票.ID = "
    "T_仕訳伝票明細.ID ";

// An aggregate filled by position, so the order of the fields is part of how the cases below are
// written.
struct RowsCase {
    const char* name;
    // Held as std::string because one case joins literals with kTenTableJoin, and two plain char
    // pointers cannot be added. The bytes are read as UTF-8.
    std::string statement;
    const char* check;  // the query whose rows are expected after the statement; nullptr: the statement's own
    // One string per row, in the order the query returns them, with columns separated by "|". Null
    // is written out as the word, while empty text leaves nothing: "10100-0002|0002|" ends in an
    // empty column, not a Null one. Trailing blanks count too, as in "B工業|大阪府 ".
    std::vector<const char*> expected;
    // Last and defaulted, so that cases without preparation can leave it out. A case that needs
    // T_Kurikosi must make it here, since the one made by another case is in another database. For
    // 主科目ID 1 that table holds 600 + 400 + 5 = 1005, for 3 it holds 250 + 150 = 400, and 主科目ID 2
    // has no row in it, so the joined update leaves that account at 0.
    const char* before = nullptr;  // a statement run first
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as RowsCase. Without it a failure would show the raw bytes of the struct; the cases
// are otherwise identified only by their index.
void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest constructs this fixture anew for each RowsCase, so statements that delete or update
// rows cannot affect the cases after them.
class TranslatorRows : public jettest::TempFile, public ::testing::WithParamInterface<RowsCase> {
protected:
    void SetUp() override {
        db_ = createDb();
        // All of the fixture is written in one transaction, committed before the test body starts,
        // so the statement under test does not run inside it.
        jet::Transaction tx(db_);
        run(db_, kFixture);
        tx.commit();
        // InsertWithTheEnginesDate stores Format(Now(),'yyyy/mm/dd') and expects 2024/04/01, which
        // holds only while the clock stands at this date.
        vb::Clock::setFixed(QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
    }
    // The clock is set through a static call and does not belong to the fixture object, so it has
    // to be released here or later tests in the same process would still see the fixed time.
    // GoogleTest calls this even after a failed expectation.
    void TearDown() override { vb::Clock::reset(); }

    // Assigned in SetUp; the preparing statement, the statement under test and the check query all
    // go through this one object.
    jet::Database db_;
};

// The order is preparation, statement, then comparison. The whole lists are compared, so a missing
// row, an extra row or a different order fails the case.
TEST_P(TranslatorRows, ReturnsTheRowsJetReturned) {
    const RowsCase& c = GetParam();
    const QString statement = QString::fromStdString(c.statement);
    QStringList expected;
    for (const char* e : c.expected) expected.append(QString::fromUtf8(e));
    // Must come before the statement under test, which may read or change the table made here.
    if (c.before) db_.execute(QString::fromUtf8(c.before));
    // A statement that changes data has no rows of its own to compare, so its effect is read by
    // the check query. In DeleteThroughAJoin the check gives "0|Null": with no row left for 部門ID
    // 9, Count is 0 and Sum is Null.
    if (c.check) {
        db_.execute(statement);
        EXPECT_EQ(rows(db_, QString::fromUtf8(c.check)), expected);
    } else {
        EXPECT_EQ(rows(db_, statement), expected);
    }
}

// Cases are numbered by position, so inserting one shifts the index of those after it. Some
// results worth tracing: in UpdateThroughASubqueryJoin the derived table yields 250 and 150 from
// the rows of 主科目ID 3, and the join on 部門ID carries them into the rows of 主科目ID 4. In
// RoundHalfToEvenInAnUpdate, 1000 * 0.0025 = 2.5 rounds to 2, and 500 * 0.0025 = 1.25 to 1. In
// ExpressionColumnsGetJetsNames the two unnamed expressions are called Expr1000 and Expr1001, and
// the check can select them only under those names.
INSTANTIATE_TEST_SUITE_P(
    Statements, TranslatorRows,
    ::testing::Values(
        RowsCase{
            "TenTableJoinKeepsEveryLine",
            std::string(
                "SELECT T_仕訳伝票明細.明細ID, T_主科目.主科目名 AS 借方主科目名, T_主科目_1.主科目名 AS "
                "貸方主科目名, T_副科目.副科目名 AS 借方副科目名, T_部門.名 AS 借方部門名, "
                "T_主科目_2.主科目名 AS 借方の相手主科目名, T_税区分_1.税区分名 AS 貸方税区分名 ") +
                kTenTableJoin + "WHERE ((T_仕訳伝票明細.ID>=1) AND T_仕訳伝票.削除=2);",
            nullptr,
            {"1|現金|売上|小口|本社|売上|課税売上", "2|現金|売上|Null|支店|売上|対象外"}},
        RowsCase{"NestedJoinInTheSecondPlace",
                 "SELECT T_部門.順番, T_主科目残高.期首残高 FROM T_部門 INNER JOIN (T_主科目 INNER JOIN "
                 "T_主科目残高 ON "
                 "T_主科目.主科目ID = T_主科目残高.主科目ID) ON T_部門.ID = T_主科目残高.部門ID WHERE "
                 "(((T_主科目.主科目の順番)=100)) ORDER BY T_部門.順番;",
                 nullptr,
                 {"1|600", "2|400"}},
        RowsCase{"DeleteStarFromWithCondition",
                 "DELETE T_名簿.* From T_名簿 WHERE ((([T_名簿].[取引先ID])=3));",
                 "SELECT 取引先ID FROM T_名簿 ORDER BY 1",
                 {"1", "2"}},
        RowsCase{"DeleteThroughAJoin",
                 "DELETE T_主科目残高.*, T_部門.ID FROM T_主科目残高 LEFT JOIN T_部門 ON T_主科目残高.部門ID "
                 "= T_部門.ID "
                 "WHERE (((T_部門.ID) Is Null));",
                 "SELECT Count(*) AS n, Sum(期首残高) AS s FROM T_主科目残高 WHERE 部門ID = 9",
                 {"0|Null"}},
        RowsCase{"DeleteThroughAJoinNamingColumns",
                 "DELETE T_主科目残高.*, T_主科目残高.主科目ID, T_主科目.主科目ID FROM T_主科目残高 LEFT "
                 "JOIN T_主科目 "
                 "ON T_主科目残高.主科目ID = T_主科目.主科目ID WHERE (((T_主科目.主科目ID) Is Null));",
                 "SELECT DISTINCT 主科目ID FROM T_主科目残高 ORDER BY 主科目ID",
                 {"1", "3", "4"}},
        RowsCase{
            "UpdateWithQualifiedSet",
            "UPDATE T_主科目 SET T_主科目.小科目分類 = [小科目分類]+10 WHERE (((T_主科目.小科目分類)>=20));",
            "SELECT 主科目ID, 小科目分類 FROM T_主科目 ORDER BY 主科目ID",
            {"1|1", "2|30", "3|40", "4|40"}},
        RowsCase{"UpdateThroughAnInnerJoin",
                 "UPDATE T_主科目残高 INNER JOIN T_システム科目 ON T_主科目残高.主科目ID = "
                 "T_システム科目.主科目ID SET "
                 "T_主科目残高.期首残高 = 0 WHERE (((T_システム科目.勘定科目)='当期未処分利益'));",
                 "SELECT 部門ID, 主科目ID, 期首残高 FROM T_主科目残高 WHERE 主科目ID IN (1, 3) ORDER BY "
                 "主科目ID, 部門ID",
                 {"1|1|600", "2|1|400", "9|1|5", "1|3|0", "2|3|0"}},
        RowsCase{
            "UpdateThroughASubqueryJoin",
            "UPDATE (T_主科目残高 INNER JOIN ( SELECT T_主科目残高.部門ID, T_主科目残高.主科目ID, "
            "T_主科目残高.期首残高 FROM T_主科目残高 INNER JOIN T_システム科目 ON T_主科目残高.主科目ID = "
            "T_システム科目.主科目ID Where (((T_システム科目.勘定科目) = '当期未処分利益')) ) as クエリ ON "
            "T_主科目残高.部門ID = クエリ.部門ID) INNER JOIN T_システム科目 ON T_主科目残高.主科目ID = "
            "T_システム科目.主科目ID SET T_主科目残高.期首残高 = [クエリ].[期首残高] WHERE "
            "(((T_主科目残高.主科目ID)=4) AND ((T_システム科目.勘定科目)='前期繰越利益'));",
            "SELECT 部門ID, 期首残高 FROM T_主科目残高 WHERE 主科目ID = 4 ORDER BY 部門ID",
            {"1|250", "2|150"}},
        RowsCase{"UpdateThroughALeftJoinReachesUnmatchedRows",
                 "UPDATE T_名簿 LEFT JOIN T_部門 ON T_名簿.取引先ID = T_部門.ID SET T_名簿.住所2 = "
                 "IIf(IsNull([T_部門].[名]),'なし',[T_部門].[名]);",
                 "SELECT 住所2 FROM T_名簿 ORDER BY 取引先ID",
                 {"本社", "支店", "なし"}},
        RowsCase{
            "SelectIntoThenUpdateFromIt",
            "SELECT T_主科目.主科目ID, Sum(T_主科目残高.期首残高) AS 残高の合計 INTO T_Kurikosi FROM "
            "T_主科目残高 "
            "INNER JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID GROUP BY T_主科目.主科目ID;",
            "SELECT 主科目ID, 残高の合計 FROM T_Kurikosi ORDER BY 主科目ID",
            {"1|1005", "3|400", "4|0"}},
        RowsCase{
            "UpdateFromATableMadeBySelectInto",
            "UPDATE T_Kurikosi INNER JOIN T_主科目 ON T_Kurikosi.主科目ID = T_主科目.主科目ID SET "
            "T_主科目.期首残高 = "
            "[T_Kurikosi].[残高の合計];",
            "SELECT 主科目ID, 期首残高 FROM T_主科目 ORDER BY 主科目ID",
            {"1|1005", "2|0", "3|400", "4|0"},
            "SELECT T_主科目.主科目ID, Sum(T_主科目残高.期首残高) AS 残高の合計 INTO T_Kurikosi FROM "
            "T_主科目残高 "
            "INNER JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID GROUP BY T_主科目.主科目ID;"},
        RowsCase{"DeleteStarFrom",
                 "DELETE * FROM T_税区分 WHERE T_税区分.コード = 8;",
                 "SELECT 税区分名 FROM T_税区分",
                 {"対象外"}},
        RowsCase{"TopOneOfADescendingOrder",
                 "SELECT TOP 1 T_仕訳伝票.ID From T_仕訳伝票 ORDER BY T_仕訳伝票.ID DESC;",
                 nullptr,
                 {"3"}},
        RowsCase{
            "ConcatenationSkipsNull",
            "SELECT T_名簿.取引先名, [住所1] & \" \" & [住所2] AS 住所 FROM T_名簿 ORDER BY T_名簿.取引先ID;",
            nullptr,
            {"A商事|東京都 千代田区", "B工業|大阪府 ", "C社| "}},
        RowsCase{"ConcatenationOfTwoNullsIsNull",
                 "SELECT [住所1] & [住所2] AS 住所 From T_名簿 ORDER BY T_名簿.取引先ID;",
                 nullptr,
                 {"東京都千代田区", "大阪府", "Null"}},
        RowsCase{"DateLiteralsBothWays",
                 "SELECT T_仕訳伝票.ID From T_仕訳伝票 WHERE (((T_仕訳伝票.日付) Between #2024/01/31# And "
                 "#2/15/2024#));",
                 nullptr,
                 {"1", "2"}},
        RowsCase{
            "DivisionIsRealAndIntegerDivisionIsNot",
            "SELECT ([主科目の順番]+1) / 2 AS 半分, 5 \\ 2 AS 商, -7 Mod 3 AS 余り, 2 + 3 & 'x' AS 連結 FROM "
            "T_主科目 WHERE T_主科目.主科目ID = 1;",
            nullptr,
            {"50.5|2|-1|5x"}},
        RowsCase{
            "LikeWithJetAndAnsiWildcards",
            "SELECT 取引先名 FROM T_名簿 WHERE 住所1 Like '東京*' Or 住所1 Like '%阪%' Or 取引先名 Like 'c?' "
            "ORDER BY 取引先ID;",
            nullptr,
            {"A商事", "B工業", "C社"}},
        RowsCase{"TextComparisonIgnoresLetterCase",
                 "SELECT 取引先ID FROM T_名簿 WHERE 取引先名 = 'a商事';",
                 nullptr,
                 {"1"}},
        RowsCase{
            "IsNullAndIIfWithTwoArguments",
            "SELECT IIf(IsNull([住所2]),'なし',[住所2]) AS 住所, IIf([取引先ID]=1,'一') AS 番号 FROM T_名簿 "
            "WHERE 住所1 Is Not Null ORDER BY 取引先ID;",
            nullptr,
            {"千代田区|一", "なし|Null"}},
        RowsCase{"BracketedDerivedTables",
                 "SELECT Q_部門別副科目全リスト.ID, Q_部門別副科目全リスト.主科目ID, "
                 "Q_部門別副科目全リスト.副科目ID "
                 "FROM [SELECT T_部門.ID, T_主科目.主科目ID, T_副科目.副科目ID FROM T_部門, T_副科目 INNER "
                 "JOIN T_主科目 "
                 "ON T_副科目.主科目ID = T_主科目.主科目ID WHERE (((T_部門.グループ)=0))]. AS "
                 "Q_部門別副科目全リスト LEFT "
                 "JOIN [SELECT T_副科目残高.部門ID, T_主科目.主科目ID, T_副科目残高.副科目ID FROM "
                 "(T_副科目残高 INNER "
                 "JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID) INNER JOIN T_主科目 ON "
                 "T_副科目残高.主科目ID = T_主科目.主科目ID ]. AS Q_副科目残高全リスト ON "
                 "Q_部門別副科目全リスト.副科目ID = Q_副科目残高全リスト.副科目ID WHERE "
                 "(((Q_部門別副科目全リスト.ID)=1) "
                 "AND ((Q_副科目残高全リスト.副科目ID) Is Null));",
                 nullptr,
                 {"1|1|11"}},
        RowsCase{
            "UnionOfTwoJoins",
            "SELECT T_主科目.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.貸借区分 FROM "
            "((T_仕訳伝票明細 INNER JOIN T_主科目 ON T_仕訳伝票明細.借方主科目ID = T_主科目.主科目ID) LEFT "
            "JOIN "
            "T_税区分 ON T_仕訳伝票明細.借方税区分ID = T_税区分.ID) LEFT JOIN T_副科目 ON "
            "T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID GROUP BY T_主科目.主科目ID, "
            "T_主科目.主科目の順番, "
            "T_主科目.主科目名, T_主科目.貸借区分 UNION SELECT T_主科目.主科目ID, T_主科目.主科目の順番, "
            "T_主科目.主科目名, T_主科目.貸借区分 FROM ((T_仕訳伝票明細 INNER JOIN T_主科目 ON "
            "T_仕訳伝票明細.貸方主科目ID = T_主科目.主科目ID) LEFT JOIN T_税区分 ON "
            "T_仕訳伝票明細.貸方税区分ID = "
            "T_税区分.ID) LEFT JOIN T_副科目 ON T_仕訳伝票明細.貸方副科目ID = T_副科目.副科目ID GROUP BY "
            "T_主科目.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.貸借区分 ORDER BY "
            "T_主科目.主科目の順番;",
            nullptr,
            {"1|100|現金|借", "2|200|売上|貸"}},
        RowsCase{"InsertSelectOfALiteral",
                 "INSERT INTO ソリマ ( バージョン ) SELECT 1 AS 式1;",
                 "SELECT バージョン FROM ソリマ",
                 {"1"}},
        RowsCase{"InsertWithTheEnginesDate",
                 "INSERT INTO T_社員 ( 氏名, 変更日, ID ) SELECT 'admin' AS 式1, Format(Now(),'yyyy/mm/dd') "
                 "AS 式8, 1 "
                 "AS 式9;",
                 "SELECT ID, 氏名, 変更日 FROM T_社員",
                 {"1|admin|2024/04/01"}},
        RowsCase{"YearMonthAndFormatJoinedIntoText",
                 "SELECT Year([T_仕訳伝票].[日付]) & '年' & Format(Month([T_仕訳伝票].[日付]),'00') & '月' "
                 "AS 年月, "
                 "Format([主科目の順番],'0000') & '9999' AS 式1 FROM T_仕訳伝票, T_主科目 WHERE "
                 "T_仕訳伝票.ID = 1 AND "
                 "T_主科目.主科目ID = 1;",
                 nullptr,
                 {"2024年01月|01009999"}},
        RowsCase{
            "RoundHalfToEvenInAnUpdate",
            "UPDATE T_主科目 SET T_主科目.期首残高 = Round([期首残高] * 0.0025,0) , T_主科目.小科目分類 = "
            "Round(2.5, 0);",
            "SELECT 期首残高, 小科目分類 FROM T_主科目 WHERE 主科目ID IN (1, 3) ORDER BY 主科目ID",
            {"2|2", "1|2"}},
        RowsCase{"SumOfCurrencyWithHaving",
                 "SELECT Sum(T_主科目残高.期首残高) AS 期首残高の合計 From T_主科目残高 GROUP BY "
                 "T_主科目残高.主科目ID "
                 "HAVING (((T_主科目残高.主科目ID)=1));",
                 nullptr,
                 {"1005"}},
        RowsCase{"TrueAndFalseAreMinusOneAndZero",
                 "UPDATE T_主科目 SET T_主科目.非表示科目 = True WHERE (((T_主科目.主科目ID)=2));",
                 "SELECT 主科目ID, 非表示科目 FROM T_主科目 WHERE 非表示科目 = True Or 主科目ID = 1 ORDER BY "
                 "主科目ID",
                 {"1|False", "2|True"}},
        RowsCase{
            "CStrRightAndValInExpressions",
            "SELECT CStr([T_部門].[順番]) & [T_副科目].[主副コード] AS ID, Right([主副コード],4) AS コード, "
            "IIf(Val([T_副科目].[コード])>=2,'',[T_副科目].[コード]) AS 番号 FROM T_部門, T_副科目 WHERE "
            "T_部門.ID = 1 ORDER BY T_副科目.副科目ID;",
            nullptr,
            {"10100-0001|0001|1", "10100-0002|0002|"}},
        RowsCase{"DistinctRowOverAJoin",
                 "SELECT DISTINCTROW T_主科目.主科目名 FROM T_主科目 INNER JOIN T_主科目残高 ON "
                 "T_主科目.主科目ID = "
                 "T_主科目残高.主科目ID WHERE T_主科目.主科目ID = 1;",
                 nullptr,
                 {"現金"}},
        RowsCase{
            "ExpressionColumnsGetJetsNames",
            "SELECT 主科目ID, 主科目の順番 * 2, Left([主科目名], 1) FROM T_主科目 WHERE 主科目ID = 1",
            "SELECT [Expr1000], [Expr1001] FROM (SELECT 主科目ID, 主科目の順番 * 2, Left([主科目名], 1) FROM "
            "T_主科目 WHERE 主科目ID = 1) AS q",
            {"200|現"}}));

// Has no SetUp of its own: each test makes the few columns it needs, and the clock is not fixed
// here.
class SelectIntoTest : public jettest::TempFile {};

// Covers the sources a column's type can come from: a plain column, an aggregate and a literal.
// The row has a value in every column, unlike the test after this one, where the source is empty.
TEST_F(SelectIntoTest, KeepsTheSourceColumnTypes) {
    jet::Database db = createDb();
    // TEXT(40) differs from the TEXT(255) expected for the literal 文字, so a declared length that
    // got lost on the way would show.
    run(db, {u"CREATE TABLE t (ID COUNTER, 名 TEXT(40), 金額 CURRENCY, 日 DATETIME, 済 YESNO, 数 SHORT)"_qs,
             u"INSERT INTO t (名, 金額, 日, 済, 数) VALUES ('a', 1.5, #2024/01/31#, True, 3)"_qs});
    // The result of execute is the number of rows written: the single source row forms one group.
    // Every plain column is in GROUP BY because the statement also aggregates.
    EXPECT_EQ(
        db.execute(
            u"SELECT t.ID, t.名, t.金額, t.日, t.済, t.数, Sum(t.金額) AS 合計, Count(*) AS 件数, 1 AS 定数, "
            u"'x' AS 文字 INTO u FROM t GROUP BY t.ID, t.名, t.金額, t.日, t.済, t.数;"_qs),
        1);
    // Read after the statement has run, since u does not exist before it.
    const jet::TableDef u = jet::Catalog(db).table(u"u"_qs);
    QStringList types;
    for (const jet::ColumnDef& c : u.columns) types.append(c.name + u' ' + c.type.declared());
    // COUNTER arrives as plain LONG, so the new table does not go on numbering rows by itself. Sum
    // keeps the CURRENCY of its argument, Count and the integer literal give LONG, and the text
    // literal gives TEXT(255). Columns are compared in select-list order.
    EXPECT_EQ(types, (QStringList{u"ID LONG"_qs, u"名 TEXT(40)"_qs, u"金額 CURRENCY"_qs, u"日 DATETIME"_qs,
                                  u"済 YESNO"_qs, u"数 SHORT"_qs, u"合計 CURRENCY"_qs, u"件数 LONG"_qs,
                                  u"定数 LONG"_qs, u"文字 TEXT(255)"_qs}));
    // The values are read back as well: the date and the True come out as a date and a Boolean,
    // not as the text or number they might be held in.
    EXPECT_EQ(rows(db, u"SELECT * FROM u"_qs), QStringList{u"1|a|1.5|2024/01/31|True|3|1.5|1|1|x"_qs});
    // Any nonzero error number passes; what matters is that a second INTO with the same name is
    // refused.
    EXPECT_NE(jettest::errorOf([&] { db.execute(u"SELECT t.ID INTO u FROM t"_qs); }), 0);  // the table exists
}

// An empty source still gives every column of t.* and * its declared type, and columns after the
// star theirs.
TEST_F(SelectIntoTest, StarFromAnEmptyTableKeepsTheDeclaredTypes) {
    jet::Database db = createDb();
    // No row is inserted, so the types cannot be inferred from values and have to come from the
    // declarations of t.
    run(db, {u"CREATE TABLE t (ID COUNTER, 名 TEXT(40), 金額 CURRENCY, 順番 LONG, 済 YESNO)"_qs});
    // Both cases write to a table called u, so they depend on the DROP at the end of the loop. The
    // second adds a renamed column after the star, which must take LONG from 順番 and not shift the
    // types of the columns before it.
    const struct {
        const char16_t* sql;
        QStringList types;
    } cases[] = {
        {u"SELECT t.* INTO u FROM t",
         {u"ID LONG"_qs, u"名 TEXT(40)"_qs, u"金額 CURRENCY"_qs, u"順番 LONG"_qs, u"済 YESNO"_qs}},
        {u"SELECT *, t.順番 AS 次 INTO u FROM t",
         {u"ID LONG"_qs, u"名 TEXT(40)"_qs, u"金額 CURRENCY"_qs, u"順番 LONG"_qs, u"済 YESNO"_qs,
          u"次 LONG"_qs}},
    };
    for (const auto& c : cases) {
        // Zero rows are written, yet the table must still be created, as the catalog lookup below
        // needs it.
        EXPECT_EQ(db.execute(QString::fromUtf16(c.sql)), 0);
        QStringList types;
        for (const jet::ColumnDef& col : jet::Catalog(db).table(u"u"_qs).columns)
            types.append(col.name + u' ' + col.type.declared());
        EXPECT_EQ(types, c.types) << QString::fromUtf16(c.sql).toStdString();
        // Only 順番 is given, a column present in both versions of u.
        db.execute(u"INSERT INTO u (順番) VALUES (5)"_qs);
        // Shows that the declared type has an effect on comparisons: as numbers 5 < 10000 holds
        // and the count is 1, whereas as text "5" sorts after "10000" and the count would be 0.
        EXPECT_EQ(rows(db, u"SELECT Count(*) FROM u WHERE 順番 < 10000"_qs), QStringList{u"1"_qs})
            << "compared as a number";
        // Clears the name for the next case, as SELECT ... INTO fails when its target already
        // exists.
        db.execute(u"DROP TABLE u"_qs);
    }
}

}  // namespace
