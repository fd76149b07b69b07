// The profit ladder of the aggregation on account rows made for the stage examples: the balances
// brought in of the classification totals 20030 to 20038 give the stages 40002 to 40007.
#include "client/engine/trialbalance/試算表集計.h"
#include "tests/client/trialbalance/TrialBalanceFixture.h"
#include "tests/support/CompanyFile.h"

namespace {

class StagesTest : public ::testing::Test {
public:
    StagesTest() : classes(load科目分類(company.db())) {}

    // One account per classification 30 to 38 whose balance brought in is the given value, a cash
    // account, the 当期未処分利益 account and the cost-of-manufacture account, in the department.
    試算表表 table(const std::vector<double>& brought, std::optional<int32_t> department) const {
        試算表表 t;
        const auto account = [&](int32_t order, int32_t small, const QString& side, double balance) {
            試算表行 r;
            r.部門の順番 = department;
            r.主科目の順番 = order;
            r.主科目名 = QString::number(order);
            const 科目分類行& c = classes.at(small);
            r.小科目分類 = small, r.科目分類 = c.科目分類, r.部番号 = c.部番号, r.集計No = c.集計No;
            r.貸借区分 = side;
            r.前月残高 = balance;
            r.close残高();
            t.rows.push_back(r);
        };
        account(100, 1, u"借+"_qs, 0);
        account(433, 17, u"貸+"_qs, 0);
        account(514, 31, u"借+"_qs, 0);
        for (int i = 0; i < 9; ++i) {
            const int32_t small = 30 + i;
            account(500 + i, small, classes.at(small).貸借 + u"+"_qs, brought[size_t(i)]);
        }
        return t;
    }
    std::vector<double> stages(試算表表& t) const {
        std::vector<double> found;
        for (int n = 2; n <= 7; ++n) {
            const 試算表行* r = t.find(40000 + n, std::nullopt);
            found.push_back(r ? r->前月残高 : -1);
        }
        return found;
    }

    CompanyFile company;
    科目分類表 classes;
};

TEST_F(StagesTest, ExamplesWithAndWithoutDepartments) {
    const struct {
        bool byDepartment;
        std::vector<double> brought, expected;
    } cases[] = {
        {true, {1000, 600, 300, 50, 20, 10, 40, -30, 200}, {400, 100, 130, 100, 70, 270}},
        {false, {900, 500, 200, 10, 30, 0, 5, -40, 120}, {400, 200, 180, 175, 135, 255}},
    };
    for (const auto& c : cases) {
        部門選択 departments;
        if (c.byDepartment) departments = {部門選択::方式::範囲, {7}};
        試算表表 t = table(c.brought, c.byDepartment ? std::optional<int32_t>(7) : std::nullopt);
        試算表集計 pass{t, classes, departments, {std::nullopt, std::nullopt, 514, 433}};
        ASSERT_EQ(pass.sub2(), QString());
        EXPECT_EQ(stages(t), c.expected) << c.byDepartment;
        const 試算表行* unappropriated = t.find(433, std::nullopt);
        EXPECT_EQ(unappropriated->前月残高, c.expected.back());
    }
}

// The period: 貸方 of each stage is the running sum of (貸方 − 借方) of the blocks up to it.
TEST_F(StagesTest, PeriodOfTheStages) {
    試算表表 t = table({0, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt);
    const std::pair<int32_t, std::pair<double, double>> movements[] = {
        {500, {0, 500}}, {502, {200, 0}}, {503, {0, 30}}, {507, {100, 0}}, {508, {0, 50}}};
    for (const auto& [order, m] : movements)
        for (試算表行& r : t.rows)
            if (r.主科目の順番 == order) r.借方 = m.first, r.貸方 = m.second;
    部門選択 none;
    試算表集計 pass{t, classes, none, {std::nullopt, std::nullopt, 514, 433}};
    ASSERT_EQ(pass.sub2(), QString());
    std::vector<double> credits;
    for (int n = 2; n <= 7; ++n) credits.push_back(t.find(40000 + n, std::nullopt)->貸方);
    EXPECT_EQ(credits, (std::vector<double>{500, 300, 330, 330, 230, 280}));
    EXPECT_EQ(pass.主科目40007残高, 280);
}

// No account of classification 31 coded '借-' and a cost-of-manufacture account missing fail as
// their steps say.
TEST_F(StagesTest, MissingRowsFailWithTheirSteps) {
    試算表表 t = table({0, 0, 0, 0, 0, 0, 0, 0, 0}, std::optional<int32_t>(7));
    部門選択 departments{部門選択::方式::範囲, {7}};
    試算表集計 noSystem{t, classes, departments, {std::nullopt, std::nullopt, std::nullopt, 433}};
    EXPECT_EQ(noSystem.sub2(), u"sf試算表_5集計Sub2_部門あり\t-2\tシステム科目 Err\n"_qs);
    試算表表 u = table({0, 0, 0, 0, 0, 0, 0, 0, 0}, std::optional<int32_t>(7));
    試算表集計 noUnappropriated{u, classes, departments, {std::nullopt, std::nullopt, 514, 999}};
    EXPECT_EQ(noUnappropriated.sub2(),
              u"sf試算表_5集計Sub2_部門あり\t-10\tシステム科目 Err 当期未処分利益の順番\n"_qs);
    部門選択 none;
    試算表表 v = table({0, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt);
    std::erase_if(v.rows, [](const 試算表行& r) { return r.部番号 == 3; });
    試算表集計 noCapital{v, classes, none, {std::nullopt, std::nullopt, 514, 433}};
    EXPECT_EQ(noCapital.sub2(), u"sf試算表_5集計Sub2_部門なし\t-1\tシステム科目 Err\n"_qs);
}

}  // namespace
