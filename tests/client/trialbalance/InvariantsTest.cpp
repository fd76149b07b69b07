// The trial balance of slipgen's company must balance: the main-account rows' debits equal their
// credits (the computed 当期製品製造原価 and 当期未処分利益 rows aside), the balance sheet's asset
// total equals the total of liabilities and capital, and a range over all departments adds up to
// the company-wide rows.

#include "client/context/M経理定数_システム科目.h"
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/SlipGenCompany.h"

namespace {

class InvariantsTest : public TrialBalanceTest {
public:
    static void SetUpTestSuite() { slipgen = new SlipGenCompany; }
    static void TearDownTestSuite() { delete slipgen; }
    void SetUp() override {
        TrialBalanceTest::SetUp();
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = slipgen->path();
        ASSERT_EQ(sfSetUDT(), QString());
    }
    static inline SlipGenCompany* slipgen = nullptr;
};

const QDate kFrom(2019, 4, 1), kTo(2020, 3, 31);

// The account rows of 主科目の順番 514 (当期製品製造原価) and 433 (当期未処分利益) carry computed figures.
void expectBalanced(const std::map<TrialBalanceTest::Key, Cell>& cells) {
    double debit = 0, credit = 0;
    for (const auto& [key, c] : cells) {
        const auto& [department, order, sub] = key;
        if (order >= 10000 || !sub.isNull() || order == 514 || order == 433) continue;
        debit += c.借方, credit += c.貸方;
    }
    EXPECT_GT(debit, 0);
    EXPECT_DOUBLE_EQ(debit, credit);
}

TEST_F(InvariantsTest, MainAccountRowsBalanceTaxIncludedAndExcluded) {
    for (const int16_t taxExcluded : {0, 1}) {
        SCOPED_TRACE(taxExcluded);
        ASSERT_EQ(run(record(4, kFrom, kTo, taxExcluded)), QString());
        expectBalanced(cells());
    }
}

TEST_F(InvariantsTest, AssetsEqualLiabilitiesAndCapital) {
    for (const QDate from : {kFrom, QDate(2019, 7, 1)}) {
        ASSERT_EQ(run(record(4, from, kTo)), QString());
        EXPECT_DOUBLE_EQ(cell(30001).残高, cell(40001).残高) << qPrintable(from.toString());
        EXPECT_GT(cell(30001).残高, 0);
    }
}

TEST_F(InvariantsTest, RangeOfAllDepartmentsAddsUpToTheCompany) {
    ASSERT_EQ(run(record(4, kFrom, kTo)), QString());
    const auto company = cells();
    auto all = record(4, kFrom, kTo);
    all.部門From = 1;
    all.部門To = 3;
    ASSERT_EQ(run(all), QString());
    std::map<int32_t, Cell> summed;
    for (const auto& [key, c] : cells()) {
        const auto& [department, order, sub] = key;
        if (order >= 10000 || !sub.isNull()) continue;
        Cell& s = summed[order];
        s.前月残高 += c.前月残高, s.借方 += c.借方, s.貸方 += c.貸方, s.当月残高 += c.当月残高,
            s.残高 += c.残高;
    }
    int compared = 0;
    for (const auto& [order, c] : summed) {
        const auto it = company.find({0, order, QString()});
        ASSERT_NE(it, company.end()) << order;
        EXPECT_EQ(c, it->second) << order;
        ++compared;
    }
    EXPECT_GT(compared, 80);
}

}  // namespace
