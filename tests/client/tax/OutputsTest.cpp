// The outputs of the consumption-tax screen over the golden company: the anchor sets
// entered as slips in March 2025, where the company has no taxed line of its own.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "client/tax/消費税出力.h"
#include "client/tax/科目別課税対象額.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "tests/client/tax/TaxFixture.h"
#include "tests/support/Goldco.h"

namespace {

// Runs the tax screen's outputs end to end: slips go into the company database by SQL, a 消費税計算
// built on a fake screen aggregates them, and the results are read back from the work tables of a
// second, local database. Outputs return a message that is empty on success, so a test checks that
// first and then the table or the 説明 text. The return table is shared: a later output replaces the
// figures of an earlier one, and the recomputation needs a return already written. Expected
// amounts are worked out by hand, in whole yen.
constexpr int 売上高 = 67, 仕入高 = 70;
constexpr int k課税仕入 = 3, k課税売上 = 7, k課税売上軽減 = 17;

// A fresh company, local database and screen are made for every test, so slips entered by one test
// do not reach the next.
class TaxOutputs : public ::testing::Test {
public:
    void SetUp() override {
        local = openWorkTables(dir);
        screen = std::make_unique<FakeTaxScreen>(company.db(), *local, QDate(2025, 3, 1), QDate(2025, 3, 31));
    }
    // One slip: a tax-included amount on `account` with its category, rate and business kind.
    void addSlip(const char* date, bool debit, int account, int category, int rate, int included,
                 std::optional<int> kind = {}, std::optional<int> sub = {}) {
        // Integer arithmetic cuts the net amount down and leaves the remainder to the tax, so net
        // + tax is exactly `included`: 330,000 at 10 % gives 300,000 and 30,000. The product by
        // 100 is an int, so amounts above about 21.4 million would overflow.
        const int id = ++lastSlip, net = included * 100 / (100 + rate), tax = included - net;
        const QString d = QString::fromLatin1(date);
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                           "(%1, 3, 6, #%2#, 2)")
                .arg(id)
                .arg(d));
        // The taxed line sits on `side`; `other` carries the counter entry, on account 1 with
        // category 1 and the same full amount.
        const QString side = debit ? u"借方"_qs : u"貸方"_qs, other = debit ? u"貸方"_qs : u"借方"_qs;
        // The two-argument arg puts both side names in at once, then each further arg fills the
        // lowest number left, so the calls must stay in the order %3 to %12. %10, the tax-included
        // amount, appears four times and is filled by one call. A missing kind is stored as NULL,
        // a missing sub-account as 0.
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 仕訳タイプ, 削除, %1主科目ID, "
                           "%1税区分ID, %1税率, %1税抜金額, %1税金額, %1税込金額, %1事業区分, %1副科目ID, "
                           "%1入力金額, %2主科目ID, %2税区分ID, %2税抜金額, %2税込金額) VALUES (%3, 1, "
                           "#%4#, 6, 2, %5, %6, %7, %8, %9, %10, %11, %12, %10, 1, 1, %10, %10)")
                .arg(side, other)
                .arg(id)
                .arg(d)
                .arg(account)
                .arg(category)
                .arg(rate)
                .arg(net)
                .arg(tax)
                .arg(included)
                .arg(kind ? QString::number(*kind) : u"NULL"_qs)
                .arg(sub ? *sub : 0));
    }
    // Maps the line number to its amount in whole yen; a fraction is cut off by the division.
    // Lines with a null amount are left out, so count(no) == 0 means "no amount", and at(no) on
    // such a line throws and fails the test.
    std::map<int, int64_t> returnTable() {
        std::map<int, int64_t> amounts;
        jet::Query q = local->queryNative(u"SELECT [No], 金額 FROM T_消費税申告書 WHERE 金額 IS NOT NULL"_qs);
        while (q.next()) amounts[vb::CLng(q.value(0))] = q.value(1).asCurrency().raw() / vb::Currency::kScale;
        return amounts;
    }

    // Declaration order matters: members are destroyed in reverse, so the screen goes before the
    // local database, and that before the directory holding its file.
    Goldco company;
    QTemporaryDir dir;
    std::unique_ptr<jet::Database> local;
    std::unique_ptr<FakeTaxScreen> screen;
    int lastSlip = 100;
};

// Net sales are 1,000,000 + 200,000, with national tax 78,000 + 12,480 = 90,480. Less 23,400 on
// the purchases, 67,080 is cut to 67,000; 22/78 of that is 18,897, cut to 18,800, and both
// together make 85,800.
TEST_F(TaxOutputs, GeneralAnchorSet) {
    addSlip("2025/03/03", false, 売上高, k課税売上, 10, 1100000);
    addSlip("2025/03/04", false, 売上高, k課税売上軽減, 8, 216000);
    addSlip("2025/03/05", true, 仕入高, k課税仕入, 10, 330000);
    消費税計算 tax(*screen);
    ASSERT_EQ(tax.sf消費税申告書(), QString());
    const std::map<int, int64_t> r = returnTable();
    const std::pair<int, int64_t> expected[] = {{3, 1200000},  {4, 90480},    {7, 23400},  {12, 67000},
                                                {17, 1200000}, {18, 1200000}, {28, 18800}, {33, 85800}};
    for (const auto& [no, amount] : expected) EXPECT_EQ(r.at(no), amount) << "No " << no;
    EXPECT_EQ(r.count(13), 0u);

    ASSERT_EQ(tax.sf消費税申告書再計算(u"20,050"_qs, u"5,000"_qs), QString());
    const std::map<int, int64_t> after = returnTable();
    EXPECT_EQ(after.at(13), 20000);
    EXPECT_EQ(after.at(14), 47000);
    EXPECT_EQ(after.at(28), 18800);
    EXPECT_EQ(after.at(30), 13800);
    EXPECT_EQ(after.at(33), 60800);

    ASSERT_EQ(tax.sf消費税計算書(), QString());
    EXPECT_EQ(tax.説明(),
              u"課税標準額合計   = 1,200,000\r\n消費税額合計     = 90,480\r\n控除対象仕入税額 = 23,400"_qs);
    // One statement row for each category and rate entered: two of sales, one of purchases.
    jet::Query q = local->queryNative(u"SELECT COUNT(*) FROM T_消費税計算書"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CLng(q.value(0)), 3);
}

// The deemed deduction is weighted by business kind: stored kind 5 takes 60 % of 54,600 (32,760)
// and kind 3 takes 80 % of 23,400 (18,720), together 51,480. 78,000 − 51,480 = 26,520 is cut to
// 26,500, and 22/78 of that to 7,400.
TEST_F(TaxOutputs, SimplifiedAnchorSet) {
    addSlip("2025/03/03", false, 売上高, k課税売上, 10, 770000, 5);
    addSlip("2025/03/04", false, 売上高, k課税売上, 10, 330000, 3);
    消費税計算 tax(*screen);
    ASSERT_EQ(tax.sf消費税申告書_簡易(), QString());
    const std::map<int, int64_t> r = returnTable();
    EXPECT_EQ(r.at(3), 1000000);
    EXPECT_EQ(r.at(7), 51480);
    EXPECT_EQ(r.at(12), 26500);
    EXPECT_EQ(r.at(28), 7400);
    EXPECT_EQ(r.count(17), 0u);
    EXPECT_TRUE(
        tax.説明().startsWith(u"課税標準額             = 1,000,000\r\n消費税額               = 78,000"_qs));
    jet::Query q = local->queryNative(u"SELECT 項目, 金額2 FROM T_消費税簡易付表5 ORDER BY 順番"_qs);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vb::CStr(q.value(0)), u"[1]課税標準額に対する消費税額"_qs);
    EXPECT_EQ(q.value(1).asCurrency(), vb::Currency(78000));
}

// A year over 2019-10-01, every slip tax-included: sales at the old 8 % 1,080,540, at 10 % 2,200,990
// and at the reduced 8 % 540,540 (of the fourth business kind, 60 %); purchases at the old 8 %
// 108,000 and at 10 % 110,000. From the tax-included totals (売上の消費税積上計算 2) both returns take
// each rate's base cut down to thousands, 1,000,000 + 2,000,000 + 500,000, and its tax, 63,000 +
// 156,000 + 31,200 = 250,200 (the posted taxes' national parts would give 63,031 + 156,070 + 31,231).
// The general return deducts 6,300 + 7,800: 236,100, the local tax 17/63 of 56,700 and 22/78 of
// 179,400. The simplified one deems 60 % of 250,200, shared by [4]: 37,800 and 112,320; the local tax
// 17/63 of 25,200 and 22/78 of 74,880 (6,800 + 21,120).
TEST_F(TaxOutputs, BothReturnsTakeTheSalesTaxFromTheTaxIncludedTotalsAlike) {
    constexpr int k課税売上対応仕入旧税 = 15;
    addSlip("2019/06/10", false, 売上高, k課税売上, 8, 1080540, 5);
    addSlip("2019/11/10", false, 売上高, k課税売上, 10, 2200990, 5);
    addSlip("2019/11/11", false, 売上高, k課税売上軽減, 8, 540540, 5);
    addSlip("2019/12/01", true, 仕入高, k課税売上対応仕入旧税, 8, 108000);
    addSlip("2019/12/02", true, 仕入高, k課税仕入, 10, 110000);
    // The fixture's screen covers March 2025 only, so this fiscal year gets a screen of its own
    // over the same two databases.
    FakeTaxScreen year(company.db(), *local, QDate(2019, 4, 1), QDate(2020, 3, 31), {1, 2});
    消費税計算 tax(year);
    ASSERT_EQ(tax.sf消費税申告書(), QString());
    const std::map<int, int64_t> general = returnTable();
    const std::pair<int, int64_t> generalLines[] = {{3, 3500000}, {4, 250200}, {7, 14100},
                                                    {12, 236100}, {28, 65900}, {33, 302000}};
    for (const auto& [no, amount] : generalLines) EXPECT_EQ(general.at(no), amount) << "general No " << no;

    ASSERT_EQ(tax.sf消費税申告書_簡易(), QString());
    const std::map<int, int64_t> simplified = returnTable();
    const std::pair<int, int64_t> simplifiedLines[] = {{3, 3500000}, {4, 250200}, {7, 150120},
                                                       {12, 100000}, {28, 27900}, {33, 127900}};
    for (const auto& [no, amount] : simplifiedLines)
        EXPECT_EQ(simplified.at(no), amount) << "simplified No " << no;
    EXPECT_TRUE(
        tax.説明().startsWith(u"課税標準額             = 3,500,000\r\n消費税額               = 250,200"_qs))
        << tax.説明().toStdString();
    std::vector<int64_t> schedule;  // 金額2 of [1] to [5]
    jet::Query q = local->queryNative(u"SELECT 金額2 FROM T_消費税簡易付表5 ORDER BY 順番"_qs);
    while (q.next()) schedule.push_back(q.value(0).asCurrency().raw() / vb::Currency::kScale);
    // With a single business kind the schedule ends at [5]; comparing whole vectors also checks
    // that no further row is written.
    EXPECT_EQ(schedule, (std::vector<int64_t>{250200, 0, 0, 250200, 150120}));

    // Summed from the posted taxes (する) both take their national parts, on the same base: each
    // rate's amount excluding tax cut down to thousands (10 % and the reduced 8 % together would give
    // 2,501,000).
    year.settings.売上の消費税積上計算 = 1;
    // `tax` was built before the setting changed, so these figures also show that a call takes the
    // screen's current setting. The simplified pass must come last, because the check after the
    // loop reads the table it leaves.
    for (const bool simplifiedMethod : {false, true}) {
        SCOPED_TRACE(simplifiedMethod);
        ASSERT_EQ(simplifiedMethod ? tax.sf消費税申告書_簡易() : tax.sf消費税申告書(), QString());
        EXPECT_EQ(returnTable().at(3), 3500000);
        EXPECT_EQ(returnTable().at(4), 63031 + 156070 + 31231);
    }
    // 60 % of 250,332 is 150,199.2; returnTable drops the fraction.
    EXPECT_EQ(returnTable().at(7), 150199);
}

// 3 % beside 5 % is refused (消費税V2 takes it); the return of before stays.
TEST_F(TaxOutputs, RefusalsLeaveTheReturn) {
    addSlip("2025/03/03", false, 売上高, k課税売上, 5, 1050000);
    消費税計算 tax(*screen);
    ASSERT_EQ(tax.sf消費税申告書(), QString());
    addSlip("2025/03/06", false, 売上高, k課税売上, 3, 103000);
    const QString refused = tax.sf消費税申告書();
    EXPECT_TRUE(refused.contains(u"消費税V2"_qs)) << refused.toStdString();
    // Still the base of the 5 % slip alone. Had the refused run rewritten the table, the 3 % slip
    // would have added 100,000; had it emptied the table, at(3) would throw.
    EXPECT_EQ(returnTable().at(3), 1000000);
    EXPECT_TRUE(tax.sf消費税申告書_簡易().contains(u"消費税V2"_qs));
}

// With no slip entered the period has nothing to aggregate, which comes back as a message and not
// as an empty success.
TEST_F(TaxOutputs, EmptyPeriod) {
    消費税計算 tax(*screen);
    EXPECT_EQ(tax.sf消費税申告書(), u"RecordSet is Empty"_qs);
    EXPECT_EQ(tax.sf消費税計算書_簡易(), u"RecordSet is Empty"_qs);
}

// One row as the tests compare it: account name, sub-account code, both sides.
struct ByAccount {
    QString name;
    // Empty when the rows are per account; in the layout by sub-account, 0 marks the account's own
    // row.
    std::optional<int32_t> code;
    側別課税対象額 debit, credit;
    bool operator==(const ByAccount&) const = default;
};

// The credit side of 売上高 is 1,100,000 + 220,000 + 50,000 = 1,370,000, of which the line at rate 0
// also counts as the 50,000 non-taxed. By sub-account, the code 0 row still holds the whole
// account and the sub-account's 220,000 is shown again beneath it, so adding up the rows would
// count it twice.
TEST_F(TaxOutputs, TaxableAmountsByAccountInBothLayouts) {
    company.execute(
        u"INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名) VALUES (3, 67, 1, '08010001', '店頭')"_qs);
    addSlip("2025/03/03", false, 売上高, k課税売上, 10, 1100000);
    addSlip("2025/03/04", false, 売上高, k課税売上, 10, 220000, {}, 3);
    addSlip("2025/03/05", false, 売上高, k課税売上, 0, 50000);
    addSlip("2025/03/06", true, 売上高, k課税売上, 10, 110000);
    addSlip("2025/03/07", true, 仕入高, k課税仕入, 10, 330000);
    // Figures run tax-included, non-taxed, net, tax. The non-taxed one is left empty where no such
    // line exists, and reaches the table as null.
    const 側別課税対象額 none{}, purchases{330000, {}, 300000, 30000}, returns{110000, {}, 100000, 10000};
    const struct {
        bool bySub;
        std::vector<ByAccount> expected;
    } cases[] = {
        {false,
         {{u"売上高"_qs, {}, returns, {1370000, 50000, 1250000, 120000}},
          {u"仕入高"_qs, {}, purchases, none}}},
        {true,
         {{u"売上高"_qs, 0, returns, {1370000, 50000, 1250000, 120000}},
          {u"売上高"_qs, 1, none, {220000, {}, 200000, 20000}},
          {u"仕入高"_qs, 0, purchases, none}}},
    };
    for (const auto& c : cases) {
        std::vector<科目別課税対象額行> rows;
        ASSERT_EQ(aggregateByAccount(rows, company.db(),
                                     {QDate(2025, 3, 1), QDate(2025, 3, 31), std::nullopt}, c.bySub),
                  QString());
        std::vector<ByAccount> got;
        for (const 科目別課税対象額行& r : rows) got.push_back({r.主科目名, r.コード, r.借方, r.貸方});
        // Stops the test on a wrong row count, before the loop below indexes both vectors.
        ASSERT_EQ(got.size(), c.expected.size()) << c.bySub;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i] == c.expected[i]) << c.bySub << " row " << i;
        EXPECT_EQ(rows[1].副科目名.has_value(), c.bySub) << c.bySub;
        // The second case writes to the same table as the first: the count must be 3 and not 5, so
        // writing has to replace the earlier rows.
        ASSERT_EQ(writeByAccountTable(*local, rows), QString());
        jet::Query q = local->queryNative(
            u"SELECT COUNT(*), COUNT(借方非課税金額の合計), COUNT(コード) FROM T_消費税対象集計"_qs);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(vb::CLng(q.value(0)), int(rows.size()));
        // COUNT of a column skips nulls: no debit line here is non-taxed, so 0 is expected. For
        // コード the value 0 is not null, which makes all three rows count in the layout by
        // sub-account.
        EXPECT_EQ(vb::CLng(q.value(1)), 0);
        EXPECT_EQ(vb::CLng(q.value(2)), c.bySub ? 3 : 0);
    }
    // The last slip is dated 7 March, so a period from the 8th finds nothing.
    std::vector<科目別課税対象額行> rows;
    EXPECT_EQ(
        aggregateByAccount(rows, company.db(), {QDate(2025, 3, 8), QDate(2025, 3, 31), std::nullopt}, false),
        u"RecordSet is Empty"_qs);
}

}  // namespace
