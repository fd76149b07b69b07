/*
 * Checks which columns the balance grids show, with their widths and locks, by running the
 * business classes without a screen. The rows are loaded from the small company database first and
 * then bound to bare grids, and a shared helper compares the columns by field name.
 */
#include <gtest/gtest.h>

#include "client/balances/CB残高の登録無部門.h"
#include "client/balances/CB残高の登録部門別.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "tests/client/balances/BalanceFixture.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// width and locked count only for visible columns; for a hidden one their values are ignored.
struct Shown {
    QString field;
    bool visible;
    int width;
    bool locked;
};

void expectColumns(const forms::DataGrid& grid, std::initializer_list<Shown> expected) {
    for (const Shown& e : expected) {
        SCOPED_TRACE(e.field.toStdString());
        const int index = grid.columnIndex(e.field);
        // A missing field ends this helper but not the calling test. Columns that are not listed
        // are not checked.
        ASSERT_GE(index, 0);
        EXPECT_EQ(grid.column(index).visible, e.visible);
        if (!e.visible) continue;
        EXPECT_EQ(grid.column(index).width, e.width);
        EXPECT_EQ(grid.column(index).locked, e.locked);
    }
}

TEST(BalanceGrids, TheDepartmentGridsShowTheirColumnsAndHideTheRest) {
    // Qt needs the application object before the first widget, and the grids below are widgets.
    testApp();
    // Declared before the business object and the grids, so it is destroyed after them and the
    // temporary file outlives its users.
    BalanceCompany company;
    CB残高の登録部門別 business;
    // The steps build on one another: balance rows, database path, chosen department, loaded
    // accounts, a current record, and then the grids. Each returns an empty string on success, and
    // the assertions stop at the first failure.
    ASSERT_EQ(business.sfMake残高テーブル(), QString());
    ASSERT_EQ(business.sfSetDBPath(0, gDataBase.M_MDB_Dir_Kaimo), QString());
    business.setSelect部門リスト({1});
    ASSERT_EQ(business.sfLoad部門別主科目グループ(), QString());
    ASSERT_EQ(business.sfLoad部門別主科目項目(), QString());
    int32_t state = 1;
    business.setBumon種類(1);
    ASSERT_EQ(business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state), QString());
    forms::DataGrid group, department, subs;
    ASSERT_EQ(business.sfSetGridTo部門別(group, department, subs, 0), QString());
    // One row for each account of the company.
    EXPECT_EQ(group.dataSource()->recordCount(), 3);
    expectColumns(group, {{"主科目ID", false, 0, false},
                          {"順番", true, 500, true},
                          {"科目名", true, 2500, true},
                          {"期首残高", true, 1500, true},
                          {"部", false, 0, false}});
    expectColumns(department, {{"Enabled", true, 700, true}, {"副科目設定", false, 0, false}});
    EXPECT_EQ(department.column(department.columnIndex(QStringLiteral("Enabled"))).caption,
              QStringLiteral("使用"));
    // The sub-account amount is the one unlocked column here, while the group's sums are locked.
    expectColumns(
        subs,
        {{"副科目名", true, 2500, true}, {"期首残高", true, 1500, false}, {"主科目ID", false, 0, false}});
    EXPECT_EQ(group.col(), 1);
}

TEST(BalanceGrids, TheCompanyWideGridListsTheAccounts) {
    testApp();
    BalanceCompany company;
    CB残高の登録無部門 business;
    ASSERT_EQ(business.sfSetDBPath(0, gDataBase.M_MDB_Dir_Kaimo), QString());
    ASSERT_EQ(business.sfLoad無部門主科目(1), QString());
    forms::DataGrid grid;
    ASSERT_EQ(business.sfSetGridTo無部門(grid), QString());
    EXPECT_EQ(grid.dataSource()->recordCount(), 3);
    // The use column goes by the field name 使用 here, where the department grid has the field
    // Enabled with 使用 as its caption.
    expectColumns(
        grid, {{"使用", true, 700, true}, {"主科目ID", false, 0, false}, {"副科目設定", false, 0, false}});
}

}  // namespace
