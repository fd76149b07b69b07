#pragma once

#include <QString>
#include <initializer_list>

namespace forms {
class DataGrid;
}

// How a balance grid shows one field: its caption (empty keeps the field name), width in twips and
// whether it is read-only.
struct BalanceGridColumn {
    QString field;
    QString caption;
    int width;
    bool locked;
};

// Applies the columns to the grid's columns found by field; every column the list does not name is
// hidden. The current column becomes `current`.
void applyBalanceColumns(forms::DataGrid& grid, std::initializer_list<BalanceGridColumn> columns,
                         int current);
