/*
 * Fills the shell's global master lists (classifications, tax categories, departments) from a
 * company database and checks which rows they hold. Each test changes the company's tables by SQL,
 * calls a loader and then reads the global list that the loader filled. A loader answers an empty
 * string on success and an error text otherwise.
 */
#include "CompanyFixture.h"
#include "ShellFixture.h"
#include "client/shell/MasterLists.h"

class MasterLists : public ShellTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because it creates the folder in which the company is
        // built.
        ShellTest::SetUp();
        company = std::make_unique<TestCompany>(folder);
        company->makeCurrent();
    }
    std::unique_ptr<TestCompany> company;
};

TEST_F(MasterLists, ClassificationsUpTo43AndTaxCategoriesNotDeleted) {
    ASSERT_EQ(sfSet科目分類(), QString());
    ASSERT_TRUE(g科目分類一覧);
    for (int i = 1; i <= g科目分類一覧->count(); ++i)
        EXPECT_LE(g科目分類一覧->item(i).objectAs<C科目分類データタイプ>()->小科目分類, 43);
    company->execute(
        QStringLiteral("UPDATE T_税区分 SET 削除 = 1 WHERE コード = (SELECT Min(コード) FROM T_税区分);"));
    ASSERT_EQ(sfSet税区分(), QString());
    ASSERT_TRUE(g税区分一覧);
    for (int i = 1; i <= g税区分一覧->count(); ++i)
        EXPECT_NE(g税区分一覧->item(i).objectAs<C税区分データタイプ>()->削除, 1);
}

TEST_F(MasterLists, DepartmentsKeyedByNumberAndAnEmptyTableKeepsTheList) {
    company->execute(QStringLiteral("DELETE FROM T_部門;"));
    // Remembers the list object itself: loading from the emptied table reports success but leaves
    // this same object in place.
    const auto before = g部門一覧;
    ASSERT_EQ(sfSet部門(), QString());
    EXPECT_EQ(g部門一覧, before);
    company->execute(
        QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ, 親の順番) VALUES (7, 2, '営業', 0, 0);"));
    company->execute(
        QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ, 親の順番) VALUES (8, 1, '本社', 1, 0);"));
    ASSERT_EQ(sfSet部門(), QString());
    ASSERT_EQ(g部門一覧->count(), 2);
    // A text key finds the department by its 順番, so "2" gives ID 7. A number is a position counted
    // from 1, and 本社 comes first through its 順番 1 although it was inserted second.
    EXPECT_EQ(g部門一覧->item(QStringLiteral("2")).objectAs<C部門データタイプ>()->部門ID, 7);
    EXPECT_EQ(g部門一覧->item(1).objectAs<C部門データタイプ>()->部門名, QStringLiteral("本社"));
}

TEST_F(MasterLists, TwoDepartmentsWithOneNumberStopTheLoadWithItsLine) {
    company->execute(QStringLiteral("DELETE FROM T_部門;"));
    company->execute(QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (1, 3, 'a', 0);"));
    company->execute(QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (2, 3, 'b', 0);"));
    const QString result = sfSet部門();
    EXPECT_TRUE(result.startsWith(QStringLiteral("sfSet部門"))) << result.toStdString();
    ASSERT_TRUE(g部門一覧);
    // The first row stays in the list; the load stops at the second one, whose 順番 3 is already
    // taken.
    EXPECT_EQ(g部門一覧->count(), 1);
}
