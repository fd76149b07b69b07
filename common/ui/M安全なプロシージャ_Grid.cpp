#include "common/ui/M安全なプロシージャ_Grid.h"

#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Control.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kName = QStringLiteral("sfShowGrid ");

// Writes the field's value into the first column headed by its name.
void showField(forms::Control& grid, const ado::Field& field, int32_t dataRow) {
    const int32_t cols = vb::CLng(grid.getMember("Cols"));
    for (int32_t col = 0; col < cols; ++col) {
        grid.setMember("Row", 0);
        grid.setMember("Col", col);
        if (vb::CStr(grid.getMember("Text")) != field.name()) continue;
        grid.setMember("Row", dataRow);
        const vb::Variant value = field.value();
        if (!value.isNull()) grid.setMember("Text", vb::CStr(value));
        return;
    }
}

}  // namespace

QString sfShowGrid(forms::Control* grid, const std::shared_ptr<ado::Recordset>& rst, int16_t extraRows) {
    if (!grid || grid->typeName() != QLatin1String("MSFlexGrid"))
        return dfSemCreate(kName, -1, QStringLiteral("Not MSFlexGrid"), QString());
    try {
        if (dfIsEmptyRst(rst) || rst->recordCount() <= 0)
            return dfSemCreate(kName, -1, QStringLiteral("RecordsetEmpty"), QString());
        rst->moveFirst();
        grid->setMember("Redraw", false);
        grid->setMember("Rows", rst->recordCount() + extraRows + 1);
        int32_t dataRow = extraRows;
        while (!rst->eof()) {
            ++dataRow;
            for (const auto& field : rst->fields()) showField(*grid, *field, dataRow);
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
