// The statement, both returns, schedule 5 and the recomputation of the interim payments, from
// category sums worked out by hand.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <memory>

#include "client/tax/消費税申告.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "tests/client/tax/TaxFixture.h"

namespace {

using vb::Currency;

const 税率区分 k10{10, false}, k8軽減{8, true}, k8{8, false}, k5{5, false}, k3{3, false};

// A row of T_消費税集計: code, 課税区分, 属性, 貸借, rate, the four sums, business kind.
消費税集計行 row(int code, int 課税区分, int 属性, const char16_t* 貸借, 税率区分 rate, int64_t dNet,
                 int64_t dTax, int64_t cNet, int64_t cTax, std::optional<int16_t> kind = std::nullopt) {
    消費税集計行 r;
    r.コード = code, r.課税区分 = static_cast<int16_t>(課税区分), r.属性 = static_cast<int16_t>(属性);
    r.貸借 = QString::fromUtf16(貸借), r.税率 = rate, r.区分税率 = rate.rate;
    r.借方税抜 = dNet, r.借方税 = dTax, r.貸方税抜 = cNet, r.貸方税 = cTax, r.事業区分 = kind;
    return r;
}
消費税集計行 sales(税率区分 rate, int64_t net, int64_t tax, std::optional<int16_t> kind = std::nullopt) {
    return row(8, 2, 2, u"貸", rate, 0, 0, net, tax, kind);
}
消費税集計行 purchases(int 属性, 税率区分 rate, int64_t net, int64_t tax) {
    return row(2, 1, 属性, u"借", rate, net, tax, 0, 0);
}

std::optional<int64_t> whole(const std::optional<Currency>& c) {
    if (!c) return std::nullopt;
    EXPECT_EQ(c->raw() % Currency::kScale, 0) << c->toString().toStdString();
    return c->raw() / Currency::kScale;
}
// The amount of the return line No `no`.
std::optional<int64_t> line(const std::vector<申告書行>& l, int no) { return whole(l.at(no - 1).金額); }

const 税率内訳 k78 = partsOf(k10);

// Sales rows of trillions: the taxable base and the national part of each row as worked out by
// hand, also where the national part's product at four decimals passes the range of money (above
// 1.18 trillion at 7.8 %) or the tax-included total times 100 does (above 9.2 trillion); the
// statement's totals follow.
TEST(TaxReturn, SalesOfTrillionsAreComputedWhole) {
    const struct {
        税率区分 rate;
        int64_t net, tax, base, national;
    } cases[] = {
        {k10, 2'000'000'000'000, 200'000'000'000, 2'000'000'000'000, 156'000'000'000},
        {k10, 50'000'000'000'000, 5'000'000'000'000, 50'000'000'000'000, 3'900'000'000'000},
        {k8軽減, 3'000'000'000'000, 240'000'000'000, 3'000'000'000'000, 187'200'000'000},
        {k8, 1'500'000'000'000, 120'000'000'000, 1'500'000'000'000, 94'500'000'000},
    };
    // Both ways of taking the sales tax: from the posted taxes and from the tax-included totals.
    for (const int 積上 : {0, 2})
        for (const auto& c : cases) {
            const 消費税計算書 s = computeStatement({sales(c.rate, c.net, c.tax)}, 1.0, {0, 積上});
            ASSERT_EQ(s.lines.size(), 1u);
            EXPECT_EQ(whole(s.lines[0].合計), c.net + c.tax) << c.net << " " << 積上;
            EXPECT_EQ(whole(s.lines[0].課税標準額), c.base) << c.net << " " << 積上;
            EXPECT_EQ(whole(s.lines[0].税額4), c.national) << c.net << " " << 積上;
            EXPECT_EQ(whole(s.totals.課税標準額合計), c.base) << c.net << " " << 積上;
            EXPECT_EQ(whole(s.totals.消費税額合計), c.national) << c.net << " " << 積上;
        }
}

// The local tax of a national tax of tens of trillions: 600 trillion yen of 10 % sales owe 46.8
// trillion national tax and 46.8 trillion × 22/78 = 13.2 trillion local tax.
TEST(TaxReturn, TheLocalTaxOfTrillionsIsComputedWhole) {
    const 消費税計算書 s = computeStatement({sales(k10, 600'000'000'000'000, 60'000'000'000'000)}, 1.0, {});
    const std::vector<申告書行> r = generalReturn(s.totals, Currency(), Currency(), k78);
    EXPECT_EQ(line(r, 25), 46'800'000'000'000);
    EXPECT_EQ(line(r, 28), 13'200'000'000'000);
}

// The general anchor set: 10 % sales 1,100,000 and reduced sales 216,000 tax-included,
// purchases 330,000 tax-included at 10 %.
TEST(TaxReturn, GeneralAnchorSet) {
    const std::vector<消費税集計行> rows = {sales(k10, 1000000, 100000),
                                            row(31, 2, 2, u"貸", k8軽減, 0, 0, 200000, 16000),
                                            purchases(5, k10, 300000, 30000)};
    const 消費税計算書 s = computeStatement(rows, 1.0, {});
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].各タイトル, u"課税売上内訳"_qs);
    EXPECT_EQ(s.lines[1].税額4, Currency(12480));
    EXPECT_EQ(s.lines[2].各タイトル, u"課税売上対応分仕入"_qs);
    EXPECT_EQ(s.lines[2].合計, Currency(330000));
    const std::vector<申告書行> r = generalReturn(s.totals, Currency(1200000), Currency(1200000), k78);
    ASSERT_EQ(r.size(), 33u);
    const std::pair<int, int64_t> expected[] = {{3, 1200000}, {4, 90480},  {7, 23400},  {10, 23400},
                                                {11, 0},      {12, 67000}, {14, 67000}, {25, 67000},
                                                {28, 18800},  {30, 18800}, {33, 85800}};
    for (const auto& [no, amount] : expected) EXPECT_EQ(line(r, no), amount) << "No " << no;
    EXPECT_EQ(line(r, 27), std::nullopt);
    EXPECT_EQ(line(r, 13), std::nullopt);
    EXPECT_EQ(line(r, 31), std::nullopt);
    EXPECT_EQ(r[9].式, u"(4+5+6)"_qs);
    EXPECT_EQ(r[1].項目, u""_qs);
    EXPECT_EQ(r[15].項目, std::nullopt);
    EXPECT_EQ(r[28].項目, u"　中間納付譲渡割額(中間納付 地方税)"_qs);
}

TEST(TaxStatement, SectionsFormulasAndTotals) {
    const std::vector<消費税集計行> rows = {
        sales(k5, 10000, 500),
        row(9, 2, 2, u"借", k5, 2000, 100, 0, 0),   // sales returns
        row(10, 2, 4, u"借", k5, 1000, 50, 0, 0),   // bad debts
        row(11, 2, 3, u"貸", k5, 0, 0, 2000, 100),  // collected
        purchases(5, k3, 10000, 300),
        row(4, 1, 7, u"貸", k5, 0, 0, 10000, 500),  // a purchase return: counts debit minus credit
        purchases(6, k5, 1000, 50)};
    const 消費税計算書 s = computeStatement(rows, 1.0, {0, 2});
    ASSERT_EQ(s.lines.size(), 7u);
    const char16_t* titles[] = {u"課税売上内訳",          u"課税売上対応分仕入",   u"共通売上対応分仕入",
                                u"非課税売上対応分仕入",  u"返還等対価に係る税額", u"貸倒に係る税額",
                                u"貸倒回収に係る消費税額"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.lines[i].各タイトル, QString::fromUtf16(titles[i])) << i;
    EXPECT_EQ(s.lines[0].課税標準額, Currency(10000));
    EXPECT_EQ(s.lines[0].税額4, Currency(400));
    EXPECT_EQ(s.lines[1].税額4, Currency(300));
    EXPECT_EQ(s.lines[2].本体金額, Currency(-10000));
    EXPECT_EQ(s.lines[2].税額4, Currency(-400));
    EXPECT_EQ(s.lines[4].合計, Currency(2100));
    EXPECT_EQ(s.totals.課税標準額合計, Currency(10000));
    EXPECT_EQ(s.totals.消費税額合計, Currency(400));
    EXPECT_EQ(s.totals.控除対象仕入税額, Currency(300 - 400 + 40));
    EXPECT_EQ(s.totals.返還等対価に係る税額, Currency(80));
    EXPECT_EQ(s.totals.貸倒に係る税額, Currency(40));
    EXPECT_EQ(s.totals.貸倒回収に係る消費税額, Currency(80));

    const 消費税計算書 empty = computeStatement({}, 1.0, {});
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(statementSummary(empty.totals),
              u"課税標準額合計   = 0\r\n消費税額合計     = 0\r\n控除対象仕入税額 = 0"_qs);
}

TEST(TaxStatement, TaxBaseCutToThousandsAndTaxOfThePostedLines) {
    const struct {
        const char* name;
        std::vector<消費税集計行> rows;
        int 積上;
        int64_t base, tax;
    } cases[] = {
        {"posted tax 503 at 5 %", {sales(k5, 1234567, 503)}, 0, 1234000, 402},
        {"negative base", {row(8, 2, 2, u"貸", k5, 1234, 0, 0, 0)}, 0, -2000, 0},
        {"from the tax-included totals", {sales(k10, 1000000, 100000)}, 2, 1000000, 78000},
        // From the tax-included totals the tax is that of each rate's base cut to thousands, in
        // whole yen: 1,000,500 at 10 % is taxed as 1,000,000.
        {"the tax of the base cut to thousands", {sales(k10, 1000500, 100050)}, 2, 1000000, 78000},
        // A year over 2019-10-01 (two rows of the old 8 %, 10 %, reduced 8 %): 1,690,438.89 →
        // 1,690,000 × 6.3 % = 106,470; 3,301,526.36 → 3,301,000 × 7.8 % = 257,478; 865,359.26 →
        // 865,000 × 6.24 % = 53,976.
        {"each rate's base cut and taxed",
         {sales(k8, 1227280, 98183), sales(k8, 463159, 37052), sales(k10, 3301525, 330154),
          sales(k8軽減, 865360, 69228)},
         2,
         5856000,
         417924},
    };
    for (const auto& c : cases) {
        const 消費税計算書 s = computeStatement(c.rows, 1.0, {0, c.積上});
        EXPECT_EQ(s.totals.課税標準額合計, Currency::fromWhole(c.base)) << c.name;
        EXPECT_EQ(s.totals.消費税額合計, Currency::fromWhole(c.tax)) << c.name;
    }
}

// Purchase tax for taxable sales 1,000, common 500, total 2,000 (non-taxable 500).
TEST(TaxStatement, DeductiblePurchaseTaxByRatioAndMethod) {
    const std::vector<消費税集計行> rows = {purchases(5, k5, 25000, 1250), purchases(7, k5, 12500, 625),
                                            purchases(6, k5, 12500, 625)};
    const struct {
        double ratio;
        int method;
        int64_t expected;
    } cases[] = {{0.9, 1, 1450}, {0.9, 2, 1800}, {0.95, 1, 2000}, {0.95, 2, 2000}, {0.8, 2, 1600}};
    for (const auto& c : cases) {
        const 消費税計算書 s = computeStatement(rows, c.ratio, {c.method, 0});
        EXPECT_EQ(s.totals.控除対象仕入税額, Currency::fromWhole(c.expected)) << c.ratio << " " << c.method;
    }
}

各消費税 taxes(int64_t tax, int64_t deductible) {
    各消費税 t;
    t.消費税額合計 = Currency::fromWhole(tax), t.控除対象仕入税額 = Currency::fromWhole(deductible);
    return t;
}

TEST(TaxReturn, NetTaxRefundAndLocalTax) {
    const struct {
        const char* name;
        int64_t tax, deductible;
        税率内訳 share;
        std::optional<int64_t> l11, l12, l27, l28, l33;
    } cases[] = {
        {"net 12,399 at 5 %", 12399, 0, partsOf(k5), 0, 12300, std::nullopt, 3000, 15300},
        {"net 99", 99, 0, partsOf(k5), 0, 0, std::nullopt, std::nullopt, 0},
        {"equal", 5000, 5000, partsOf(k5), 0, 0, std::nullopt, std::nullopt, 0},
        {"refund 40,050", 0, 40050, partsOf(k5), 40050, 0, 10000, std::nullopt, 0},
        {"net 67,080 at 10 %", 67080, 0, k78, 0, 67000, std::nullopt, 18800, 85800},
        {"3 % has no local tax", 12399, 0, partsOf(k3), 0, 12300, std::nullopt, 0, 12300},
    };
    for (const auto& c : cases) {
        const std::vector<申告書行> r =
            generalReturn(taxes(c.tax, c.deductible), Currency(), Currency(), c.share);
        EXPECT_EQ(line(r, 11), c.l11) << c.name;
        EXPECT_EQ(line(r, 12), c.l12) << c.name;
        EXPECT_EQ(line(r, 27), c.l27) << c.name;
        EXPECT_EQ(line(r, 28), c.l28) << c.name;
        EXPECT_EQ(line(r, 33), c.l33) << c.name;
        EXPECT_EQ(line(r, 15), 0) << c.name;
    }
}

// A fiscal year over 2019-10-01: sales at the old 8 % 1,080,000, at 10 % 2,200,000 and at the reduced
// 8 % 540,000; purchases for taxable sales at 10 % 1,100,000 and at the old 8 % as the case gives.
// Worked by hand: national tax 63,000 (old 8 %, 80,000 × 6.3/8) + 156,000 + 31,200; purchases 78,000
// at 10 % and 6.3/108 of the old ones. The local tax is 17/63 of the old lines' national net tax
// and 22/78 of the new ones' (109,200 → 30,800), each truncated, the sum cut down to hundreds.
TEST(TaxReturn, AYearOverTheReducedRatesStartTakesEachLocalShareOfItsOwnLines) {
    const struct {
        const char* name;
        int64_t oldNet, oldTax;  // the old 8 % purchases
        int64_t oldNational;     // 63,000 less 6.3/108 of them
        std::optional<int64_t> l11, l12, l27, l28;
    } cases[] = {
        // 31,500 → 8,500 and 30,800: 39,300 (22/78 of the whole 140,700 would be 39,600).
        {"both due", 500000, 40000, 31500, 0, 140700, std::nullopt, 39300},
        // −63,000 → −17,000 beside 30,800: 13,800 due on a national 46,200 (22/78: 13,000).
        {"old refunded, new due", 2000000, 160000, -63000, 0, 46200, std::nullopt, 13800},
        // −126,000 → −34,000 beside 30,800: 3,200 refunded with the national 16,800.
        {"both refunded", 3000000, 240000, -126000, 16800, 0, 3200, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<消費税集計行> rows = {sales(k8, 1000000, 80000), sales(k10, 2000000, 200000),
                                                row(31, 2, 2, u"貸", k8軽減, 0, 0, 500000, 40000),
                                                purchases(5, k8, c.oldNet, c.oldTax),
                                                purchases(5, k10, 1000000, 100000)};
        const 消費税計算書 s = computeStatement(rows, 1.0, {});
        ASSERT_EQ(s.byShare.size(), 2u);
        EXPECT_EQ(s.byShare[0].share.localNumerator, 17);
        EXPECT_EQ(s.byShare[0].national, Currency(c.oldNational));
        EXPECT_EQ(s.byShare[1].share.localNumerator, 22);
        EXPECT_EQ(s.byShare[1].national, Currency(109200));
        EXPECT_EQ(s.totals.課税標準額合計, Currency(3500000));
        EXPECT_EQ(s.totals.消費税額合計, Currency(250200));
        const std::vector<申告書行> r =
            generalReturn(s.totals, Currency(3500000), Currency(3500000), 地方税基準(s.byShare));
        EXPECT_EQ(line(r, 11), c.l11);
        EXPECT_EQ(line(r, 12), c.l12);
        EXPECT_EQ(line(r, 27), c.l27);
        EXPECT_EQ(line(r, 28), c.l28);
        EXPECT_EQ(line(r, 33), *c.l12 + c.l28.value_or(0));
        // An interim local tax of 10,000 typed in: the local tax stays each share's own.
        std::vector<申告書行> typed = r;
        recomputeReturn(typed, Currency(), Currency(10000), 地方税基準(s.byShare));
        const int64_t due = c.l28.value_or(0);
        EXPECT_EQ(line(typed, 27), c.l27.value_or(0));
        EXPECT_EQ(line(typed, 28), due);
        EXPECT_EQ(line(typed, 30), std::max<int64_t>(due - 10000, 0));
        EXPECT_EQ(line(typed, 31), std::max<int64_t>(10000 - due, 0));
    }
}

TEST(TaxReturn, InterimPayments) {
    EXPECT_EQ(interimPayment(u"123,456"_qs), Currency(123400));
    EXPECT_EQ(interimPayment(u"-150"_qs), Currency(-200));
    EXPECT_EQ(interimPayment(u""_qs), Currency());
    EXPECT_EQ(interimPayment(u"abc"_qs), Currency());

    const 税率内訳 quarter = partsOf(k5);
    std::vector<申告書行> r = generalReturn(taxes(1234567, 0), Currency(), Currency(), quarter);
    r[11].金額 = Currency(1234567);  // a net tax not in hundreds
    recomputeReturn(r, Currency(), Currency(300000), quarter);
    EXPECT_EQ(line(r, 13), 0);
    EXPECT_EQ(line(r, 14), 1234500);
    EXPECT_EQ(line(r, 25), 1234500);
    EXPECT_EQ(line(r, 28), 308600);
    EXPECT_EQ(line(r, 30), 8600);
    EXPECT_EQ(line(r, 31), 0);
    EXPECT_EQ(line(r, 33), 1234500 + 8600);

    r[11].金額 = Currency(500000);
    recomputeReturn(r, Currency(600000), Currency(), quarter);
    EXPECT_EQ(line(r, 14), 0);
    EXPECT_EQ(line(r, 15), 100000);
    EXPECT_EQ(line(r, 30), 125000);
    EXPECT_EQ(line(r, 33), -100000 + 125000);
}

class TaxTables : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        local = openWorkTables(dir);
    }
    QTemporaryDir dir;
    std::unique_ptr<jet::Database> local;
};

TEST_F(TaxTables, ReturnWrittenAndRecomputed) {
    const 税率内訳 quarter = partsOf(k5);
    ASSERT_EQ(writeReturnTable(*local, generalReturn(taxes(500000, 0), Currency(), Currency(), quarter)),
              QString());
    ASSERT_EQ(recomputeReturnTable(*local, u"123,456"_qs, u""_qs, quarter), QString());
    jet::Query q = local->queryNative(u"SELECT [No], 項目, 金額 FROM T_消費税申告書 ORDER BY [No]"_qs);
    std::map<int, vb::Variant> amounts;
    int n = 0;
    while (q.next()) amounts[vb::CLng(q.value(0))] = q.value(2), ++n;
    EXPECT_EQ(n, 33);
    EXPECT_EQ(amounts[13].asCurrency(), Currency(123400));
    EXPECT_EQ(amounts[14].asCurrency(), Currency(376600));
    EXPECT_EQ(amounts[28].asCurrency(), Currency(125000));
    EXPECT_TRUE(amounts[16].isNull());

    local->executeNative(u"DELETE FROM T_消費税申告書 WHERE [No] = 20"_qs);
    EXPECT_FALSE(recomputeReturnTable(*local, u""_qs, u""_qs, quarter).isEmpty());
}

// The simplified anchor set: 10 % sales of 770,000 on stored kind 5 (the fourth kind) and
// 330,000 on stored kind 3 (the second), tax-included.
TEST_F(TaxTables, SimplifiedAnchorSet) {
    const std::vector<消費税集計行> rows = {sales(k10, 700000, 70000, 5), sales(k10, 300000, 30000, 3)};
    簡易付表5 s;
    ASSERT_EQ(computeSchedule5(s, rows, salesByKind(rows), {}), QString());
    ASSERT_EQ(s.rows.size(), 24u);
    EXPECT_EQ(s.消費税額, Currency(78000));
    EXPECT_EQ(s.rows[6].項目, u"[7]/[13]第一種事業"_qs);
    EXPECT_DOUBLE_EQ(*s.rows[9].売上割合, 0.7);
    EXPECT_DOUBLE_EQ(*s.rows[7].売上割合, 0.3);
    EXPECT_EQ(s.rows[11].金額2, Currency(51480));  // [18]
    EXPECT_EQ(s.rows[12].金額2, std::nullopt);     // [19]
    for (int i = 13; i < 23; ++i) EXPECT_EQ(s.rows[i].金額2.has_value(), s.rows[i].項目 == u"[25]"_qs) << i;
    EXPECT_EQ(s.rows[18].金額2, Currency(51480));  // [25]
    EXPECT_EQ(s.控除対象仕入税額, Currency(51480));

    const std::vector<申告書行> r = simplifiedReturn(simplifiedValues(s, rows, {}), k78);
    EXPECT_EQ(line(r, 3), 1000000);
    EXPECT_EQ(line(r, 7), 51480);
    EXPECT_EQ(line(r, 12), 26500);
    EXPECT_EQ(line(r, 28), 7400);
    EXPECT_EQ(line(r, 17), std::nullopt);
    EXPECT_EQ(r[16].項目, u"　この課税期間の課税売上高"_qs);
    EXPECT_EQ(r[4].項目, u"　貸倒回収に係る消費税額"_qs);

    ASSERT_EQ(writeSchedule5Table(*local, s.rows), QString());
    jet::Query q = local->queryNative(u"SELECT 項目 FROM T_消費税簡易付表5 ORDER BY 順番"_qs);
    std::vector<QString> labels;
    while (q.next()) labels.push_back(vb::CStr(q.value(0)));
    ASSERT_EQ(labels.size(), 24u);
    EXPECT_EQ(labels.front(), u"[1]課税標準額に対する消費税額"_qs);
    EXPECT_EQ(labels.back(), u"[30]控除対象仕入税額"_qs);
}

// The simplified method over 2019-10-01, one business kind (the fifth, 50 %): sales 1,080,000 at the
// old 8 % and 2,200,000 at 10 %. By hand: [4] 63,000 + 156,000; deemed 109,500, shared 31,500 and
// 78,000 by [4]; the local tax 17/63 of 31,500 and 22/78 of 78,000: 8,500 + 22,000 (22/78 of the whole
// 109,500 would be 30,800).
TEST(TaxReturn, TheSimplifiedMethodOverTheReducedRatesStartTakesEachLocalShare) {
    const std::vector<消費税集計行> rows = {sales(k8, 1000000, 80000, 6), sales(k10, 2000000, 200000, 6)};
    簡易付表5 s;
    ASSERT_EQ(computeSchedule5(s, rows, salesByKind(rows), {}), QString());
    EXPECT_EQ(s.消費税額, Currency(219000));
    EXPECT_EQ(s.控除対象仕入税額, Currency(109500));
    const std::vector<地方税区分> byShare = simplifiedByShare(s, rows, {});
    ASSERT_EQ(byShare.size(), 2u);
    EXPECT_EQ(byShare[0].share.localNumerator, 17);
    EXPECT_EQ(byShare[0].national, Currency(31500));
    EXPECT_EQ(byShare[1].national, Currency(78000));
    const std::vector<申告書行> r = simplifiedReturn(simplifiedValues(s, rows, {}), 地方税基準(byShare));
    EXPECT_EQ(line(r, 3), 3000000);
    EXPECT_EQ(line(r, 12), 109500);
    EXPECT_EQ(line(r, 27), std::nullopt);
    EXPECT_EQ(line(r, 28), 30500);
    EXPECT_EQ(line(r, 33), 140000);
}

// A year of one local share: sales at 10 % of 1,000,900 + 100,090 on the second kind (76.9 %) and at
// the reduced 8 % of 300,500 + 24,040 on the fifth. Summed from the posted taxes (する) [1] is 78,070
// + 18,751 and the base 1,000,000 + 300,000, each rate's cut down to thousands (the two together
// would give 1,301,000); from the tax-included totals (しない) [1] is the general return's tax of each
// rate's base cut down to thousands, 78,000 + 18,720, on the same base. The second kind qualifies:
// [4] × 0.8 beats the principle (96,720 × 71,831.5 / 96,821 = 71,756.57).
TEST(TaxReturn, TheSimplifiedSalesTaxFollowsTheSettingAsTheGeneralReturnsDoes) {
    const std::vector<消費税集計行> rows = {sales(k10, 1000900, 100090, 3), sales(k8軽減, 300500, 24040, 6)};
    const struct {
        int 積上;
        int64_t base, tax;
        Currency deemed;
    } cases[] = {
        {1, 1300000, 96821, Currency::fromDouble(77456.8)},
        {2, 1300000, 96720, Currency(77376)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.積上);
        const 控除設定 settings{0, c.積上};
        簡易付表5 s;
        ASSERT_EQ(computeSchedule5(s, rows, salesByKind(rows), settings), QString());
        EXPECT_EQ(s.rows[0].金額2, Currency(c.tax));
        EXPECT_EQ(s.控除対象仕入税額, c.deemed);
        const 各消費税 v = simplifiedValues(s, rows, settings);
        EXPECT_EQ(v.課税標準額合計, Currency(c.base));
        EXPECT_EQ(v.消費税額合計, computeStatement(rows, 1.0, settings).totals.消費税額合計);
        const std::vector<申告書行> r = simplifiedReturn(v, k78);
        EXPECT_EQ(line(r, 4), c.tax);
        EXPECT_EQ(line(r, 12), 19300);
        EXPECT_EQ(line(r, 28), 5400);
        EXPECT_EQ(line(r, 33), 24700);
    }
}

TEST(TaxSchedule5, KindsAndShares) {
    // One kind: stored 3 is the second kind, 0.8.
    {
        const std::vector<消費税集計行> rows = {sales(k5, 246910, 12345, 3)};
        簡易付表5 s;
        ASSERT_EQ(computeSchedule5(s, rows, salesByKind(rows), {}), QString());
        EXPECT_EQ(s.rows.size(), 5u);
        EXPECT_EQ(s.消費税額, Currency(9876));
        EXPECT_EQ(s.控除対象仕入税額, Currency(7900));
    }
    // The first kind at 80 %: [19] and [30], no combinations.
    {
        const std::vector<消費税集計行> rows = {sales(k10, 800000, 80000, 2), sales(k10, 200000, 20000, 6)};
        簡易付表5 s;
        ASSERT_EQ(computeSchedule5(s, rows, salesByKind(rows), {}), QString());
        ASSERT_EQ(s.rows.size(), 14u);
        EXPECT_EQ(s.rows[12].金額2, Currency::fromDouble(78000 * 0.9));
        EXPECT_EQ(s.控除対象仕入税額, Currency::fromDouble(78000 * 0.9));
    }
    // 60 / 20 / 20: [20] and [21] qualify.
    {
        const std::vector<消費税集計行> rows = {sales(k10, 600000, 60000, 2), sales(k10, 200000, 20000, 3),
                                                sales(k10, 200000, 20000, 4)};
        簡易付表5 s;
        ASSERT_EQ(computeSchedule5(s, rows, salesByKind(rows), {}), QString());
        ASSERT_EQ(s.rows.size(), 24u);
        EXPECT_TRUE(s.rows[13].金額2 && s.rows[14].金額2);
        EXPECT_FALSE(s.rows[15].金額2);
        EXPECT_EQ(s.控除対象仕入税額, std::max(*s.rows[13].金額2, *s.rows[14].金額2));
        EXPECT_EQ(s.控除対象仕入税額, Currency::fromDouble(46800 * 0.9 + 31200 * 0.8));
    }
    // Lines without a kind only: refused with a message.
    {
        const std::vector<消費税集計行> rows = {sales(k10, 1000, 100, 1)};
        簡易付表5 s;
        EXPECT_FALSE(computeSchedule5(s, rows, salesByKind(rows), {}).isEmpty());
    }
}

}  // namespace
