/*
 * Runs the statements that turn a fresh company database into a new company and checks the result
 * for both charts of accounts. createCompany replaces the company row, the main accounts and the
 * sub-accounts, then links the system accounts to the copied accounts. The fixture only makes the
 * file, so each test calls createCompany first. The boolean parameter picks the chart: true copies
 * Type1 with its sub-accounts, false copies Type2 and leaves T_副科目 empty.
 */
#include <gtest/gtest.h>

#include "SchemaTestSupport.h"

using namespace orvanta::schema;
using namespace orvanta::schema::testing;

namespace {

// The statements with which a new company is made from the template, for one chart option.
void createCompany(jet::Database& db, bool expensesAsSubAccounts) {
    const QString mainColumns =
        u"主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, 借方欄名, 貸方欄名, 会計事務所コード, "
        u"副科目設定, 副科目集計, 副科目表示, 借方税区分, 貸方税区分, 税処理, 端数計算, 期首残高, "
        u"期末残高, 事業区分, Enabled, 編集中, 非表示科目, 分類ID"_qs;
    const QString subColumns =
        u"副科目ID, 順番, コード, 主科目ID, 副科目名, ふりがな, 会計事務所コード, 期首残高, 期末残高, "
        u"借方税区分, 貸方税区分, 税処理, 端数計算, 事業区分, Enabled, グループ, 主副コード"_qs;
    // Qualifies each column with its table and keeps the order of the list, because INSERT ...
    // SELECT pairs columns by position. Table T with the columns "a, b" gives SELECT T.a, T.b FROM
    // T;
    auto select = [](const QString& table, const QString& columns) {
        QStringList qualified;
        for (const QString& c : columns.split(u", "_qs)) qualified.append(table + u'.' + c);
        return u"SELECT "_qs + qualified.join(u", "_qs) + u" FROM "_qs + table + u';';
    };
    db.execute(u"DELETE T_会社情報.* FROM T_会社情報;"_qs);
    db.execute(
        u"INSERT INTO T_会社情報 ( 会社名, 会計期間開始日, 会計期間終了日, 決算期 ) SELECT '東西商事' AS "
        u"式1, "
        u"#2025/04/01# AS 式2, #2026/03/31# AS 式3, 1 AS 式4;"_qs);
    const QString chart = expensesAsSubAccounts ? u"T_主科目Type1"_qs : u"T_主科目Type2"_qs;
    db.execute(u"DELETE T_主科目.* FROM T_主科目;"_qs);
    db.execute(u"INSERT INTO T_主科目 ( "_qs + mainColumns + u" ) "_qs + select(chart, mainColumns));
    // Emptied for both options, since the second chart must end up with no sub-accounts even if
    // the template held some.
    db.execute(u"DELETE T_副科目.* FROM T_副科目;"_qs);
    if (expensesAsSubAccounts)
        db.execute(u"INSERT INTO T_副科目 ( "_qs + subColumns + u" ) "_qs +
                   select(u"T_副科目Type1"_qs, subColumns));
    // The system accounts are linked by name and classification.
    jet::Query pairs = db.query(
        u"SELECT T_システム科目.主科目ID, T_システム科目.勘定科目, T_主科目.小科目分類, T_主科目.主科目ID "
        u"FROM T_システム科目 "
        u"INNER JOIN T_主科目 ON (T_システム科目.勘定科目 = T_主科目.主科目名) AND (T_システム科目.分類ID = T_主科目.小科目分類);"_qs);
    // The pairs are collected before the updates start, so 主科目ID is not changed in T_システム科目 while
    // the query that joins this table is still being read.
    QList<std::tuple<int, QString, int>> links;
    while (pairs.next())
        links.append({vb::CLng(pairs.value(3)), vb::CStr(pairs.value(1)), vb::CLng(pairs.value(2))});
    // Both name and classification are needed to pick the row: 前期繰越利益 occurs under two
    // classifications, and an update by name alone would give both rows the same account.
    for (const auto& [id, name, classification] : links)
        db.execute(u"UPDATE T_システム科目 SET T_システム科目.主科目ID ="_qs + QString::number(id) +
                   u" WHERE (((T_システム科目.勘定科目)='"_qs + name +
                   u"') AND ((T_システム科目.分類ID)="_qs + QString::number(classification) + u"));"_qs);
}

class CompanyCreation : public ::testing::TestWithParam<bool> {
protected:
    // Must stay declared before db, because members are initialised in the order of declaration
    // and db is taken from file.
    MadeFile file{DataFile::Company};
    jet::Database& db = file.db();
};

}  // namespace

TEST_P(CompanyCreation, SystemAccountsLinkToAccountsOfTheirNameAndClassification) {
    createCompany(db, GetParam());
    EXPECT_EQ(
        vb::CLng(scalar(
            db,
            u"SELECT Count(*) FROM T_システム科目 INNER JOIN T_主科目 ON "
            u"T_システム科目.主科目ID = T_主科目.主科目ID WHERE T_システム科目.勘定科目 = T_主科目.主科目名 "
            u"AND T_システム科目.分類ID = T_主科目.小科目分類;"_qs)),
        7);
    // The two 前期繰越利益 rows point at two different accounts.
    EXPECT_EQ(vb::CLng(scalar(db,
                              u"SELECT Count(*) FROM (SELECT DISTINCT 主科目ID FROM T_システム科目 "
                              u"WHERE 勘定科目 = '前期繰越利益')"_qs)),
              2);
}

TEST_P(CompanyCreation, SubAccountsComeOnlyWithTheFirstChart) {
    createCompany(db, GetParam());
    const int subAccounts = vb::CLng(scalar(db, u"SELECT Count(*) FROM T_副科目"_qs));
    if (GetParam()) {
        EXPECT_GT(subAccounts, 0);
        // The left join keeps sub-accounts that have no main account, so the count covers orphans
        // as well as wrong codes. 主副コード is two groups of four digits: main account order 12 with
        // sub-account code 3 has to read 00120003.
        EXPECT_EQ(
            vb::CLng(scalar(db,
                            u"SELECT Count(*) FROM T_副科目 LEFT JOIN T_主科目 ON T_副科目.主科目ID = "
                            u"T_主科目.主科目ID WHERE T_主科目.主科目ID Is Null Or T_副科目.主副コード <> "
                            u"Format(T_主科目.主科目の順番, '0000') & Format(T_副科目.コード, '0000')"_qs)),
            0);
    } else {
        EXPECT_EQ(subAccounts, 0);
    }
}

TEST_P(CompanyCreation, CompanyRowFromFourColumnsGetsWorkingDefaults) {
    createCompany(db, GetParam());
    jet::Query q = db.query(u"SELECT * FROM T_会社情報"_qs);
    ASSERT_TRUE(q.next());
    // Finds a value of the current row by column name. A name that is not there is recorded as a
    // failure and gives an empty Variant, so the test goes on to the other columns.
    auto at = [&](const QString& name) {
        for (int i = 0; i < q.columnCount(); ++i)
            if (q.columnName(i) == name) return q.value(i);
        ADD_FAILURE() << "no column " << name.toStdString();
        return vb::Variant();
    };
    struct Case {
        QString column;
        int value;
    };
    // createCompany names none of these columns in its INSERT, so the values here come from the
    // defaults of T_会社情報.
    const Case cases[] = {{u"日付の書式"_qs, 1}, {u"業種区分"_qs, 2}, {u"業者区分"_qs, 1},
                          {u"税計算方法"_qs, 1}, {u"控除方法"_qs, 2}, {u"事業区分"_qs, 5},
                          {u"税処理"_qs, 3},     {u"端数計算"_qs, 1}, {u"消費税率"_qs, 10},
                          {u"部門設定"_qs, 2},   {u"中間決算"_qs, 2}, {u"円"_qs, 1},
                          {u"多桁モード"_qs, 2}, {u"メモ表示"_qs, 2}, {u"売上の消費税積上計算"_qs, 2}};
    for (const Case& c : cases) EXPECT_EQ(vb::CLng(at(c.column)), c.value) << c.column.toStdString();
    EXPECT_DOUBLE_EQ(vb::CDbl(at(u"レート"_qs)), 1.0);
    EXPECT_EQ(vb::CStr(at(u"法人マイナンバー"_qs)), QString());
    EXPECT_EQ(vb::CStr(at(u"会社名"_qs)), u"東西商事"_qs);
}

// false runs the tests with the Type2 chart, true with Type1.
INSTANTIATE_TEST_SUITE_P(BothCharts, CompanyCreation, ::testing::Values(false, true));
