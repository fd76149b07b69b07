/*
 * Checks a freshly made company database before any company is created in it: the layout of its
 * tables and the stock rows for accounts, taxes, classifications and profit appropriation. The
 * fixture makes a new file for each test, so rows or tables that one test adds are not seen by the
 * next. Many checks count the rows that break a rule and expect zero, often with a left join whose
 * unmatched side is Null. The column lists at the top are split by list and compared with the
 * tables in order.
 */
#include <gtest/gtest.h>

#include "SchemaTestSupport.h"
#include "runtime/vb/Error.h"

using namespace orvanta::schema;
using namespace orvanta::schema::testing;

namespace {

// The order counts as much as the names, since whole lists are compared. Each piece of the literal
// ends in a comma and a space so that the joined text still splits correctly.
const QString kMainColumns = QStringLiteral(
    "主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, 借方欄名, 貸方欄名, 会計事務所コード, "
    "副科目設定, "
    "副科目集計, 副科目表示, 借方税区分, 貸方税区分, 税処理, 端数計算, 期首残高, 期末残高, 事業区分, "
    "Enabled, "
    "編集中, 非表示科目, 分類ID");
const QString kSubColumns = QStringLiteral(
    "副科目ID, 順番, コード, 主科目ID, 副科目名, ふりがな, 会計事務所コード, 期首残高, 期末残高, 借方税区分, "
    "貸方税区分, 税処理, 端数計算, 事業区分, Enabled, グループ, 主副コード");

// Splits on a comma followed by a space; a comma without the space would leave two names in one
// entry.
QStringList list(const QString& commaSeparated) { return commaSeparated.split(QStringLiteral(", ")); }

class CompanyTemplate : public ::testing::Test {
protected:
    MadeFile file{DataFile::Company};
    jet::Database& db = file.db();
};

}  // namespace

TEST_F(CompanyTemplate, ColumnsReadByPositionStandWhereTheyAreRead) {
    struct Case {
        QString table;
        int position;
        QString column;
    };
    const Case cases[] = {
        {u"T_システム科目"_qs, 0, u"主科目ID"_qs}, {u"T_システム科目"_qs, 2, u"勘定科目"_qs},
        {u"T_システム科目"_qs, 8, u"入力不可"_qs}, {u"T_税区分"_qs, 0, u"ID"_qs},
        {u"T_税区分"_qs, 2, u"税区分名"_qs},       {u"T_税区分"_qs, 3, u"税率"_qs},
        {u"T_税区分"_qs, 8, u"グループ"_qs},       {u"T_税率"_qs, 1, u"日付"_qs},
        {u"T_税率"_qs, 2, u"新税率"_qs},           {u"T_税率"_qs, 3, u"旧税率"_qs},
        {u"T_税率"_qs, 4, u"グループ"_qs},         {u"T_摘要登録"_qs, 3, u"Type"_qs},
        {u"T_グループ"_qs, 4, u"PulasID"_qs},      {u"T_グループ"_qs, 5, u"名"_qs},
        {u"T_仕訳伝票"_qs, 3, u"日付"_qs},         {u"T_仕訳伝票"_qs, 12, u"予定"_qs},
    };
    for (const Case& c : cases) {
        const QStringList columns = columnsOf(db, c.table);
        // Checked before indexing, because reading past the end of the list is not allowed. A
        // table that is too short ends the test here, while a wrong name below is recorded and the
        // loop goes on.
        ASSERT_GT(columns.size(), c.position) << c.table.toStdString();
        EXPECT_EQ(columns[c.position], c.column) << c.table.toStdString() << " " << c.position;
    }
    EXPECT_EQ(columnsOf(db, u"T_税区分"_qs).size(), 9);
    EXPECT_EQ(columnsOf(db, u"T_税率"_qs).size(), 5);
    // The first fifteen columns are named by the plain numbers 0 to 14.
    EXPECT_EQ(columnsOf(db, u"T_月ロック"_qs).mid(0, 15),
              list(u"0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14"_qs));
}

TEST_F(CompanyTemplate, AccountTablesHaveTheColumnsTheCreationCopyNames) {
    for (const QString& table : {u"T_主科目"_qs, u"T_主科目Type1"_qs, u"T_主科目Type2"_qs})
        EXPECT_EQ(columnsOf(db, table), list(kMainColumns)) << table.toStdString();
    for (const QString& table : {u"T_副科目"_qs, u"T_副科目Type1"_qs})
        EXPECT_EQ(columnsOf(db, table), list(kSubColumns)) << table.toStdString();
}

TEST_F(CompanyTemplate, WorkTableTemplatesHaveTheirColumnCounts) {
    EXPECT_EQ(columnsOf(db, u"T_試算表"_qs).size(), 21);
    // Compares names and order, not just the count, so the two tables have to be changed together.
    EXPECT_EQ(columnsOf(db, u"T_副科目集計表"_qs), columnsOf(db, u"T_試算表"_qs));
    EXPECT_EQ(columnsOf(db, u"T_試算表仕訳データ"_qs).size(), 49);
    EXPECT_EQ(columnsOf(db, u"T_副科目集計表仕訳データ"_qs), columnsOf(db, u"T_試算表仕訳データ"_qs));
}

TEST_F(CompanyTemplate, CarriesTheProgramsLayoutVersion) {
    EXPECT_DOUBLE_EQ(vb::CDbl(scalar(db, u"SELECT カイモ.対応バージョン FROM カイモ;"_qs)), 1.35);
}

TEST_F(CompanyTemplate, AccountNumbersAreUnique) {
    db.execute(u"INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名) VALUES (9001, 8001, 'A')"_qs);
    // The two rows differ in 主科目ID and name and share only 主科目の順番 8001, so the clash is on that
    // number. FAIL returns from the test without throwing, so the handler below sees nothing but
    // the database error.
    try {
        db.execute(u"INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名) VALUES (9002, 8001, 'B')"_qs);
        FAIL() << "duplicate account number accepted";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), -2147467259);
    }
}

TEST_F(CompanyTemplate, EverySystemAccountExistsInBothCharts) {
    for (const QString& chart : {u"T_主科目Type1"_qs, u"T_主科目Type2"_qs}) {
        // Collects the names of the unmatched accounts instead of counting them, so that a failure
        // message can list them.
        const QStringList missing = texts(
            db, u"SELECT T_システム科目.勘定科目 FROM T_システム科目 LEFT JOIN "_qs + chart +
                    u" AS M ON "_qs +
                    u"(T_システム科目.勘定科目 = M.主科目名) AND (T_システム科目.分類ID = M.小科目分類) "
                    u"WHERE M.主科目ID Is Null;"_qs);
        EXPECT_TRUE(missing.isEmpty()) << chart.toStdString() << ": " << missing.join(u',').toStdString();
    }
    // Each row becomes one text of name, 分類ID and the 入力不可 flag as T or F. 前期繰越利益 appears as 17/T
    // and as 38/F, which is why the join above matches the classification as well as the name.
    EXPECT_EQ(
        texts(
            db,
            u"SELECT 勘定科目 & '/' & 分類ID & '/' & IIf(入力不可, 'T', 'F') FROM T_システム科目 ORDER BY ID;"_qs),
        list(u"現金/1/F, 仮払消費税/5/F, 仮受消費税/10/F, 前期繰越利益/17/T, 前期繰越利益/38/F, "
             u"当期未処分利益/17/F, 当期製品製造原価/31/F"_qs));
}

TEST_F(CompanyTemplate, EveryAccountHasAClassificationAndTaxCategories) {
    for (const QString& chart : {u"T_主科目Type1"_qs, u"T_主科目Type2"_qs}) {
        EXPECT_EQ(
            vb::CLng(scalar(
                db, u"SELECT Count(*) FROM "_qs + chart +
                        u" AS M LEFT JOIN T_科目分類 ON "
                        u"M.小科目分類 = T_科目分類.小科目分類 WHERE T_科目分類.小科目分類 Is Null;"_qs)),
            0);
        // An account carries a debit and a credit tax category, so T_税区分 is joined twice, as D and
        // as C. An account is counted if either one is missing.
        EXPECT_EQ(
            vb::CLng(scalar(db, u"SELECT Count(*) FROM ("_qs + chart +
                                    u" AS M LEFT JOIN T_税区分 AS D ON "
                                    u"M.借方税区分 = D.ID) LEFT JOIN T_税区分 AS C ON M.貸方税区分 = C.ID "
                                    u"WHERE D.ID Is Null Or C.ID Is Null;"_qs)),
            0);
    }
    // The expense items of the second chart are the sub-accounts of the first.
    EXPECT_EQ(
        vb::CLng(scalar(
            db,
            u"SELECT Count(*) FROM T_副科目Type1 LEFT JOIN T_主科目Type1 ON "
            u"T_副科目Type1.主科目ID = T_主科目Type1.主科目ID WHERE T_主科目Type1.副科目設定 <> 1;"_qs)),
        0);
    // These three accounts are the ones that may have sub-accounts in the first chart.
    EXPECT_EQ(texts(db, u"SELECT 主科目名 FROM T_主科目Type1 WHERE 副科目設定 = 1 ORDER BY 主科目の順番;"_qs),
              list(u"販売費及び一般管理費, 労務費, 製造経費"_qs));
}

TEST_F(CompanyTemplate, TaxRateChangesOnTheFirstOfOctober2019) {
    // As the rate lookup reads the history: newest first, the first row of the group on or before the day.
    auto rate = [&](int group, const QString& day) {
        return vb::CLng(scalar(db, u"SELECT TOP 1 T_税率.新税率 FROM T_税率 WHERE T_税率.グループ = "_qs +
                                       QString::number(group) + u" AND T_税率.日付 <= #"_qs + day +
                                       u"# ORDER BY T_税率.日付 DESC;"_qs));
    };
    // The day of the change already has the new rate, because the lookup compares with <=: group 1
    // gives 8 on 30 September and 10 on 1 October.
    EXPECT_EQ(rate(1, u"2019/09/30"_qs), 8);
    EXPECT_EQ(rate(1, u"2019/10/01"_qs), 10);
    // Group 2 keeps 8 across the same day, so the group has to be part of the lookup.
    EXPECT_EQ(rate(2, u"2019/09/30"_qs), 8);
    EXPECT_EQ(rate(2, u"2019/10/01"_qs), 8);
    EXPECT_EQ(rate(1, u"1997/03/31"_qs), 3);
    EXPECT_EQ(rate(1, u"2014/04/01"_qs), 8);
}

TEST_F(CompanyTemplate, NamesTheTaxComputationsCompare) {
    EXPECT_EQ(texts(db, u"SELECT 処理名 FROM T_税処理 ORDER BY ID;"_qs),
              list(u"税別入力, 税別自動, 税込自動"_qs));
    EXPECT_EQ(texts(db, u"SELECT 端数計算名 FROM T_端数計算 ORDER BY ID;"_qs),
              list(u"切捨, 四捨五入, 切上"_qs));
    EXPECT_EQ(texts(db, u"SELECT 税区分名 FROM T_税区分 WHERE コード = 0;"_qs), list(u"対象外"_qs));
}

TEST_F(CompanyTemplate, OneUnlockedMonthLockRow) {
    jet::Query q = db.query(u"SELECT T_月ロック.* FROM T_月ロック;"_qs);
    ASSERT_TRUE(q.next());
    // Each of the fifteen month columns must hold 2, the unlocked state. The second next() then
    // shows that there is no further row.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(vb::CLng(q.value(i)), 2) << i;
    EXPECT_FALSE(q.next());
}

TEST_F(CompanyTemplate, ClassificationSubtotalsHaveTheRowsTheAggregationPostsTo) {
    // The subtotal rows that the trial-balance aggregation inserts from the classifications.
    db.execute(u"SELECT T_試算表.* INTO W FROM T_試算表;"_qs);
    const QString head =
        u"INSERT INTO W ( 主科目の順番, 主科目名, 小科目分類, 科目分類, 部番号, 集計No, 貸借区分) "_qs;
    // One row for each classification up to 42, keyed 10000 + 小科目分類, so classification 31 becomes
    // 10031.
    db.execute(
        head +
        u"SELECT 10000+[T_科目分類].[小科目分類] AS 式1, [T_科目分類].[小科目分類名] & '合計' AS 主科目名, "
        u"T_科目分類.小科目分類 AS 式2, T_科目分類.科目分類, T_科目分類.部番号, T_科目分類.集計No, "
        u"T_科目分類.貸借 "
        u"From T_科目分類 WHERE (((T_科目分類.小科目分類)<=42));"_qs);
    // One row for each 科目分類, keyed 20000 + 科目分類, with a limit of 43 instead of 42. 部番号, 集計No and
    // 貸借 are part of the grouping, so if they differed within one 科目分類 the same key would come out
    // twice.
    db.execute(
        head +
        u"SELECT 20000+[T_科目分類].[科目分類] AS 式2, [T_科目分類].[科目分類名] & '合計' AS 主科目名, "
        u"20000+[T_科目分類].[科目分類] AS 式1, T_科目分類.科目分類, T_科目分類.部番号, T_科目分類.集計No, "
        u"T_科目分類.貸借 From T_科目分類 Where (((T_科目分類.小科目分類) <= 43)) GROUP BY "
        u"20000+[T_科目分類].[科目分類], [T_科目分類].[科目分類名] & '合計', 20000+[T_科目分類].[科目分類], "
        u"T_科目分類.科目分類, T_科目分類.部番号, T_科目分類.集計No, T_科目分類.貸借;"_qs);
    // One row for each 集計No from 1 to 9, keyed 40001 to 40009. The key also fills 小科目分類, 科目分類 and
    // 部番号, and 貸借区分 is not given at all, so this statement cannot use head.
    db.execute(
        u"INSERT INTO W ( 主科目の順番, 主科目名, 小科目分類, 科目分類, 部番号, 集計No) "
        u"SELECT 40000+[T_科目分類].[集計No] AS 式1, [T_科目分類].[集計項目] & '合計' AS 主科目名, "
        u"40000+[T_科目分類].[集計No] AS 式2, 40000+[T_科目分類].[集計No] AS 式3, "
        u"40000+[T_科目分類].[集計No] AS 式4, "
        u"T_科目分類.集計No From T_科目分類 GROUP BY 40000+[T_科目分類].[集計No], [T_科目分類].[集計項目] & "
        u"'合計', "
        u"40000+[T_科目分類].[集計No], 40000+[T_科目分類].[集計No], 40000+[T_科目分類].[集計No], "
        u"T_科目分類.集計No "
        u"HAVING (((T_科目分類.集計No)>0 And (T_科目分類.集計No)<=9));"_qs);
    // Each key once: the stages 40001-40009, the classification totals 20030-20038 of the profit
    // stages, the cost of sales and manufacturing rows, the equity rows that are moved.
    for (int key : {40001, 40002, 40003, 40004, 40005, 40006, 40007, 40008, 40009, 20009, 20010,
                    20031, 20043, 10031, 20030, 20032, 20033, 20034, 20035, 20036, 20037, 20038}) {
        // Exactly one row is expected, which rules out a missing classification as well as a key
        // doubled by the grouping.
        EXPECT_EQ(
            vb::CLng(scalar(db, u"SELECT Count(*) FROM W WHERE 主科目の順番 = "_qs + QString::number(key))),
            1)
            << key;
    }
    // Classification 43 is past the limit of the first insert, so 10000 + 43 must not appear.
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT Count(*) FROM W WHERE 主科目の順番 = 10043"_qs)), 0);
    EXPECT_EQ(vb::CStr(scalar(db, u"SELECT 貸借区分 FROM W WHERE 主科目の順番 = 20037"_qs)), u"貸"_qs);
    // Every row the insert made has Type 2 and zero amounts from the template's defaults.
    EXPECT_EQ(
        vb::CLng(scalar(db, u"SELECT Count(*) FROM W WHERE Type <> 2 Or 残高 <> 0 Or 副科目表示 <> 2"_qs)),
        0);
}

TEST_F(CompanyTemplate, ProfitAppropriationLinesCarryTheirCodes) {
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT Count(*) FROM T_決算利益処分"_qs)), 18);
    // No is a reserved word in Jet SQL, so the column name needs its brackets.
    EXPECT_EQ(vb::CLng(scalar(db, u"SELECT 主科目の順番 FROM T_決算利益処分 WHERE [No] = 17"_qs)), 50005);
    // The lines numbered below 13 must have an order number from 10051 to 10063, both ends
    // included.
    EXPECT_EQ(vb::CLng(scalar(db,
                              u"SELECT Count(*) FROM T_決算利益処分 WHERE [No] < 13 And "
                              u"(主科目の順番 < 10051 Or 主科目の順番 > 10063)"_qs)),
              0);
    // The inner join drops a line whose classification is missing or has another 決算表No, so the
    // count has to come back as the same 18.
    EXPECT_EQ(vb::CLng(scalar(
                  db,
                  u"SELECT Count(*) FROM T_決算利益処分 INNER JOIN T_科目分類 ON "
                  u"T_決算利益処分.小科目分類 = T_科目分類.小科目分類 WHERE T_科目分類.決算表No = 5"_qs)),
              18);
}
