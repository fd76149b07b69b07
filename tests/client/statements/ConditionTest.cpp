// The statement condition record as the screen's controls fill it, on the golden company (fiscal year
// from 1 April 2024; departments 本社 1, 東店 3, 西店 4 in the group 店舗).
#include "client/reports/statements/決算書条件.h"
#include "tests/client/statements/StatementsFixture.h"

namespace {

using ConditionTest = StatementsTest;

QDate dateOf(const vb::Variant& v) { return vb::toQDate(v); }

TEST_F(ConditionTest, PeriodTaxAndDepartmentRange) {
    const struct {
        const char* name;
        int16_t target, tax, closing;
        QString from, to;
        QDate last;
        vb::Variant first, second;
        int16_t taxExpected;
    } cases[] = {
        {"year, whole company",
         1,
         1,
         1,
         {},
         {},
         QDate(2025, 3, 31),
         vb::Variant::null(),
         vb::Variant::null(),
         1},
        {"interim ends on 30 September",
         1,
         2,
         2,
         {},
         {},
         QDate(2024, 9, 30),
         vb::Variant::null(),
         vb::Variant::null(),
         2},
        {"12 and 5 are swapped", 2, 1, 1, u"12"_qs, u"5"_qs, QDate(2025, 3, 31), vb::Variant(u"5"_qs),
         vb::Variant(u"12"_qs), 1},
        {"only the second box",
         2,
         1,
         1,
         {},
         u"7"_qs,
         QDate(2025, 3, 31),
         vb::Variant(u"7"_qs),
         vb::Variant(u"7"_qs),
         1},
        {"both empty: all departments",
         2,
         1,
         1,
         {},
         {},
         QDate(2025, 3, 31),
         vb::Variant::null(),
         vb::Variant::null(),
         1},
    };
    for (const auto& c : cases) {
        決算書画面条件 screen;
        screen.集計対象 = c.target, screen.税処理 = c.tax, screen.決算選択 = c.closing;
        screen.部門から = c.from, screen.部門まで = c.to;
        検索条件DataType r;
        r.主科目From = vb::Variant(100);
        ASSERT_TRUE(sf決算書条件チェック(screen, r)) << c.name;
        EXPECT_EQ(dateOf(r.日付From), QDate(2024, 4, 1)) << c.name;
        EXPECT_EQ(dateOf(r.日付To), c.last) << c.name;
        EXPECT_EQ(r.税抜税込, c.taxExpected) << c.name;
        EXPECT_EQ(r.部門From.isNull(), c.first.isNull()) << c.name;
        if (!c.first.isNull()) {
            EXPECT_EQ(vb::CStr(r.部門From), vb::CStr(c.first)) << c.name;
            EXPECT_EQ(vb::CStr(r.部門To), vb::CStr(c.second)) << c.name;
        }
        EXPECT_TRUE(r.主科目From.isNull()) << c.name;
        ASSERT_EQ(r.部門リスト.size(), 1u) << c.name;
        EXPECT_TRUE(r.部門リスト[0].isEmpty()) << c.name;
    }
    g会社.業者区分 = 2;
    検索条件DataType r;
    ASSERT_TRUE(sf決算書条件チェック(決算書画面条件{}, r));
    EXPECT_EQ(r.税抜税込, 3) << "a tax-exempt trader";
}

// A group node: its department entries resolve through the groups to department numbers, with an
// Empty tail; the top node leaves the one Empty element; a group without entries fails the check.
TEST_F(ConditionTest, GroupNodes) {
    // The group tree: a folder with the two shops as its department entries (PulasID: T_部門.ID).
    company.execute(
        u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (10, 1, 1, 0, 0, '店舗')"_qs);
    company.execute(
        u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (11, 2, 0, 1, 2, '東店')"_qs);
    company.execute(
        u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (12, 3, 0, 1, 3, '西店')"_qs);
    ASSERT_EQ(sfSetColグループ(), QString());
    const vb::Array chosen = vb::Array::of({vb::Variant(int32_t(11)), vb::Variant(int32_t(12))});
    決算書画面条件 screen;
    screen.集計対象 = 3;
    screen.ノードキー = u"1 ID"_qs;
    screen.選択グループID = vb::Variant(chosen);
    検索条件DataType r;
    ASSERT_TRUE(sf決算書条件チェック(screen, r));
    ASSERT_EQ(r.部門リスト.size(), 3u);
    EXPECT_EQ(vb::CLng(r.部門リスト[0]), 3);
    EXPECT_EQ(vb::CLng(r.部門リスト[1]), 4);
    EXPECT_TRUE(r.部門リスト[2].isEmpty());
    EXPECT_TRUE(r.部門From.isNull());

    screen.ノードキー = u"0 ID"_qs;
    ASSERT_TRUE(sf決算書条件チェック(screen, r));
    EXPECT_EQ(r.部門リスト.size(), 1u);

    screen.ノードキー = u"5 ID"_qs;
    screen.選択グループID = vb::Variant::null();
    EXPECT_FALSE(sf決算書条件チェック(screen, r));
}

}  // namespace
