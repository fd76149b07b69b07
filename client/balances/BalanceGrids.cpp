/*
 * Shows just the listed fields of a grid: each column starts hidden and reappears, with its width
 * and lock, when an entry names its field regardless of case.
 */
#include "client/balances/BalanceGrids.h"

#include "runtime/forms/DataGrid.h"

void applyBalanceColumns(forms::DataGrid& grid, std::initializer_list<BalanceGridColumn> columns,
                         int current) {
    for (int i = 0; i < grid.columnCount(); ++i) {
        forms::DataGridColumn settings = grid.column(i);
        settings.visible = false;
        for (const BalanceGridColumn& c : columns) {
            if (settings.dataField.compare(c.field, Qt::CaseInsensitive) != 0) continue;
            settings.visible = true;
            if (!c.caption.isEmpty()) settings.caption = c.caption;
            settings.width = c.width;
            settings.locked = c.locked;
        }
        grid.setColumn(i, settings);
    }
    // An index past the last column leaves the current column alone.
    if (current < grid.columnCount()) grid.setCol(current);
}
