// Ledgers of the golden company, row by row. Every expected amount below was worked out by hand
// from the slips and opening balances of tests/support/Goldco.cpp (現金 is 主科目の順番 100 with the
// openings 本社 300,000, 東店 100,000 and 西店 80,000).
#include "tests/client/ledger/LedgerFixture.h"
#include "tests/support/Goldco.h"

namespace {

class GoldcoLedgerTest : public GoldcoLedgerFixture {
public:
    std::vector<帳面行> account(int order) { return rows(QStringLiteral("主科目の順番 = %1").arg(order)); }
};

const QDate kStart(2024, 4, 1), kEnd(2025, 3, 31);
const QString kM = QStringLiteral(" 月 計"), k累計 = QStringLiteral("累　計");
QString month(int m) { return QString::number(m) + QStringLiteral(" 月 計"); }

// The year: every line of 現金 with its balance, a total row at every month end (zero rows for the
// months without lines) and the cumulative row; the deleted slip (999,000) is not there.
TEST_F(GoldcoLedgerTest, CashForTheYear) {
    ASSERT_EQ(runLedger(ledger(kStart, kEnd, 100, 100)), QString());
    const std::vector<帳面行> expected = {
        {1, u"04/30"_qs, month(4), 0, 0, kNull},        {1, u"05/31"_qs, month(5), 0, 0, kNull},
        {0, u"06/20"_qs, {}, 55000, 0, 535000},         {1, u"06/30"_qs, month(6), 55000, 0, kNull},
        {0, u"07/05"_qs, {}, 0, 22000, 513000},         {1, u"07/31"_qs, month(7), 0, 22000, kNull},
        {0, u"08/10"_qs, u"諸口"_qs, 0, 44000, 469000}, {1, u"08/31"_qs, month(8), 0, 44000, kNull},
        {0, u"09/30"_qs, {}, 5000, 0, 474000},          {1, u"09/30"_qs, month(9), 5000, 0, kNull},
        {0, u"10/20"_qs, {}, 33000, 0, 507000},         {1, u"10/31"_qs, month(10), 33000, 0, kNull},
        {0, u"11/11"_qs, {}, 0, 5500, 501500},          {1, u"11/30"_qs, month(11), 0, 5500, kNull},
        {1, u"12/31"_qs, month(12), 0, 0, kNull},       {1, u"01/31"_qs, month(1), 0, 0, kNull},
        {1, u"02/28"_qs, month(2), 0, 0, kNull},        {0, u"03/31"_qs, {}, 1000, 0, 502500},
        {1, u"03/31"_qs, month(3), 1000, 0, kNull},     {2, u"03/31"_qs, k累計, 94000, 71500, kNull},
    };
    EXPECT_EQ(account(100), expected);
    EXPECT_EQ(references(u"帳簿No = 3"_qs), (std::vector<残高行>{{480000, 0, 0, 502500}}));
    EXPECT_EQ(bar.value, 9);
}

// July to September: the lines before the period make the balance carried in (535,000), and the
// cumulative row counts them too.
TEST_F(GoldcoLedgerTest, CashForJulyToSeptember) {
    ASSERT_EQ(runLedger(ledger(QDate(2024, 7, 1), QDate(2024, 9, 30), 100, 100)), QString());
    const std::vector<帳面行> expected = {
        {0, u"07/05"_qs, {}, 0, 22000, 513000},         {1, u"07/31"_qs, month(7), 0, 22000, kNull},
        {0, u"08/10"_qs, u"諸口"_qs, 0, 44000, 469000}, {1, u"08/31"_qs, month(8), 0, 44000, kNull},
        {0, u"09/30"_qs, {}, 5000, 0, 474000},          {1, u"09/30"_qs, month(9), 5000, 0, kNull},
        {2, u"09/30"_qs, k累計, 60000, 66000, kNull},
    };
    EXPECT_EQ(account(100), expected);
    EXPECT_EQ(references(u"帳簿No = 3"_qs), (std::vector<残高行>{{535000, 55000, 0, 474000}}));
}

// From November the deleted slip of 10 October (999,000) stays out of the balance carried in.
TEST_F(GoldcoLedgerTest, DeletedSlipsNeverCountBeforeThePeriod) {
    ASSERT_EQ(runLedger(ledger(QDate(2024, 11, 1), kEnd, 100, 100)), QString());
    EXPECT_EQ(references(u"帳簿No = 3"_qs), (std::vector<残高行>{{507000, 93000, 66000, 502500}}));
}

// The sub-account 甲商事 of 売掛金 (opening 30,000 in 東店).
TEST_F(GoldcoLedgerTest, SubAccountForJulyToSeptember) {
    検索条件DataType r = ledger(QDate(2024, 5, 1), QDate(2024, 7, 31), 131, 131);
    r.副科目From = vb::Variant(1), r.副科目To = vb::Variant(1);
    r.主副コードFrom = vb::Variant(u"01310001"_qs), r.主副コードTo = vb::Variant(u"01310001"_qs);
    ASSERT_EQ(runLedger(r), QString());
    const std::vector<帳面行> expected = {
        {0, u"05/15"_qs, {}, 220000, 0, 250000},      {1, u"05/31"_qs, month(5), 220000, 0, kNull},
        {1, u"06/30"_qs, month(6), 0, 0, kNull},      {0, u"07/25"_qs, {}, 0, 220000, 30000},
        {1, u"07/31"_qs, month(7), 0, 220000, kNull}, {2, u"07/31"_qs, k累計, 220000, 220000, kNull},
    };
    EXPECT_EQ(rows(u"主副コード = '01310001'"_qs), expected);
    EXPECT_EQ(references(u"帳簿No = 3"_qs), (std::vector<残高行>{{30000, 0, 0, 30000}}));
    // Total rows of a sub-account run carry its code, not the main account's number.
    EXPECT_EQ(count(u"行タイプ > 0 AND 主科目の順番 IS NULL"_qs, u"T_帳面表示データ"_qs), 4);
}

// A department range gives one reference row per department (東店 3, 西店 4; 本社 is outside);
// a department list one row over the listed departments. The line without department of
// 30 September counts in neither.
TEST_F(GoldcoLedgerTest, DepartmentRangeAndList) {
    検索条件DataType r = ledger(kStart, kEnd, 100, 100);
    r.部門From = vb::Variant(3), r.部門To = vb::Variant(4);
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(references(u"帳簿No = 3"_qs),
              (std::vector<残高行>{{100000, 0, 0, 56000}, {80000, 0, 0, 163500}}));
    EXPECT_EQ(rows(u"部門の順番 = 3 AND 行タイプ = 0"_qs),
              (std::vector<帳面行>{{0, u"08/10"_qs, u"諸口"_qs, 0, 44000, 56000}}));
    EXPECT_EQ(count(u"部門の順番 = 4 AND 行タイプ = 1"_qs, u"T_帳面表示データ"_qs), 12);

    r.部門From = r.部門To = vb::Variant::null();
    r.部門リスト = {vb::Variant(3), vb::Variant(0), vb::Variant(4)};
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(references(u"帳簿No = 3"_qs), (std::vector<残高行>{{180000, 0, 0, 219500}}));
    EXPECT_EQ(count(u"行タイプ = 0"_qs, u"T_帳面表示データ"_qs), 5);
}

// Opening balances of departments in use only: 100 + 200 (the 400 of a department not in use left
// out) is 300; the list {東店, 西店} gives 200; a range one row per department in use. The ledger of
// 前期繰越利益 (750) shows the balance registered on its companion account (432): 500,000 for the
// company, 150,000 for the list, as the trial balance counts them.
TEST_F(GoldcoLedgerTest, OpeningBalances) {
    goldco.execute(
        u"UPDATE T_主科目残高 SET 期首残高 = 100, Enabled = 1 WHERE 主科目ID = 55 AND 部門ID = 1"_qs);
    goldco.execute(
        u"UPDATE T_主科目残高 SET 期首残高 = 200, Enabled = 1 WHERE 主科目ID = 55 AND 部門ID = 2"_qs);
    goldco.execute(
        u"UPDATE T_主科目残高 SET 期首残高 = 400, Enabled = 2 WHERE 主科目ID = 55 AND 部門ID = 3"_qs);
    const auto opening = [&](int order) {
        return references(QStringLiteral("帳簿No = 3 AND 主科目の順番 = %1").arg(order));
    };
    検索条件DataType r = ledger(kStart, kEnd, 400, 750);
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(opening(400), (std::vector<残高行>{{300, 0, 0, 300}}));
    EXPECT_EQ(opening(750), (std::vector<残高行>{{500000, 0, 0, 500000}}));

    r.部門リスト = {vb::Variant(3), vb::Variant(4)};
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(opening(400), (std::vector<残高行>{{200, 0, 0, 200}}));
    EXPECT_EQ(opening(750), (std::vector<残高行>{{150000, 0, 0, 150000}}));

    r.部門リスト.clear();
    r.部門From = vb::Variant(1), r.部門To = vb::Variant(4);
    ASSERT_EQ(runLedger(r), QString());
    EXPECT_EQ(opening(400), (std::vector<残高行>{{100, 0, 0, 100}, {200, 0, 0, 200}}));
}

}  // namespace
