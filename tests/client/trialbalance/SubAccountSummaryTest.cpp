// The sub-account summary of the golden company: the sub-accounts of 売掛金 (甲商事, 乙商店) with
// their balances brought in, the period's sums and one "####9999" 合計 row per main account.
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/Goldco.h"

namespace {

// Each test fills the global condition record, runs a fresh engine on it and reads the local table
// T_副科目集計表 back through the base fixture.
class SubAccountSummaryTest : public TrialBalanceTest {
public:
    // The base opens the local database first. It clears the names of the 試算表 and 決算書 tables but
    // not these two, which are globals and outlive a test.
    void SetUp() override {
        TrialBalanceTest::SetUp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        g副科目集計表テーブル名.clear(), g副科目集計表仕訳データテーブル名.clear();
    }
    // Limits the run to main account 131. With both departments left null the result rows are
    // found under department 0, since cells() reads a null department as 0.
    QString summary(QDate from, QDate to, vb::Variant departmentFrom = vb::Variant::null(),
                    vb::Variant departmentTo = vb::Variant::null()) {
        auto r = record(5, from, to);
        r.主科目From = 131, r.主科目To = 131;
        r.部門From = departmentFrom, r.部門To = departmentTo;
        udt副科目集計条件 = r;
        CB伝票検索 engine;
        engine.条件データ(4);
        return engine.sfデータ作成();
    }
    // A missing row is reported as a failure and then read as zeros, so a test that expects zeros
    // still proves that the row exists.
    Cell at(int32_t department, int32_t order, const QString& code) {
        const auto all = cells(u"T_副科目集計表"_qs);
        const auto it = all.find({department, order, code});
        if (it == all.end()) ADD_FAILURE() << "no row " << order << " " << code.toStdString();
        return it == all.end() ? Cell{} : it->second;
    }
    Goldco company;
};

TEST_F(SubAccountSummaryTest, YearOverTheCompany) {
    ASSERT_EQ(summary(QDate(2024, 4, 1), QDate(2025, 3, 31)), QString());
    EXPECT_EQ(at(0, 131, u"01310001"_qs), (Cell{30000, 220000, 220000, 0, 30000}));
    EXPECT_EQ(at(0, 131, u"01310002"_qs), (Cell{20000, 110000, 110000, 0, 20000}));
    EXPECT_EQ(at(0, 10002, u"01319999"_qs), (Cell{50000, 330000, 330000, 0, 50000}));
    EXPECT_EQ(count(u"1 = 1"_qs, u"T_副科目集計表"_qs), 3);
}

// The 220000 debited to 甲商事 before July moves into the balance brought in: 30000 + 220000 =
// 250000. The quarter's credit of 220000 then leaves 30000.
TEST_F(SubAccountSummaryTest, QuarterBringsTheEarlierLinesIn) {
    ASSERT_EQ(summary(QDate(2024, 7, 1), QDate(2024, 9, 30)), QString());
    EXPECT_EQ(at(0, 131, u"01310001"_qs), (Cell{250000, 0, 220000, -220000, 30000}));
    EXPECT_EQ(at(0, 131, u"01310002"_qs), (Cell{20000, 0, 0, 0, 20000}));
    EXPECT_EQ(at(0, 10002, u"01319999"_qs), (Cell{270000, 0, 220000, -220000, 50000}));
}

// Department 1 gets a 合計 row of zeros, while department 2, also inside the range 1 to 4, gets no
// row.
TEST_F(SubAccountSummaryTest, RangeOfDepartments) {
    ASSERT_EQ(summary(QDate(2024, 4, 1), QDate(2025, 3, 31), 1, 4), QString());
    EXPECT_EQ(at(3, 131, u"01310001"_qs), (Cell{30000, 220000, 220000, 0, 30000}));
    EXPECT_EQ(at(3, 10002, u"01319999"_qs), (Cell{50000, 330000, 330000, 0, 50000}));
    EXPECT_EQ(at(1, 10002, u"01319999"_qs), (Cell{0, 0, 0, 0, 0}));
    EXPECT_EQ(count(u"部門の順番 = 2"_qs, u"T_副科目集計表"_qs), 0);
}

// A run with nothing to show returns kCancel, which callers can tell from the empty string of a
// successful run.
TEST_F(SubAccountSummaryTest, NoSubAccountsShowsNothing) {
    auto r = record(5, QDate(2024, 4, 1), QDate(2025, 3, 31));
    r.主科目From = 100, r.主科目To = 100;
    udt副科目集計条件 = r;
    CB伝票検索 engine;
    engine.条件データ(4);
    EXPECT_EQ(engine.sfデータ作成(), CB伝票検索::kCancel);
}

}  // namespace
