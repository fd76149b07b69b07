// The conditions of a transition run from the screen's choices, on the golden company.
#include "TransitionFixture.h"
#include "tests/support/Goldco.h"

namespace {

// Each test sets the choices on screen, calls conditions() and reads what that leaves in the
// engine: Having句 for the clause and 期首残高SQL for the opening balances. Nothing is written to the
// company file, so the clause text and the amounts it selects can be checked apart from a full
// run.
class ConditionsTest : public TransitionTest {
public:
    void SetUp() override {
        TransitionTest::SetUp();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
    }
    // The three members receive the results of the call. An empty string means the conditions were
    // accepted, any other text is the refusal.
    QString conditions() { return engine.sf条件文作成_推移(タイプ, 部門指定, 副科目指定); }
    // The first two columns of the opening-balance statement's row for the account key.
    double opening(int32_t key) {
        jet::Query q = company.db().query(engine.期首残高SQL);
        while (q.next()) {
            if (vb::CLng(q.value(0)) == key) return vb::CDbl(q.value(1));
        }
        // A missing key is recorded as a failure without stopping the test, so the 0 returned here
        // is never mistaken for a real balance of zero.
        ADD_FAILURE() << "no opening balance for " << key;
        return 0;
    }
    Goldco company;
    int16_t タイプ = 0, 部門指定 = 0, 副科目指定 = 0;
};

TEST_F(ConditionsTest, NoAccountChosenIsRefusedAndTheWorkTableKept) {
    // A marker row from an imaginary earlier run. The refusal has to come before T_推移 is emptied,
    // so this row must be the only one left after both cases.
    gLocalConnection->execute(u"INSERT INTO T_推移 (年月, 主科目の順番) VALUES ('前回', 1)"_qs);
    struct Case {
        int16_t level;
        QString refusal;
    };
    for (const Case& c :
         {Case{1, u"主科目が選択されていません"_qs}, Case{2, u"副科目が選択されていません"_qs}}) {
        screen.主科目副科目_ = c.level;
        EXPECT_EQ(conditions(), c.refusal);
        // The refusal comes first and the call trace follows it, so the text can be matched from
        // the start without pinning the rest of the trace.
        EXPECT_TRUE(run().startsWith(c.refusal + u" | sf推移データ作成\t-1\tsf条件文作成_推移 Err"_qs));
        EXPECT_EQ(rows(u"T_推移"_qs), 1);
        EXPECT_EQ(rows(u"T_推移"_qs, u"年月 = '前回'"_qs), 1);
    }
}

// Only the low digits of a main account's item data reach the clause: 70120 gives 120, and 5 stays
// 5. A sub-account's item data is padded to eight digits and quoted as text, 120003 becoming
// '00120003'.
TEST_F(ConditionsTest, AccountTermsFromTheItemData) {
    screen.主科目_ = {70120, 5};
    ASSERT_EQ(conditions(), QString());
    EXPECT_EQ(engine.Having句, u" ( T_主科目.主科目の順番= 120 Or T_主科目.主科目の順番= 5) "_qs);
    EXPECT_EQ(副科目指定, 0);
    screen.主科目副科目_ = 2;
    screen.副科目_ = {120003};
    ASSERT_EQ(conditions(), QString());
    EXPECT_EQ(engine.Having句, u" ( T_副科目.主副コード='00120003') "_qs);
    EXPECT_EQ(副科目指定, -1);
}

TEST_F(ConditionsTest, DepartmentTermsAndOpeningBalances) {
    const int32_t cash = order(u"現金"_qs);
    screen.主科目_ = {cash};
    struct Case {
        const char* name;
        int16_t target;
        std::vector<int32_t> departments;
        // No value stands for the top node, which covers all departments. An empty vector is
        // something else, a group with nothing in it, and is refused.
        std::optional<std::vector<int32_t>> tree;
        QString having;
        double opening;
    };
    const QString a = QStringLiteral("( T_主科目.主科目の順番= %1) ").arg(cash);
    const std::vector<Case> cases = {
        {"全社", 1, {}, {}, u" "_qs + a, 480000},
        {"two departments summed",
         2,
         {1, 3},
         {},
         u" ( T_部門.順番 = 1 Or T_部門.順番 = 3) and  "_qs + a,
         400000},
        {"no department chosen: all of them", 2, {}, {}, u" "_qs + a, 480000},
        {"the group 店舗: 東店 and 西店",
         3,
         {},
         std::vector<int32_t>{Goldco::k東店, Goldco::k西店},
         u" ( T_部門.順番 = 3 Or T_部門.順番 = 4) and  "_qs + a,
         180000},
        {"the top node: all departments", 3, {}, std::nullopt, u" "_qs + a, 480000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.集計対象_ = c.target;
        screen.部門_ = c.departments;
        screen.部門IDリスト_ = c.tree;
        ASSERT_EQ(conditions(), QString());
        EXPECT_EQ(engine.Having句, c.having);
        // 部門指定 follows the kind of target, not the clause: it is -1 even where no department term
        // was written because all of them count.
        EXPECT_EQ(部門指定, c.target == 1 ? 0 : -1);
        EXPECT_EQ(opening(cash), c.opening);
    }
}

TEST_F(ConditionsTest, AGroupWithoutDepartmentsIsRefused) {
    screen.主科目_ = {order(u"現金"_qs)};
    screen.集計対象_ = 3;
    // A list holding nothing but the group's own ID is refused just like an empty list.
    for (const auto& ids : {std::vector<int32_t>{Goldco::k店舗}, std::vector<int32_t>{}}) {
        screen.部門IDリスト_ = ids;
        EXPECT_EQ(conditions(), u"条件設定に不備があります"_qs);
    }
}

// With 部門設定 at 0 the department choice on screen is ignored: 部門指定 stays 0 and the clause has no
// department term. The balances then come straight from T_副科目.
TEST_F(ConditionsTest, CompanyWithoutDepartmentsReadsTheAccountTables) {
    g会社.部門設定 = 0;
    screen.集計対象_ = 2;
    screen.部門_ = {1};
    screen.主科目副科目_ = 2;
    screen.副科目_ = {1310001};
    ASSERT_EQ(conditions(), QString());
    EXPECT_EQ(部門指定, 0);
    EXPECT_EQ(engine.Having句, u" ( T_副科目.主副コード='01310001') "_qs);
    EXPECT_EQ(
        engine.期首残高SQL,
        u"SELECT T_副科目.コード, T_副科目.期首残高, T_副科目.主副コード FROM T_主科目 INNER JOIN "
        u"T_副科目 ON T_主科目.主科目ID = T_副科目.主科目ID WHERE  ( T_副科目.主副コード='01310001') ;"_qs);
    // The key is the コード in the statement's first column, not the 主副コード that the clause filters
    // on.
    EXPECT_EQ(opening(1), 30000);
}

TEST_F(ConditionsTest, TableTypeAndProgress) {
    screen.主科目_ = {order(u"現金"_qs)};
    screen.期間ごとに_ = 1;
    ASSERT_EQ(run(), QString());
    // The screen value and the type run crosswise: 期間ごとに 1 gives type 2, and 2 gives type 1.
    EXPECT_EQ(engine.推移タイプ, 2);
    EXPECT_EQ(screen.max, 20);
    EXPECT_EQ(screen.steps.back(), 20);

    // A later step that fails keeps the type of the run.
    screen.期間ごとに_ = 2;
    // Without the work table the run gets past the conditions and fails afterwards, when 推移タイプ has
    // already been set.
    gLocalConnection->execute(u"DROP TABLE T_推移"_qs);
    const QString failed = run();
    EXPECT_TRUE(failed.contains(u"sf推移データ作成Sub_無部門無タイプ主科目のみ Err"_qs))
        << qPrintable(failed);
    EXPECT_EQ(engine.推移タイプ, 1);
    screen.期間ごとに_ = 1;
    EXPECT_FALSE(run().isEmpty());
    EXPECT_EQ(engine.推移タイプ, 2);
}

}  // namespace
