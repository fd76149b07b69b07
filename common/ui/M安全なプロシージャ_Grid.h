#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace ado {
class Recordset;
}
namespace forms {
class Control;
}

// Copies every record of the recordset into the grid (type name "MSFlexGrid"): each field into the
// column whose heading (row 0) is the field's name, the first such column only; records go to rows
// extraRows + 1 onwards and Rows becomes RecordCount + extraRows + 1. Null values and fields
// without a column leave cells as they were. Painting is suspended meanwhile. Results: "" or the
// "sfShowGrid" line ("Not MSFlexGrid", "RecordsetEmpty" or the error met; Redraw then stays off).
QString sfShowGrid(forms::Control* grid, const std::shared_ptr<ado::Recordset>& rst, int16_t extraRows);
