/*
 * Binds the grids of the per-department balances to record sets held by the proxies and lays out
 * their columns through applyBalanceColumns. The two account lists come from ProxyAll, the
 * sub-account rows from set 0 of the group or the department proxy. The sets are looked up at the
 * moment of the call, so they have to be loaded before it.
 */
#include "Proxy/CProxy.h"
#include "client/balances/BalanceGrids.h"
#include "client/balances/CB残高の登録部門別.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/vb/Error.h"

namespace {

// The last value marks a column read-only: the department's sub-account grid has false just for
// balance and use, the two that can be edited there.
const BalanceGridColumn kNumber{QStringLiteral("順番"), QString(), 500, true};
const BalanceGridColumn kName{QStringLiteral("科目名"), QString(), 2500, true};
const BalanceGridColumn kSide{QStringLiteral("貸借区分"), QString(), 800, true};
const BalanceGridColumn kBalance{QStringLiteral("期首残高"), QString(), 1500, true};

}  // namespace

QString CB残高の登録部門別::sfSetGridTo部門別(forms::DataGrid& group, forms::DataGrid& department,
                                              forms::DataGrid& groupSubs, int16_t HsOnly) {
    return vb::trap(QStringLiteral("sfSetGridTo部門別 "), [&]() -> QString {
        group.setDataSource(groupList());
        applyBalanceColumns(group, {kNumber, kName, kSide, kBalance}, 1);
        department.setDataSource(departmentList());
        applyBalanceColumns(
            department,
            {kNumber, kName, kSide, kBalance, {QStringLiteral("Enabled"), QStringLiteral("使用"), 700, true}},
            1);
        // Kept even when HsOnly ends the method early. It is a plain pointer: the grid stays the
        // caller's and must live as long as this class may use it.
        groupSubs_ = &groupSubs;
        if (HsOnly != 0) return QString();
        groupSubs.setDataSource(proxyHSグループ_->rstSub(0));
        applyBalanceColumns(groupSubs,
                            {kNumber,
                             {QStringLiteral("コード"), QString(), 500, true},
                             {QStringLiteral("副科目名"), QString(), 2500, true},
                             {QStringLiteral("期首残高"), QString(), 1500, false}},
                            1);
        return QString();
    });
}

QString CB残高の登録部門別::sfSetDataGrid副科目項目(forms::DataGrid& grid, int16_t ColNo) {
    return vb::trap(QStringLiteral("sfSetDataGrid副科目項目 "), [&]() -> QString {
        grid.setDataSource(proxyHS項目_->rstSub(0));
        applyBalanceColumns(grid,
                            {kNumber,
                             {QStringLiteral("コード"), QString(), 500, true},
                             {QStringLiteral("副科目名"), QString(), 2500, true},
                             {QStringLiteral("期首残高"), QString(), 1500, false},
                             {QStringLiteral("Enabled"), QStringLiteral("使用"), 700, false}},
                            ColNo);
        return QString();
    });
}
