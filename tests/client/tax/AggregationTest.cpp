// The sums of the golden company's lines by tax category and line rate, and a tax set added to the
// test's copy. Every expected amount was worked out by hand from tests/support/Goldco.cpp and the
// lines below.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "client/tax/消費税申告.h"
#include "client/tax/消費税集計.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "tests/client/tax/TaxFixture.h"
#include "tests/support/Goldco.h"

namespace {

// Accounts and tax categories (IDs) of the template.
constexpr int 仮払消費税 = 21, 仮受消費税 = 50, 売上高 = 67, 仕入高 = 70;
constexpr int k課税仕入 = 3, k共通仕入 = 5, k課税売上 = 7, k売上返還 = 8, k輸出売上 = 11, k課税仕入旧税 = 15,
              k課税売上軽減 = 17;

// A row as the tests compare it: code, line rate, reduced, business kind, the four sums.
struct Sums {
    int コード, rate;
    bool reduced;
    int kind;
    int64_t 借方税抜, 借方税, 貸方税抜, 貸方税;
    bool operator==(const Sums&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sums& s) {
    return os << "{" << s.コード << ", " << s.rate << (s.reduced ? "軽" : "") << ", kind " << s.kind << ": "
              << s.借方税抜 << ", " << s.借方税 << ", " << s.貸方税抜 << ", " << s.貸方税 << "}";
}
std::vector<Sums> sums(const std::vector<消費税集計行>& rows) {
    std::vector<Sums> out;
    for (const 消費税集計行& r : rows)
        out.push_back({r.コード, r.税率.rate, r.税率.reduced, r.事業区分.value_or(-1), r.借方税抜, r.借方税,
                       r.貸方税抜, r.貸方税});
    std::sort(out.begin(), out.end(), [](const Sums& a, const Sums& b) {
        return std::tuple(a.コード, a.rate, a.reduced, a.kind) <
               std::tuple(b.コード, b.rate, b.reduced, b.kind);
    });
    return out;
}

class TaxAggregationTest : public ::testing::Test {
public:
    void SetUp() override {
        // The golden company's taxed lines carry their category's rate, 10 %.
        company.execute(u"UPDATE T_仕訳伝票明細 SET 借方税率 = 10 WHERE 借方税区分ID IN (3, 7)"_qs);
        company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方税率 = 10 WHERE 貸方税区分ID IN (3, 7)"_qs);
    }
    // One slip of one line: a side on `account` with its category, rate, amounts and business kind,
    // the other side on 現金 without tax.
    void addSlip(const char* date, int journalType, bool debit, int account, std::optional<int> category,
                 double rate, int net, int tax, std::optional<int> kind = {}, int lineDeleted = 2,
                 int slipDeleted = 2) {
        const int id = ++lastSlip;
        const QString d = QString::fromLatin1(date);
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (%1, 3, "
                           "%2, #%3#, %4)")
                .arg(id)
                .arg(journalType)
                .arg(d)
                .arg(slipDeleted));
        const QString side = debit ? u"借方"_qs : u"貸方"_qs, other = debit ? u"貸方"_qs : u"借方"_qs;
        company.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 仕訳タイプ, 削除, %1主科目ID, %1税区分ID, "
                "%1税率, %1税抜金額, %1税金額, %1税込金額, %1事業区分, %2主科目ID, %2税区分ID, %2税抜金額, "
                "%2税込金額) VALUES (%3, 1, #%4#, %5, %6, %7, %8, %9, %10, %11, %12, %13, 1, 1, %12, %12)")
                .arg(side, other)
                .arg(id)
                .arg(d)
                .arg(journalType)
                .arg(lineDeleted)
                .arg(account)
                .arg(category ? QString::number(*category) : u"NULL"_qs)
                .arg(rate)
                .arg(net)
                .arg(tax)
                .arg(net + tax)
                .arg(kind ? QString::number(*kind) : u"NULL"_qs));
    }
    消費税条件 year() const { return {QDate(2024, 4, 1), QDate(2025, 3, 31), std::nullopt}; }
    QString general(std::vector<消費税集計行>& rows, const 消費税条件& c) {
        return aggregateGeneral(rows, company.db(), c, {仮払消費税, 仮受消費税});
    }

    Goldco company;
    int lastSlip = 100;
};

// Purchases: 100,000 + 20,000 + 30,000 + 10,000 + 5,000 + 50,000 with 10 % tax; sales 200,000 +
// 50,000 + 30,000 + 100,000. The deleted slip, the deleted line and the untaxed sides count nowhere.
TEST_F(TaxAggregationTest, GoldcoYear) {
    std::vector<消費税集計行> rows;
    ASSERT_EQ(general(rows, year()), QString());
    EXPECT_EQ(sums(rows), (std::vector<Sums>{{2, 10, false, -1, 215000, 21500, 0, 0},
                                             {8, 10, false, -1, 0, 0, 380000, 38000}}));
    ASSERT_EQ(rows.size(), 2u);
    const 消費税集計行& purchases = rows[0].コード == 2 ? rows[0] : rows[1];
    EXPECT_EQ(purchases.ID, k課税仕入);
    EXPECT_EQ(purchases.税区分名, u"課税売上対応仕入"_qs);
    EXPECT_EQ(std::tuple(purchases.課税区分, purchases.属性, purchases.貸借),
              std::tuple(int16_t{1}, int16_t{5}, u"借"_qs));
}

TEST_F(TaxAggregationTest, PeriodAndJournalTypes) {
    const struct {
        const char* name;
        消費税条件 condition;
        std::vector<Sums> expected;
    } cases[] = {
        {"前半期中仕訳 (types 2–3)",
         {QDate(2024, 4, 1), QDate(2025, 3, 31), 仕訳タイプ範囲{2, 3}},
         {{2, 10, false, -1, 160000, 16000, 0, 0}, {8, 10, false, -1, 0, 0, 280000, 28000}}},
        {"April to June",
         {QDate(2024, 4, 1), QDate(2024, 6, 30), std::nullopt},
         {{2, 10, false, -1, 100000, 10000, 0, 0}, {8, 10, false, -1, 0, 0, 250000, 25000}}},
        {"one day, both ends included",
         {QDate(2025, 1, 15), QDate(2025, 1, 15), std::nullopt},
         {{2, 10, false, -1, 50000, 5000, 0, 0}}},
        {"後半期中仕訳 of the first half", {QDate(2024, 4, 1), QDate(2024, 9, 30), 仕訳タイプ範囲{5, 6}}, {}},
    };
    for (const auto& c : cases) {
        std::vector<消費税集計行> rows;
        EXPECT_EQ(general(rows, c.condition), c.expected.empty() ? u"RecordSet is Empty"_qs : QString())
            << c.name;
        EXPECT_EQ(sums(rows), c.expected) << c.name;
    }
}

// The anchor set: 10 % sales, reduced sales, purchases, each entered tax-included; a line
// onto 仮払消費税 adds its amount as tax; a deleted header hides its live line; the two sides of a
// category meet in one row.
TEST_F(TaxAggregationTest, RatesTaxAccountsAndSides) {
    addSlip("2024/05/01", 2, false, 売上高, k課税売上軽減, 8, 200000, 16000);
    addSlip("2024/05/02", 2, true, 仮払消費税, k課税仕入, 10, 1000, 0);
    addSlip("2024/05/03", 2, false, 仮受消費税, k課税売上, 10, 700, 0);
    addSlip("2024/05/04", 2, false, 売上高, k課税売上, 10, 9000, 900, {}, 2, 1);
    addSlip("2024/05/05", 2, true, 売上高, k課税売上, 10, 3000, 300);
    addSlip("2024/05/06", 2, false, 仕入高, std::nullopt, 10, 4000, 400);
    std::vector<消費税集計行> rows;
    ASSERT_EQ(general(rows, year()), QString());
    EXPECT_EQ(sums(rows), (std::vector<Sums>{{2, 10, false, -1, 215000, 22500, 0, 0},
                                             {8, 10, false, -1, 3000, 300, 380000, 38700},
                                             {31, 8, true, -1, 0, 0, 200000, 16000}}));
}

// A year over 2019-10-01: 8 % is the rate before it up to 2019-09-30 and the reduced rate from
// 2019-10-01, but a category marked old (課税売上対応仕入(旧税)) keeps the 8 % before it on any date.
TEST_F(TaxAggregationTest, EightPercentByDateUnlessTheCategoryIsMarkedOld) {
    addSlip("2019/09/30", 2, true, 仕入高, k課税仕入, 8, 100000, 8000);
    addSlip("2019/10/01", 2, true, 仕入高, k課税仕入, 8, 50000, 4000);
    addSlip("2019/11/20", 2, true, 仕入高, k課税仕入旧税, 8, 200000, 16000);
    addSlip("2019/12/02", 2, false, 売上高, k課税売上, 10, 300000, 30000, 2);
    const 消費税条件 overTheStart{QDate(2019, 4, 1), QDate(2020, 3, 31), std::nullopt};
    std::vector<消費税集計行> rows;
    ASSERT_EQ(general(rows, overTheStart), QString());
    EXPECT_EQ(sums(rows), (std::vector<Sums>{{2, 8, false, -1, 100000, 8000, 0, 0},
                                             {2, 8, true, -1, 50000, 4000, 0, 0},
                                             {8, 10, false, -1, 0, 0, 300000, 30000},
                                             {22, 8, false, -1, 200000, 16000, 0, 0}}));
}

TEST_F(TaxAggregationTest, RefusesWhatItCannotSum) {
    const struct {
        const char* name;
        double rate;
        std::optional<int> category;
        int account;
        QString error;
    } cases[] = {
        {"a rate outside the table", 7, k課税売上, 売上高,
         u"税率 7% の明細があります。扱える税率は 3%, 5%, 8%, 10% です"_qs},
        {"a tax-account line without a category", 10, std::nullopt, 仮受消費税,
         u"仮払消費税・仮受消費税の明細に税区分がありません（伝票ID 101）"_qs},
    };
    for (const auto& c : cases) {
        Goldco fresh;
        std::vector<消費税集計行> rows;
        jet::Database& d = fresh.db();
        d.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES (101, 3, 2, #2024/05/01#, 2)"_qs);
        d.execute(
            QStringLiteral(
                "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 仕訳タイプ, 削除, 貸方主科目ID, 貸方税区分ID, "
                "貸方税率, 貸方税抜金額, 貸方税金額) VALUES (101, 1, #2024/05/01#, 2, 2, %1, %2, %3, 500, "
                "50)")
                .arg(c.account)
                .arg(c.category ? QString::number(*c.category) : u"NULL"_qs)
                .arg(c.rate));
        EXPECT_EQ(aggregateGeneral(rows, d, year(), {仮払消費税, 仮受消費税}), c.error) << c.name;
        EXPECT_TRUE(rows.empty()) << c.name;
    }
}

// The simplified method takes the same condition, only categories of 課税区分 2, per business kind;
// a line without a kind is kind 0. Stored 3 is the second kind, stored 5 the fourth.
TEST_F(TaxAggregationTest, SimplifiedByBusinessKind) {
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方事業区分 = 5 WHERE 貸方税区分ID = 7"_qs);
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方事業区分 = 3 WHERE ID = 3"_qs);
    addSlip("2024/05/05", 2, true, 売上高, k売上返還, 10, 10000, 1000, 5);
    addSlip("2024/05/06", 2, true, 仮払消費税, k課税仕入, 10, 1000, 0, 5);
    addSlip("2025/04/01", 2, false, 売上高, k課税売上, 10, 5000, 500, 5);
    std::vector<消費税集計行> rows;
    ASSERT_EQ(aggregateSimplified(rows, company.db(), year(), {仮払消費税, 仮受消費税}), QString());
    EXPECT_EQ(sums(rows), (std::vector<Sums>{{8, 10, false, 3, 0, 0, 200000, 20000},
                                             {8, 10, false, 5, 0, 0, 180000, 18000},
                                             {9, 10, false, 5, 10000, 1000, 0, 0}}));
    const 事業区分別売上 byKind = salesByKind(rows);
    EXPECT_EQ(std::vector<int64_t>(byKind.net, byKind.net + 6),
              (std::vector<int64_t>{0, 0, 200000, 0, 170000, 0}));
    // 220,000 × 7.8/110 = 15,600; 198,000 × 7.8/110 = 14,040 less 11,000 × 7.8/110 = 780.
    EXPECT_EQ(std::vector<int64_t>(byKind.tax, byKind.tax + 6),
              (std::vector<int64_t>{0, 0, 15600, 0, 13260, 0}));
    // The taxable base: the credit-side sales without tax, the return not taken off.
    EXPECT_EQ(simplifiedValues({}, rows, {}).課税標準額合計, vb::Currency(380000));

    std::vector<消費税集計行> firstHalf;
    ASSERT_EQ(aggregateSimplified(firstHalf, company.db(),
                                  {QDate(2024, 4, 1), QDate(2025, 3, 31), 仕訳タイプ範囲{5, 6}},
                                  {仮払消費税, 仮受消費税}),
              QString());
    EXPECT_EQ(sums(firstHalf), (std::vector<Sums>{{8, 10, false, 5, 0, 0, 100000, 10000}}));
}

// A line posted on 仮受消費税 with a sales category (a tax entered by hand; the slip screen stores
// 10,000 without tax and 1,000 of tax on it) is tax to both methods: its whole 11,000, as the account
// holds it, adds to the sales' tax, nothing to their base, so that the two returns' lines 1 and 2 are
// one figure. The sales: 380,000 and 38,000 of tax at 10 %, all of the fourth kind.
TEST_F(TaxAggregationTest, ATaxAccountLineIsTaxToBothMethods) {
    company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方事業区分 = 5 WHERE 貸方税区分ID = 7"_qs);
    addSlip("2024/06/30", 2, false, 仮受消費税, k課税売上, 10, 10000, 1000, 5);
    std::vector<消費税集計行> generalRows, simplifiedRows;
    ASSERT_EQ(general(generalRows, year()), QString());
    ASSERT_EQ(aggregateSimplified(simplifiedRows, company.db(), year(), {仮払消費税, 仮受消費税}), QString());
    EXPECT_EQ(sums(simplifiedRows), (std::vector<Sums>{{8, 10, false, 5, 0, 0, 380000, 49000}}));
    const struct {
        int16_t setting;
        int64_t base, tax;
    } cases[] = {
        // Summed from the posted taxes: 380,000; 49,000 × 78 / 100 = 38,220.
        {1, 380000, 38220},
        // From the tax-included total: 429,000 × 100 / 110 = 390,000; × 7.8 % = 30,420.
        {2, 390000, 30420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const 控除設定 settings{2, c.setting};
        const 各消費税 g = computeStatement(generalRows, 1.0, settings).totals;
        簡易付表5 schedule;
        ASSERT_EQ(computeSchedule5(schedule, simplifiedRows, salesByKind(simplifiedRows), settings),
                  QString());
        const 各消費税 s = simplifiedValues(schedule, simplifiedRows, settings);
        for (const 各消費税& t : {g, s}) {
            EXPECT_EQ(t.課税標準額合計, vb::Currency(c.base));
            EXPECT_EQ(t.消費税額合計, vb::Currency(c.tax));
        }
    }
}

// The mixed-rate anchor, a period spanning 2014-04-01: sales and purchases at 5 % and 8 %,
// a common purchase in both purchase groups, an export whatever its rate.
TEST_F(TaxAggregationTest, MixedRateSums) {
    addSlip("2014/03/31", 2, false, 売上高, k課税売上, 5, 1000000, 50000);
    addSlip("2014/04/01", 2, false, 売上高, k課税売上, 8, 2000000, 160000);
    addSlip("2014/03/31", 2, true, 仕入高, k課税仕入, 5, 300000, 15000);
    addSlip("2014/04/01", 2, true, 仕入高, k課税仕入, 8, 500000, 40000);
    addSlip("2014/04/02", 2, true, 仕入高, k共通仕入, 8, 10000, 800);
    addSlip("2014/04/03", 2, false, 売上高, k輸出売上, 0, 70000, 0);
    addSlip("2014/04/04", 2, true, 売上高, k課税売上, 8, 100000, 8000);
    税込金額表 table;
    ASSERT_EQ(
        aggregateMixedRates(table, company.db(), {QDate(2014, 1, 1), QDate(2014, 12, 31), std::nullopt}),
        QString());
    using Row = std::vector<int64_t>;
    auto group = [&](int g) { return Row(table.cell[g], table.cell[g] + 4); };
    EXPECT_EQ(group(0), (Row{3102000, 0, 1050000, 2052000}));
    EXPECT_EQ(group(1), (Row{70000, 0, 0, 0}));
    EXPECT_EQ(group(6), (Row{865800, 0, 315000, 550800}));
    EXPECT_EQ(group(7), (Row{10800, 0, 0, 10800}));
    EXPECT_EQ(group(5), (Row{0, 0, 0, 0}));
}

// The golden company's lines are at 10 %, which no column of the schedules takes.
TEST_F(TaxAggregationTest, MixedRateSumsRefuseRatesWithoutColumn) {
    税込金額表 table;
    EXPECT_EQ(aggregateMixedRates(table, company.db(), year()),
              u"付表に欄のない税率の明細があります（10% 654,500円）"_qs);
    EXPECT_EQ(table.cell[0][0], 0);
}

TEST(TaxSums, BusinessKindsOfStoredCodes) {
    const struct {
        std::optional<int16_t> stored;
        int kind;
    } cases[] = {{std::nullopt, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 0}};
    for (const auto& c : cases) EXPECT_EQ(businessKind(c.stored), c.kind) << c.stored.value_or(-1);
}

消費税集計行 row(int16_t 属性, const char* 貸借, 税率区分 rate, int64_t debitIncluded,
                 int64_t creditIncluded) {
    消費税集計行 r;
    r.属性 = 属性, r.貸借 = QString::fromUtf8(貸借), r.税率 = rate;
    r.借方税抜 = debitIncluded, r.貸方税抜 = creditIncluded;
    return r;
}

// Bad debts round row by row: Int(400/105) + Int(440/105) = 3 + 4, not Int(840/105) = 8.
TEST(TaxSums, BadDebtsRoundPerRow) {
    const 税率区分 five{5, false};
    EXPECT_EQ(
        badDebtTax({row(4, "借", five, 100, 0), row(4, "借", five, 110, 0), row(4, "貸", five, 0, 999)}), 7);
    EXPECT_EQ(badDebtTax({row(2, "借", five, 100, 0)}), 0);
}

// A credit-side sales row whose debit exceeds its credit by 1 yen adds −1 to net and tax; +1 adds 0.
TEST(TaxSums, SalesOfOneYen) {
    const 税率区分 five{5, false};
    事業区分別売上 minus = salesByKind({row(2, "貸", five, 1, 0)});
    EXPECT_EQ(std::pair(minus.net[0], minus.tax[0]), std::pair(int64_t{-1}, int64_t{-1}));
    事業区分別売上 plus = salesByKind({row(2, "貸", five, 0, 1)});
    EXPECT_EQ(std::pair(plus.net[0], plus.tax[0]), std::pair(int64_t{0}, int64_t{0}));
}

TEST(TaxSums, MixedLocalSharesAreRefused) {
    const auto sale = [](税率区分 rate) {
        消費税集計行 r = row(2, "貸", rate, 0, 1);
        r.課税区分 = 2;
        return r;
    };
    const QString toV2 = u"の取引が混在しています。消費税V2 で計算してください"_qs;
    const QString inParts = u"の取引が混在しています。仕訳期間を分けて計算してください"_qs;
    // A securities sale (属性 1, 課税区分 0) stored at its category's 5 % carries no tax: no mix.
    const 消費税集計行 securities = row(1, "貸", {5, false}, 0, 400000);
    const struct {
        const char* name;
        std::vector<消費税集計行> rows;
        QString refusedAlways, refusedByShare;  // without and with a return taking its local tax per share
    } cases[] = {
        // 消費税V2 has no column for the reduced 8 % or 10 %: a return by share takes each rate's own.
        {"5 % beside 8 % and the reduced 8 %",
         {sale({5, false}), sale({8, false}), sale({8, true})},
         u"税率 5%・8%・8%(軽減) "_qs + toV2,
         {}},
        {"5 % beside 10 %", {sale({5, false}), sale({10, false})}, u"税率 5%・10% "_qs + toV2, {}},
        {"3 % beside 10 %", {sale({3, false}), sale({10, false})}, u"税率 3%・10% "_qs + toV2, {}},
        {"5 % beside the old 8 %",
         {sale({5, false}), sale({8, false})},
         u"税率 5%・8% "_qs + toV2,
         u"税率 5%・8% "_qs + toV2},
        {"10 % and reduced", {sale({8, true}), sale({10, false})}, {}, {}},
        {"5 % and no rate", {sale({5, false}), sale({0, false})}, {}, {}},
        // 3 % carries no local tax: beside 5 % the quarter would be taken of its tax too.
        {"3 % beside 5 %",
         {sale({5, false}), sale({3, false})},
         u"税率 3%・5% "_qs + toV2,
         u"税率 3%・5% "_qs + toV2},
        {"3 % alone", {sale({3, false})}, {}, {}},
        // The year reaching over the reduced rate's start: 17/63 of the 8 % lines' tax, 22/78 of the rest.
        {"over 2019-10-01",
         {sale({8, false}), sale({10, false}), sale({8, true})},
         u"税率 10%・8%・8%(軽減) "_qs + inParts,
         {}},
        {"8 % alone", {sale({8, false}), sale({8, false})}, {}, {}},
        {"securities at 5 %", {sale({10, false}), securities, sale({8, true})}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refuseMixedLocalShares(c.rows, false), c.refusedAlways) << c.name;
        EXPECT_EQ(refuseMixedLocalShares(c.rows, true), c.refusedByShare) << c.name;
    }
}

// The work table is replaced as a whole, in one transaction.
TEST(TaxWorkTable, ReplacesTheRows) {
    QTemporaryDir dir;
    const std::unique_ptr<jet::Database> local = openWorkTables(dir);
    local->execute(u"INSERT INTO T_消費税集計 (コード, 税区分名) VALUES (99, '前回')"_qs);
    消費税集計行 r = row(2, "貸", {8, true}, 0, 200000);
    r.コード = 31, r.ID = 17, r.税区分名 = u"課税売上(軽減)"_qs, r.課税区分 = 2, r.貸方税 = 16000,
    r.事業区分 = 5;
    ASSERT_EQ(writeWorkTable(*local, {r}), QString());
    jet::Query q = local->queryNative(
        u"SELECT コード, ID, 税区分名, 貸借, 税率, 貸方税抜金額の合計, 貸方税金額の合計, 事業区分 FROM T_消費税集計"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CLng(q.value(0)), 31);
    EXPECT_EQ(vb::CLng(q.value(1)), 17);
    EXPECT_EQ(vb::CStr(q.value(2)), u"課税売上(軽減)"_qs);
    EXPECT_EQ(vb::CStr(q.value(3)), u"貸"_qs);
    EXPECT_EQ(vb::CDbl(q.value(4)), 8);
    EXPECT_EQ(vb::CDbl(q.value(5)), 200000);
    EXPECT_EQ(vb::CDbl(q.value(6)), 16000);
    EXPECT_EQ(vb::CLng(q.value(7)), 5);
    EXPECT_FALSE(q.next());
}

}  // namespace
