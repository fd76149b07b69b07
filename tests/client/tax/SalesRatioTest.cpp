// The taxable sales ratio from category sums, as tables of cases worked out by hand.
#include <gtest/gtest.h>

#include "client/tax/課税売上割合.h"

namespace {

// A category row: 属性, 課税区分, side, line rate, category rate, credit net and tax less debit.
消費税集計行 row(int16_t 属性, int16_t 課税区分, 税率区分 rate, double 区分税率, int64_t net, int64_t tax) {
    // net and tax are signed toward the credit side: each picks its column by its own sign and is
    // stored there as a positive amount. Net −1,000 with tax −51 puts 1,000 in 借方税抜 and 51 in 借方税;
    // zero goes to the credit column.
    消費税集計行 r;
    // 貸借 is 貸 even for the purchase rows (属性 5, 課税区分 1), so the computation has to leave those out
    // by category, not by side.
    r.属性 = 属性, r.課税区分 = 課税区分, r.貸借 = QStringLiteral("貸"), r.税率 = rate, r.区分税率 = 区分税率;
    (net >= 0 ? r.貸方税抜 : r.借方税抜) = net >= 0 ? net : -net;
    (tax >= 0 ? r.貸方税 : r.借方税) = tax >= 0 ? tax : -tax;
    return r;
}

// Two cases traced: the 8 % line gives 216,000 × 100 / 108 = 200,000, where the category's 10
// would give 196,363. The older securities line joins net and tax, 363,637 + 36,363 = 400,000, and
// 5 % of that is 20,000.
TEST(TaxSalesRatio, ConsiderationsAndSums) {
    const struct {
        const char* name;
        std::vector<消費税集計行> rows;
        int64_t consideration, exports, nonTaxable, securities;
        double ratio;
    } cases[] = {
        {"5 %: Int(100 × 1,050 / 105)", {row(2, 2, {5, false}, 5, 1000, 50)}, 1000, 0, 0, 0, 1},
        {"negative, toward minus infinity: −1,051 → −1,001",
         {row(2, 2, {5, false}, 5, -1000, -51), row(2, 2, {10, false}, 10, 3000, 300)},
         -1001 + 3000,
         0,
         0,
         0,
         1},
        {"rate 0: consideration = net + tax", {row(2, 2, {0, false}, 0, 1000, 80)}, 1080, 0, 0, 0, 1},
        {"the line's rate, not the category's",
         {row(2, 2, {8, true}, 10, 200000, 16000)},
         200000,
         0,
         0,
         0,
         1},
        {"9,000,000 + 1,000,000 over 10,500,000",
         {row(2, 2, {10, false}, 10, 9000000, 900000), row(3, 0, {0, false}, 0, 1000000, 0),
          row(2, 0, {0, false}, 0, 500000, 0)},
         9000000,
         1000000,
         500000,
         0,
         10000000.0 / 10500000.0},
        {"securities count 5 % of their price",
         {row(2, 2, {10, false}, 10, 900000, 90000), row(1, 0, {0, false}, 5, 2000000, 0)},
         900000,
         0,
         0,
         100000,
         0.9},
        {"a securities line that stored a tax (older data) counts 5 % of its whole price",
         {row(2, 2, {10, false}, 10, 380000, 38000), row(1, 0, {10, false}, 5, 363637, 36363)},
         380000,
         0,
         0,
         20000,
         380000.0 / 400000.0},
        {"purchases are no sales",
         {row(2, 2, {10, false}, 10, 1000, 100), row(5, 1, {10, false}, 10, 5000, 500)},
         1000,
         0,
         0,
         0,
         1},
    };
    for (const auto& c : cases) {
        課税売上割合 s;
        // An empty string means success. ASSERT leaves the whole test, so the cases after a
        // refused one do not run.
        ASSERT_EQ(computeSalesRatio(s, c.rows), QString()) << c.name;
        EXPECT_EQ(s.各売上[2], c.consideration) << c.name;
        // Exports, and likewise non-taxable sales, stand in two slots that must agree; the pair
        // checks both against one figure.
        EXPECT_EQ(std::pair(s.各売上[3], s.各売上[5]), std::pair(c.exports, c.exports)) << c.name;
        EXPECT_EQ(std::pair(s.各売上[6], s.各売上[8]), std::pair(c.nonTaxable, c.nonTaxable)) << c.name;
        EXPECT_EQ(s.各売上[7], c.securities) << c.name;
        EXPECT_DOUBLE_EQ(s.ratio, c.ratio) << c.name;
    }
}

TEST(TaxSalesRatio, NoSalesIsRefused) {
    課税売上割合 s;
    EXPECT_EQ(computeSalesRatio(s, {row(5, 1, {10, false}, 10, 5000, 500)}),
              QStringLiteral("課税売上割合を計算できません。期間内に売上がありません"));
    // An empty list takes the same refusal as a list of purchases only: both leave nothing to
    // divide by.
    EXPECT_EQ(computeSalesRatio(s, {}),
              QStringLiteral("課税売上割合を計算できません。期間内に売上がありません"));
}

// The ratio is truncated to four decimals for the text only: 0.952380… reads 0.9523 and 95.23 %.
TEST(TaxSalesRatio, StatementText) {
    課税売上割合 s;
    ASSERT_EQ(
        computeSalesRatio(s, {row(2, 2, {10, false}, 10, 9000000, 900000),
                              row(3, 0, {0, false}, 0, 1000000, 0), row(2, 0, {0, false}, 0, 500000, 0)}),
        QString());
    EXPECT_EQ(salesRatioText(s),
              QStringLiteral(
                  "課税売上割合\r\n\r\n( 9,000,000 + 1,000,000 )\r\n --------------------------------- \r\n"
                  "( 9,000,000 + 1,000,000 + 500,000 + 0 )\r\n\r\n     = 0.9523   = 95.23 %"));
    // Only the ratio is overwritten, while the amounts still give 0.9523, so this shows that the
    // text reads the stored ratio. A whole ratio prints without decimals.
    s.ratio = 1;
    EXPECT_TRUE(salesRatioText(s).endsWith(QStringLiteral("     = 1   = 100 %")));
}

}  // namespace
