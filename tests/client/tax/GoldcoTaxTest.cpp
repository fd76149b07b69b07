// Every output of the consumption-tax screen over a copy of the golden company, checked cell by
// cell against a derivation by hand. The copy is moved back one year to the fiscal year 2023-04-01 –
// 2024-03-31; its own taxed lines get their line rate (10 %) and its sales the business kind 3
// (小売業, the second kind). The tax set below is added in February 2024.
//
// The company's own taxed lines of the year (live lines of live slips):
//   sales, code 8 at 10 %, credit:    220,000 incl. (200,000 + 20,000), 50,000 + 5,000 excl.-entered,
//                                     33,000 (30,000 + 3,000), 110,000 (100,000 + 10,000)
//                                     → 380,000 + 38,000 (kind 3)
//   purchases, code 2 at 10 %, debit: 100,000 + 10,000, 20,000 + 2,000, 30,000 + 3,000,
//                                     10,000 + 1,000, 5,000 + 500, 50,000 + 5,000 → 215,000 + 21,500
// The tax set (amount excl. + tax, tax-included):
//   T1  credit 売上高,   code 31 8 % reduced 200,000 + 16,000   (216,000)  kind 3
//   T2  credit 売上高 / sub サービス, code 8 10 % 500,000 + 50,000 (550,000) kind 6
//   T3  debit 売上高,    code 9 (sales return) 10 % 30,000 + 3,000          kind 3
//   T4  debit 売上高,    code 32 (sales return) 8 % reduced 10,000 + 800    kind 3
//   T5  debit 仕入高,    code 33 8 % reduced 50,000 + 4,000
//   T6  credit 仕入高,   code 5 (purchase return) 10 % 10,000 + 1,000
//   T7  debit 消耗品費,  code 4 (common purchases) 10 % 200,000 + 20,000
//   T8  debit 仕入高,    code 3 (purchases for non-taxable sales) 10 % 100,000 + 10,000
//   T9  credit 売上高,   code 16 (exports) 600,000
//   T10 credit 受取利息, code 17 (non-taxable sales) 300,000
//   T11 credit 有価証券, code 18 (securities, the category's 5 % counts) 1,000,000
//   T12 debit 貸倒損失,  code 10 (bad debt) 10 % 50,000 + 5,000
//   T13 credit 雑収入,   code 11 (bad debt collected) 10 % 20,000 + 2,000
//   T14 debit 仮払消費税, code 2 at 10 %: 1,000 entered, no tax: it counts as 1,000 of tax
// Every counter side is an untaxed line (category 対象外) on 現金, 普通預金 or 売掛金.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "client/tax/消費税出力.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "tests/client/tax/TaxFixture.h"
#include "tests/support/Goldco.h"

namespace {

using vb::Currency;

// One side of a line: account, sub-account (0 none), category, line rate, amount excluding tax,
// tax, business kind (0 none). The entered amount is the tax-included one.
struct Side {
    int account, sub, category, rate;
    int64_t net, tax;
    int kind;
};
Side untaxed(int account, int64_t amount, int sub = 0) { return {account, sub, 1, 0, amount, 0, 0}; }

enum : int { 現金 = 1, 普通預金 = 4, 売掛金 = 8, 有価証券 = 9, 売上高 = 67, 仕入高 = 70, 消耗品費 = 87 };
enum : int { 貸倒損失 = 100, 受取利息 = 104, 雑収入 = 106 };

// A value of a work table: Null as nullopt, amounts in whole yen or with their four decimals.
std::optional<double> number(const vb::Variant& v) {
    if (v.isNull()) return std::nullopt;
    return vb::CDbl(v);
}

class GoldcoTax : public ::testing::Test {
public:
    void SetUp() override {
        moveToFiscalYear2023();
        local = openWorkTables(dir);
        screen = std::make_unique<FakeTaxScreen>(company.db(), *local, QDate(2023, 4, 1), QDate(2024, 3, 31),
                                                 控除設定{2, 2});
        addTaxSet();
    }

    void moveToFiscalYear2023() {
        company.execute(
            u"UPDATE T_会社情報 SET 会計期間開始日 = #2023/04/01#, 会計期間終了日 = #2024/03/31#"_qs);
        company.execute(u"UPDATE T_仕訳伝票 SET 日付 = DateAdd('yyyy', -1, 日付)"_qs);
        company.execute(u"UPDATE T_仕訳伝票明細 SET 日付 = DateAdd('yyyy', -1, 日付)"_qs);
        for (const QString& side : {u"借方"_qs, u"貸方"_qs})
            company.execute(
                QStringLiteral("UPDATE T_仕訳伝票明細 SET %1税率 = 10 WHERE %1税区分ID IN (3, 7)").arg(side));
        company.execute(u"UPDATE T_仕訳伝票明細 SET 貸方事業区分 = 3 WHERE 貸方税区分ID = 7"_qs);
        company.execute(
            u"INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名) VALUES (3, 67, 1, "
            "'05000001', 'サービス')"_qs);
    }

    void addLine(const char* date, const Side& debit, const Side& credit) {
        const int id = ++lastSlip;
        const QString d = QString::fromLatin1(date);
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                           "(%1, 3, 6, #%2#, 2)")
                .arg(id)
                .arg(d));
        QStringList names = {u"ID"_qs, u"順番"_qs, u"日付"_qs, u"仕訳タイプ"_qs, u"削除"_qs};
        QStringList values = {QString::number(id), u"1"_qs, QStringLiteral("#%1#").arg(d), u"6"_qs, u"2"_qs};
        for (const auto& [prefix, s] : {std::pair{u"借方"_qs, debit}, std::pair{u"貸方"_qs, credit}}) {
            const int64_t included = s.net + s.tax;
            const std::pair<const char16_t*, QString> columns[] = {
                {u"主科目ID", QString::number(s.account)},
                {u"副科目ID", QString::number(s.sub)},
                {u"税区分ID", QString::number(s.category)},
                {u"税率", QString::number(s.rate)},
                {u"入力金額", QString::number(included)},
                {u"税抜金額", QString::number(s.net)},
                {u"税金額", QString::number(s.tax)},
                {u"税込金額", QString::number(included)},
                {u"事業区分", s.kind ? QString::number(s.kind) : u"NULL"_qs}};
            for (const auto& [column, value] : columns) {
                names << prefix + QString::fromUtf16(column);
                values << value;
            }
        }
        company.execute(QStringLiteral("INSERT INTO T_仕訳伝票明細 (%1) VALUES (%2)")
                            .arg(names.join(u", "_qs), values.join(u", "_qs)));
    }

    void addTaxSet() {
        addLine("2024/02/01", untaxed(現金, 216000), {売上高, 0, 17, 8, 200000, 16000, 3});
        addLine("2024/02/02", untaxed(売掛金, 550000, 1), {売上高, 3, 7, 10, 500000, 50000, 6});
        addLine("2024/02/05", {売上高, 0, 8, 10, 30000, 3000, 3}, untaxed(現金, 33000));
        addLine("2024/02/06", {売上高, 0, 18, 8, 10000, 800, 3}, untaxed(現金, 10800));
        addLine("2024/02/07", {仕入高, 0, 19, 8, 50000, 4000, 0}, untaxed(現金, 54000));
        addLine("2024/02/08", untaxed(現金, 11000), {仕入高, 0, 6, 10, 10000, 1000, 0});
        addLine("2024/02/09", {消耗品費, 0, 5, 10, 200000, 20000, 0}, untaxed(現金, 220000));
        addLine("2024/02/13", {仕入高, 0, 4, 10, 100000, 10000, 0}, untaxed(現金, 110000));
        addLine("2024/02/14", untaxed(現金, 600000), {売上高, 0, 11, 0, 600000, 0, 0});
        addLine("2024/02/15", untaxed(普通預金, 300000), {受取利息, 0, 12, 0, 300000, 0, 0});
        addLine("2024/02/16", untaxed(普通預金, 1000000), {有価証券, 0, 13, 0, 1000000, 0, 0});
        addLine("2024/02/19", {貸倒損失, 0, 9, 10, 50000, 5000, 0}, untaxed(売掛金, 55000, 2));
        addLine("2024/02/20", untaxed(現金, 22000), {雑収入, 0, 10, 10, 20000, 2000, 0});
        addLine("2024/02/21", {k仮払消費税, 0, 3, 10, 1000, 0, 0}, untaxed(現金, 1000));
    }

    std::vector<std::vector<vb::Variant>> rows(const QString& sql) {
        std::vector<std::vector<vb::Variant>> found;
        jet::Query q = local->queryNative(sql);
        while (q.next()) {
            std::vector<vb::Variant> row;
            for (int c = 0; c < q.columnCount(); ++c) row.push_back(q.value(c));
            found.push_back(row);
        }
        return found;
    }
    // The 33 amounts of the return by No; Null as nullopt.
    std::map<int, std::optional<double>> returnAmounts() {
        std::map<int, std::optional<double>> amounts;
        for (const auto& r : rows(u"SELECT [No], 金額 FROM T_消費税申告書 ORDER BY [No]"_qs))
            amounts[vb::CLng(r[0])] = number(r[1]);
        return amounts;
    }

    Goldco company;
    QTemporaryDir dir;
    std::unique_ptr<jet::Database> local;
    std::unique_ptr<FakeTaxScreen> screen;
    int lastSlip = 100;
};

// An expected amount: nullopt for an empty cell.
using Cell = std::optional<double>;
constexpr std::nullopt_t kEmpty = std::nullopt;

void expectCells(const std::vector<vb::Variant>& row, const std::vector<Cell>& expected, int first,
                 const std::string& what) {
    for (size_t i = 0; i < expected.size(); ++i) {
        const Cell got = number(row[first + i]);
        if (!expected[i]) {
            EXPECT_EQ(got, kEmpty) << what << " column " << first + i;
        } else {
            ASSERT_TRUE(got.has_value()) << what << " column " << first + i;
            EXPECT_NEAR(*got, *expected[i], 0.00005) << what << " column " << first + i;
        }
    }
}

// The ratio statement. Taxable sales (four decimals dropped, 対価 = Int(100 × incl. / (100 + rate))):
//   8  880,000 / 88,000 / 880,000     9  −30,000 / −3,000 / −30,000 (the returns)
//   31 200,000 / 16,000 / 200,000     32 −10,000 / −800 / −10,000
// A = 1,040,000; exports B = 600,000; non-taxable C = 300,000; securities D = 1,000,000 × 5 % =
// 50,000. Ratio = 1,640,000 / 1,990,000 = 0.824120…, shown 0.8241 and 82.41 %.
TEST_F(GoldcoTax, SalesRatioStatement) {
    消費税計算 tax(*screen);
    ASSERT_EQ(tax.sf課税売上割合計算書(), QString());
    EXPECT_DOUBLE_EQ(tax.m課税売上割合(), 1640000.0 / 1990000.0);
    EXPECT_EQ(tax.説明(),
              u"課税売上割合\r\n\r\n( 1,040,000 + 600,000 )\r\n --------------------------------- \r\n"
              "( 1,040,000 + 600,000 + 300,000 + 50,000 )\r\n\r\n     = 0.8241   = 82.41 %"_qs);
    const struct {
        const char16_t* kind;
        int code;
        const char16_t* name;
        int rate;
        Cell sales, tax, consideration;
    } expected[] = {
        {u"課税売上", 8, u"課税売上", 10, 880000, 88000, 880000},
        {u"課税売上", 9, u"売上返還", 10, -30000, -3000, -30000},
        {u"課税売上", 31, u"課税売上(軽減)", 8, 200000, 16000, 200000},
        {u"課税売上", 32, u"売上返還(軽減)", 8, -10000, -800, -10000},
        {u"免税売上", 16, u"輸出売上", 0, 600000, 0, 600000},
        {u"非課税売上", 17, u"非課税売上", 0, 300000, kEmpty, 300000},
        {u"非課税売上", 18, u"有価証券譲渡", 0, 1000000, 50000, 1000000},
    };
    const auto table = rows(
        u"SELECT 何売上, コード, 税区分名, 税率, 売上金額, 消費税額, 対価の額 FROM T_課税売上割合計算 ORDER BY 順番"_qs);
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(vb::CStr(table[i][0]), QString::fromUtf16(e.kind)) << i;
        EXPECT_EQ(vb::CLng(table[i][1]), e.code) << i;
        EXPECT_EQ(vb::CStr(table[i][2]), QString::fromUtf16(e.name)) << i;
        EXPECT_EQ(vb::CLng(table[i][3]), e.rate) << i;
        expectCells(table[i], {e.sales, e.tax, e.consideration}, 4, "ratio line " + std::to_string(i));
    }
}

// The statement, the same rows under both methods (net, tax, incl., national part):
//   課税売上内訳         8  880,000  88,000  968,000  880,000 × 7.8 %            = 68,640 (base 880,000)
//                        31 200,000  16,000  216,000  200,000 × 6.24 %           = 12,480 (base 200,000)
//   課税売上対応分仕入    2  215,000  22,500  237,500  Int(237,500 × 7.8 / 110)   = 16,840
//                        5  −10,000  −1,000  −11,000  (the purchase return)      =   −780
//                        33  50,000   4,000   54,000  54,000 × 6.24 / 108        =  3,120
//   共通売上対応分仕入    4  200,000  20,000  220,000                             = 15,600
//   非課税売上対応分仕入  3  100,000  10,000  110,000                             =  7,800
//   返還等対価に係る税額  9   30,000   3,000   33,000                             =  2,340
//                        32  10,000     800   10,800                             =    624
//   貸倒に係る税額       10   50,000   5,000   55,000                             =  3,900
//   貸倒回収に係る消費税額 11  20,000   2,000   22,000                             =  1,560
// Base 1,080,000; tax 81,120. Purchase tax: for taxable sales 19,180, common 15,600, all 42,580.
// 個別: 19,180 + Int(15,600 × 0.824120…) = 19,180 + 12,856 = 32,036.
// 一括: Int(42,580 × 0.824120…) = 35,091.
TEST_F(GoldcoTax, ComputationStatementUnderBothMethods) {
    const struct {
        const char16_t* title;
        int code, rate;
        Cell net, tax, included, national, base;
    } expected[] = {
        {u"課税売上内訳", 8, 10, 880000, 88000, 968000, 68640, 880000},
        {u"課税売上内訳", 31, 8, 200000, 16000, 216000, 12480, 200000},
        {u"課税売上対応分仕入", 2, 10, 215000, 22500, 237500, 16840, kEmpty},
        {u"課税売上対応分仕入", 5, 10, -10000, -1000, -11000, -780, kEmpty},
        {u"課税売上対応分仕入", 33, 8, 50000, 4000, 54000, 3120, kEmpty},
        {u"共通売上対応分仕入", 4, 10, 200000, 20000, 220000, 15600, kEmpty},
        {u"非課税売上対応分仕入", 3, 10, 100000, 10000, 110000, 7800, kEmpty},
        {u"返還等対価に係る税額", 9, 10, 30000, 3000, 33000, 2340, kEmpty},
        {u"返還等対価に係る税額", 32, 8, 10000, 800, 10800, 624, kEmpty},
        {u"貸倒に係る税額", 10, 10, 50000, 5000, 55000, 3900, kEmpty},
        {u"貸倒回収に係る消費税額", 11, 10, 20000, 2000, 22000, 1560, kEmpty},
    };
    const struct {
        int method;
        int deductible;
    } methods[] = {{1, 32036}, {2, 35091}};
    for (const auto& [method, deductible] : methods) {
        screen->settings.控除方法 = method;
        消費税計算 tax(*screen);
        ASSERT_EQ(tax.sf消費税計算書(), QString());
        const 各消費税& t = tax.totals();
        EXPECT_EQ(t.課税標準額合計, Currency(1080000)) << method;
        EXPECT_EQ(t.消費税額合計, Currency(81120)) << method;
        EXPECT_EQ(t.控除対象仕入税額, Currency(deductible)) << method;
        EXPECT_EQ(t.返還等対価に係る税額, Currency(2964)) << method;
        EXPECT_EQ(t.貸倒に係る税額, Currency(3900)) << method;
        EXPECT_EQ(t.貸倒回収に係る消費税額, Currency(1560)) << method;
        EXPECT_EQ(tax.説明(), QStringLiteral("課税標準額合計   = 1,080,000\r\n消費税額合計     = 81,120\r\n"
                                             "控除対象仕入税額 = %1")
                                  .arg(method == 1 ? u"32,036"_qs : u"35,091"_qs));
        const auto table = rows(
            u"SELECT 各タイトル, コード, 税率, 本体金額, 消費税額, 合計, [税額4%], 課税標準額 FROM "
            u"T_消費税計算書 "
            "ORDER BY 順番"_qs);
        ASSERT_EQ(table.size(), std::size(expected));
        for (size_t i = 0; i < table.size(); ++i) {
            const auto& e = expected[i];
            EXPECT_EQ(vb::CStr(table[i][0]), QString::fromUtf16(e.title)) << i;
            EXPECT_EQ(vb::CLng(table[i][1]), e.code) << i;
            EXPECT_EQ(vb::CLng(table[i][2]), e.rate) << i;
            expectCells(table[i], {e.net, e.tax, e.included, e.national, e.base}, 3,
                        "statement row " + std::to_string(i));
        }
    }
}

// The general return: [1] 1,080,000, [2] 81,120, [3] 1,560, [4] the deductible tax, [5] 2,964,
// [6] 3,900, [7] = [4] + [5] + [6], [9] = Int((82,680 − [7]) / 100) × 100, [11] = [9], [15]
// 1,640,000 and [16] 1,990,000 (the ratio's sums), [18] = [9], [20] = Int([18] × 22 / 78 / 100) ×
// 100, [22] = [20], [26] = [11] + [22]; [8], [12] and [17] are 0; the rest are empty.
//   個別: [7] 38,900, [9] 43,780 → 43,700, [20] 12,325.6 → 12,300, [26] 56,000.
//   一括: [7] 41,955, [9] 40,725 → 40,700, [20] 11,479.4 → 11,400, [26] 52,100.
TEST_F(GoldcoTax, GeneralReturnUnderBothMethods) {
    const struct {
        int method;
        std::map<int, Cell> amounts;
    } cases[] = {
        {1,
         {{3, 1080000},
          {4, 81120},
          {5, 1560},
          {7, 32036},
          {8, 2964},
          {9, 3900},
          {10, 38900},
          {11, 0},
          {12, 43700},
          {14, 43700},
          {15, 0},
          {17, 1640000},
          {18, 1990000},
          {24, 0},
          {25, 43700},
          {28, 12300},
          {30, 12300},
          {33, 56000}}},
        {2,
         {{3, 1080000},
          {4, 81120},
          {5, 1560},
          {7, 35091},
          {8, 2964},
          {9, 3900},
          {10, 41955},
          {11, 0},
          {12, 40700},
          {14, 40700},
          {15, 0},
          {17, 1640000},
          {18, 1990000},
          {24, 0},
          {25, 40700},
          {28, 11400},
          {30, 11400},
          {33, 52100}}},
    };
    for (const auto& c : cases) {
        screen->settings.控除方法 = c.method;
        消費税計算 tax(*screen);
        ASSERT_EQ(tax.sf消費税申告書(), QString());
        const auto amounts = returnAmounts();
        ASSERT_EQ(amounts.size(), 33u);
        for (const auto& [no, amount] : amounts) {
            const auto e = c.amounts.find(no);
            EXPECT_EQ(amount, e == c.amounts.end() ? kEmpty : e->second)
                << "method " << c.method << " No " << no;
        }
    }
}

// Schedule 5. Simplified rows (categories of 課税区分 2 by code, rate and kind):
//   [1] national part of the posted sales tax: 38,000 × 0.78 + 50,000 × 0.78 + 16,000 × 0.78 =
//       29,640 + 39,000 + 12,480 = 81,120; [2] 2,000 × 0.78 = 1,560; [3] 2,340 + 624 = 2,964;
//   [4] = 79,716. Sales by kind (net, national tax of the tax-included amounts):
//   kind 2 (stored 3): 380,000 + 200,000 − 30,000 − 10,000 = 540,000; 29,640 + 12,480 − 2,340 − 624
//   = 39,156; kind 5 (stored 6): 500,000; 39,000. E = 1,040,000, K = 78,156; shares 0.519…, 0.480….
//   [18] P = 79,716 × (39,156 × 0.8 + 39,000 × 0.5) / 78,156 = 51,839.2671 (four decimals).
//   No kind reaches 75 %; of the pairs only [26] (kinds 2 and 5, share 1) does, its amount equal to P.
//   Pair amounts ((K − T_a) × rate b + T_a × rate a) × [4] / K: [20] 0.8 × [4] = 63,772.8, [21] 0.7 ×
//   [4] = 55,801.2, [22] 0.6 × [4] = 47,829.6, [23] 0.5 × [4] = 39,858, [24] 58,624.8 × [4] / K =
//   59,794.9557, [25] 54,724.8 × [4] / K = 55,817.1114, [26] P, [27] 47,829.6, [28] and [29] 39,858.
TEST_F(GoldcoTax, Schedule5) {
    消費税計算 tax(*screen);
    ASSERT_EQ(tax.sf消費税計算書_簡易(), QString());
    const double P = 51839.2671, E = 1040000, share2 = 540000 / E, share5 = 500000 / E;
    const struct {
        const char16_t* label;
        Cell amount1, share, amount2;
    } expected[] = {
        {u"[1]課税標準額に対する消費税額", kEmpty, kEmpty, 81120},
        {u"[2]貸倒回収に係る消費税額", kEmpty, kEmpty, 1560},
        {u"[3]売上対価の返還等に係る消費税額", kEmpty, kEmpty, 2964},
        {u"[4]基礎となる消費税額", kEmpty, kEmpty, 79716},
        {u"[5]1種類の事業の専業者の場合", kEmpty, kEmpty, kEmpty},
        {u"[6]/[12]事業区分別の合計額", E, kEmpty, 78156},
        {u"[7]/[13]第一種事業", 0, 0, 0},
        {u"[8]/[14]第二種事業", 540000, share2, 39156},
        {u"[9]/[15]第三種事業", 0, 0, 0},
        {u"[10]/[16]第四種事業", 0, 0, 0},
        {u"[11]/[17]第五種事業", 500000, share5, 39000},
        {u"[18]原則計算を適用する場合", kEmpty, kEmpty, P},
        {u"[19]1種類の事業で75%以上", kEmpty, kEmpty, kEmpty},
        {u"[20]", 63772.8, share2, kEmpty},
        {u"[21]", 55801.2, 0, kEmpty},
        {u"[22]", 47829.6, 0, kEmpty},
        {u"[23]", 39858, share5, kEmpty},
        {u"[24]", 59794.9557, share2, kEmpty},
        {u"[25]", 55817.1114, share2, kEmpty},
        {u"[26]", P, 1, P},
        {u"[27]", 47829.6, 0, kEmpty},
        {u"[28]", 39858, share5, kEmpty},
        {u"[29]", 39858, share5, kEmpty},
        {u"[30]控除対象仕入税額", kEmpty, kEmpty, P},
    };
    const auto table = rows(u"SELECT 項目, 金額1, 売上割合, 金額2 FROM T_消費税簡易付表5 ORDER BY 順番"_qs);
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(vb::CStr(table[i][0]), QString::fromUtf16(expected[i].label)) << i;
        expectCells(table[i], {expected[i].amount1, expected[i].share, expected[i].amount2}, 1,
                    "schedule row " + std::to_string(i));
    }
}

// The simplified return: [1] the taxable sales 1,080,000 (already whole thousands), [2] 81,120,
// [3] 1,560 (collected bad debts), [4] P = 51,839.2671, [5] 2,964, [6] 3,900, [7] 58,703.2671,
// [9] Int((82,680 − 58,703.2671) / 100) × 100 = 23,900, [20] Int(23,900 × 22 / 78 / 100) × 100 =
// 6,700, [26] 30,600; lines [15] and [16] carry no amounts.
TEST_F(GoldcoTax, SimplifiedReturn) {
    消費税計算 tax(*screen);
    ASSERT_EQ(tax.sf消費税申告書_簡易(), QString());
    const std::map<int, Cell> expected = {{3, 1080000}, {4, 81120},  {5, 1560},        {7, 51839.2671},
                                          {8, 2964},    {9, 3900},   {10, 58703.2671}, {11, 0},
                                          {12, 23900},  {14, 23900}, {15, 0},          {24, 0},
                                          {25, 23900},  {28, 6700},  {30, 6700},       {33, 30600}};
    const auto amounts = returnAmounts();
    ASSERT_EQ(amounts.size(), 33u);
    for (const auto& [no, amount] : amounts) {
        const auto e = expected.find(no);
        if (e == expected.end()) {
            EXPECT_EQ(amount, kEmpty) << "No " << no;
        } else {
            ASSERT_TRUE(amount.has_value()) << "No " << no;
            EXPECT_NEAR(*amount, *e->second, 0.00005) << "No " << no;
        }
    }
}

// The taxable amounts by account (incl., non-taxable entered, excl., tax per side). Listed: the
// accounts with a taxed line; each side sums all its lines of the year.
//   売上高 (500)   debit  T3 + T4: 43,800, –, 40,000, 3,800
//                  credit the company's 220,000 + 55,000 + 33,000 + 110,000, T1 216,000, T2 550,000,
//                         T9 600,000 = 1,784,000; untaxed 600,000; excl. 1,680,000; tax 104,000
//   仕入高 (511)   debit  110,000 + 33,000 + 55,000 + T5 54,000 + T8 110,000 = 362,000, –, 330,000,
//                         32,000; credit T6 11,000, –, 10,000, 1,000
//   消耗品費 (613) debit  22,000 + 11,000 + 5,500 + T7 220,000 = 258,500, –, 235,000, 23,500
//   貸倒損失 (626) debit  T12 55,000, –, 50,000, 5,000
//   雑収入 (702)   credit the company's untaxed 5,000 + 1,000 and T13 22,000 = 28,000; 6,000;
//                         26,000; 2,000
// A side without lines holds 0 with its non-taxable sum empty. Per sub-account, 売上高 has a
// main-account row (all its lines of each side, the untaxed sum of the lines without sub-account)
// and the row of サービス (T2 alone); a sub-account row's side without taxed lines holds 0.
TEST_F(GoldcoTax, TaxableAmountsByAccountInBothLayouts) {
    const Cell z = 0;
    struct Row {
        int order;
        const char16_t* name;
        std::optional<int> code;
        std::vector<Cell> amounts;  // debit incl., untaxed, excl., tax, credit the same
    };
    const std::vector<Row> byMain = {
        {500, u"売上高", kEmpty, {43800, kEmpty, 40000, 3800, 1784000, 600000, 1680000, 104000}},
        {511, u"仕入高", kEmpty, {362000, kEmpty, 330000, 32000, 11000, kEmpty, 10000, 1000}},
        {613, u"消耗品費", kEmpty, {258500, kEmpty, 235000, 23500, z, kEmpty, z, z}},
        {626, u"貸倒損失", kEmpty, {55000, kEmpty, 50000, 5000, z, kEmpty, z, z}},
        {702, u"雑収入", kEmpty, {z, kEmpty, z, z, 28000, 6000, 26000, 2000}},
    };
    const std::vector<Row> bySub = {
        {500, u"売上高", 0, {43800, kEmpty, 40000, 3800, 1784000, 600000, 1680000, 104000}},
        {500, u"売上高", 1, {z, kEmpty, z, z, 550000, kEmpty, 500000, 50000}},
        {511, u"仕入高", 0, {362000, kEmpty, 330000, 32000, 11000, kEmpty, 10000, 1000}},
        {613, u"消耗品費", 0, {258500, kEmpty, 235000, 23500, z, kEmpty, z, z}},
        {626, u"貸倒損失", 0, {55000, kEmpty, 50000, 5000, z, kEmpty, z, z}},
        {702, u"雑収入", 0, {z, kEmpty, z, z, 28000, 6000, 26000, 2000}},
    };
    for (const bool sub : {false, true}) {
        消費税計算 tax(*screen);
        ASSERT_EQ(tax.sf科目別課税対象額集計表(sub), QString());
        const auto table = rows(
            u"SELECT 主科目の順番, 主科目名, コード, 副科目名, 借方税込金額の合計, 借方非課税金額の合計, "
            "借方税抜金額の合計, 借方税金額の合計, 貸方税込金額の合計, 貸方非課税金額の合計, "
            "貸方税抜金額の合計, "
            "貸方税金額の合計 FROM T_消費税対象集計 ORDER BY 主科目の順番, コード"_qs);
        const std::vector<Row>& expected = sub ? bySub : byMain;
        ASSERT_EQ(table.size(), expected.size()) << sub;
        for (size_t i = 0; i < table.size(); ++i) {
            const Row& e = expected[i];
            EXPECT_EQ(vb::CLng(table[i][0]), e.order) << i;
            EXPECT_EQ(vb::CStr(table[i][1]), QString::fromUtf16(e.name)) << i;
            EXPECT_EQ(number(table[i][2]), e.code ? Cell(*e.code) : kEmpty) << i;
            EXPECT_EQ(table[i][3].isNull() ? QString() : vb::CStr(table[i][3]),
                      e.code == 1 ? u"サービス"_qs : QString())
                << i;
            expectCells(table[i], e.amounts, 4,
                        (sub ? "by sub-account row " : "by account row ") + std::to_string(i));
        }
    }
}

// Sums beyond the range of Long (2,147,483,647 yen) are written and shown whole: a sale of
// 3,000,000,000 + 300,000,000 adds 3,000,000,000 to the base and 234,000,000 to the tax.
TEST_F(GoldcoTax, SumsBeyondTheRangeOfLong) {
    addLine("2024/03/01", untaxed(現金, 3300000000), {売上高, 0, 7, 10, 3000000000, 300000000, 3});
    消費税計算 tax(*screen);
    ASSERT_EQ(tax.sf消費税申告書(), QString());
    const auto amounts = returnAmounts();
    EXPECT_EQ(amounts.at(3), Cell(3001080000));
    EXPECT_EQ(amounts.at(4), Cell(234081120));
    ASSERT_EQ(tax.sf課税売上割合計算書(), QString());
    EXPECT_TRUE(tax.説明().contains(u"( 3,001,040,000 + 600,000 )"_qs)) << tax.説明().toStdString();
    ASSERT_EQ(tax.sf科目別課税対象額集計表(false), QString());
    const auto sales = rows(u"SELECT 貸方税込金額の合計 FROM T_消費税対象集計 WHERE 主科目の順番 = 500"_qs);
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(number(sales[0][0]), Cell(3301784000));
}

}  // namespace
