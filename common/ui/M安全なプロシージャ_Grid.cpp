/*
 * Sizes the grid, reads the headings once into a hash, then writes the records cell by cell. Text
 * refers to the cell at the grid's current Row and Col, so the helpers move both before using it
 * and leave them moved; only Row is set back at the end.
 */
#include "common/ui/M安全なプロシージャ_Grid.h"

#include <QHash>

#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Control.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kName = QStringLiteral("sfShowGrid ");

// The first column headed by each heading text of row 0, read once for the whole copy.
QHash<QString, int32_t> columnsByHeading(forms::Control& grid) {
    QHash<QString, int32_t> columns;
    const int32_t cols = vb::CLng(grid.getMember("Cols"));
    grid.setMember("Row", 0);
    for (int32_t col = 0; col < cols; ++col) {
        grid.setMember("Col", col);
        const QString heading = vb::CStr(grid.getMember("Text"));
        // QHash::insert would replace the earlier column, so this test is what keeps the leftmost
        // of two equal headings.
        if (!columns.contains(heading)) columns.insert(heading, col);
    }
    return columns;
}

// Writes the field's value into the first column headed by its name.
void showField(forms::Control& grid, const QHash<QString, int32_t>& columns, const ado::Field& field,
               int32_t dataRow) {
    // The lookup is case-sensitive: the heading has to be spelt exactly like the field name.
    const auto at = columns.constFind(field.name());
    if (at == columns.constEnd()) return;
    const vb::Variant value = field.value();
    // Tested before CStr, which raises an error for Null and would end the whole copy.
    if (value.isNull()) return;
    grid.setMember("Row", dataRow);
    grid.setMember("Col", *at);
    grid.setMember("Text", vb::CStr(value));
}

}  // namespace

QString sfShowGrid(forms::Control* grid, const std::shared_ptr<ado::Recordset>& rst, int16_t extraRows) {
    if (!grid || grid->typeName() != QLatin1String("MSFlexGrid"))
        return dfSemCreate(kName, -1, QStringLiteral("Not MSFlexGrid"), QString());
    try {
        // A recordset that cannot tell its size (-1) is refused as well, because Rows is
        // calculated from the count.
        if (dfIsEmptyRst(rst) || rst->recordCount() <= 0)
            return dfSemCreate(kName, -1, QStringLiteral("RecordsetEmpty"), QString());
        rst->moveFirst();
        grid->setMember("Redraw", false);
        // With 5 records and extraRows 2 this gives 8 rows: row 0 for headings, rows 1 and 2 left
        // alone, rows 3 to 7 for the records.
        grid->setMember("Rows", rst->recordCount() + extraRows + 1);
        const QHash<QString, int32_t> columns = columnsByHeading(*grid);
        int32_t dataRow = extraRows;
        while (!rst->eof()) {
            ++dataRow;
            for (const auto& field : rst->fields()) showField(*grid, columns, *field, dataRow);
            rst->moveNext();
        }
        grid->setMember("Row", 0);
        grid->setMember("Redraw", true);
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(kName, e.number(), e.description(), QString());
    }
}
