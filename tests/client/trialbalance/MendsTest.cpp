// Where the engine departs from the letter of its description to stay sound: each case fails or
// gives a wrong result when built as described.
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/Goldco.h"

namespace {

class MendsTest : public TrialBalanceTest {
public:
    void SetUp() override {
        TrialBalanceTest::SetUp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
    }
    static 検索条件DataType year(int16_t taxExcluded = 0) {
        return record(4, QDate(2024, 4, 1), QDate(2025, 3, 31), taxExcluded);
    }
    Goldco company;
};

// Without a '借-' account in the cost of sales the contra sum is empty: it counts as 0.
TEST_F(MendsTest, CostOfSalesWithoutContraAccount) {
    company.execute(u"UPDATE T_主科目 SET 貸借区分 = '借+' WHERE 主科目ID = 72"_qs);
    ASSERT_EQ(run(year()), QString());
    EXPECT_EQ(cell(20031).前月残高, 0);
    EXPECT_EQ(cell(20031).借方, 398000);
}

// Journal types 1 to 5 from July: no lines before the period are selected, so the opening balances
// stay the balances brought in (instead of being overwritten with 0).
TEST_F(MendsTest, PeriodWithoutLinesBeforeItKeepsTheOpeningBalances) {
    auto r = record(4, QDate(2024, 7, 1), QDate(2024, 9, 30));
    r.仕訳タイプ = 1, r.仕訳タイプTo = 5;
    ASSERT_EQ(run(r), QString());
    EXPECT_EQ(cell(100), (Cell{480000, 5000, 66000, -61000, 419000}));
    EXPECT_EQ(cell(121).前月残高, 1000000);
}

// Names with an apostrophe and accounts whose classification is missing are values, not SQL.
TEST_F(MendsTest, OpeningRowsTakeAnyValue) {
    company.execute(u"UPDATE T_主科目 SET 主科目名 = '現''金' WHERE 主科目ID = 1"_qs);
    company.execute(u"UPDATE T_部門 SET 名 = '本''社' WHERE ID = 1"_qs);
    company.execute(u"UPDATE T_主科目 SET 小科目分類 = 25 WHERE 主科目ID = 14"_qs);
    auto r = year();
    r.部門From = 1, r.部門To = 1;
    ASSERT_EQ(run(r), QString());
    jet::Query q = gLocalConnection->database().query(
        u"SELECT 主科目名, 部門名 FROM T_試算表 WHERE 主科目の順番 = 100 AND 部門の順番 = 1"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CStr(q.value(0)), u"現'金"_qs);
    EXPECT_EQ(vb::CStr(q.value(1)), u"本'社"_qs);
    EXPECT_EQ(count(u"主科目の順番 = 154"_qs), 1);
}

// A copy that fails is an error of the run, not a silent "Cancel".
TEST_F(MendsTest, FailedResultCopyIsReported) {
    gLocalConnection->execute(u"DROP TABLE T_試算表"_qs);
    const QString result = run(year());
    EXPECT_NE(result, CB伝票検索::kCancel);
    EXPECT_TRUE(result.contains(u"sf試算表_7集計結果の取得 Err"_qs)) << result.toStdString();
}

// A list without an entry above 0 is no department condition: the whole company.
TEST_F(MendsTest, ListWithoutDepartmentsIsTheWholeCompany) {
    ASSERT_EQ(run(year()), QString());
    const auto company = cells();
    auto r = year();
    r.部門リスト = {vb::Variant(0), vb::Variant(-3)};
    ASSERT_EQ(run(r), QString());
    EXPECT_EQ(cells(), company);
}

// A range without an end is the one department.
TEST_F(MendsTest, RangeWithoutEnd) {
    auto r = year();
    r.部門From = 3;
    ASSERT_EQ(run(r), QString());
    EXPECT_EQ(count(u"部門の順番 <> 3 OR 部門の順番 IS NULL"_qs), 0);
    EXPECT_EQ(cell(100, 3).残高, 56000);
}

// A section whose classifications span two statement blocks gets one total.
TEST_F(MendsTest, OneTotalPerSection) {
    company.execute(u"UPDATE T_科目分類 SET 集計No = 1 WHERE 小科目分類 = 9"_qs);
    ASSERT_EQ(run(year()), QString());
    EXPECT_EQ(count(u"主科目の順番 = 30001 AND 貸借区分 <> '空白'"_qs), 1);
    EXPECT_EQ(cell(30001).残高, 2022500);
}

// The manufacturing totals close on the debit side from their final sums, whichever group came last.
TEST_F(MendsTest, ManufacturingTotalsCloseOnTheDebitSide) {
    company.execute(u"UPDATE T_会社情報 SET 業種区分 = 1"_qs);
    ASSERT_EQ(sfSetUDT(), QString());
    company.execute(
        u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 仕訳タイプ, 削除, 借方主科目ID, 借方部門ID, "
        u"借方税込金額, "
        "借方税抜金額, 貸方主科目ID, 貸方部門ID, 貸方税込金額, 貸方税抜金額) VALUES (2, 2, #2024/04/10#, "
        "202404, 2, 2, "
        "118, 1, 100000, 100000, 1, 1, 100000, 100000)"_qs);
    company.execute(
        u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 仕訳タイプ, 削除, 借方主科目ID, 借方部門ID, "
        u"借方税込金額, "
        "借方税抜金額, 貸方主科目ID, 貸方部門ID, 貸方税込金額, 貸方税抜金額) VALUES (2, 3, #2025/03/31#, "
        "202503, 7, 2, "
        "1, 1, 30000, 30000, 119, 1, 30000, 30000)"_qs);
    ASSERT_EQ(run(year()), QString());
    for (const int32_t order : {40008, 40009})
        EXPECT_EQ(cell(order), (Cell{0, 100000, 30000, 70000, 70000})) << order;
    EXPECT_EQ(cell(514).残高, 70000);  // 当期製品製造原価
}

// Tax categories are joined by ID: a second category with the same code counts nothing twice.
TEST_F(MendsTest, TaxCategoriesJoinedById) {
    company.execute(
        u"INSERT INTO T_税区分 (ID, コード, 税区分名, 税率, 課税区分, 属性, 削除, 貸借, グループ) VALUES "
        u"(99, 2, '複製', 10, "
        "1, 5, 0, '借', 1)"_qs);
    ASSERT_EQ(run(year(1)), QString());
    EXPECT_EQ(cell(166).借方, 21500);
}

}  // namespace
