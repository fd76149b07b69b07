#pragma once

#include <QString>

#include "runtime/vb/Variant.h"

class CHeaderWriter;

// Writes the controls of a form that are bound with ONE to a dataset back into the fields of a
// header record, through the proxy's header writer (which converts each value by its field's type).
class CFieldWriter {
public:
    explicit CFieldWriter(CHeaderWriter& header) : header_(header) {}

    // `frmTarget` holds the form; the fields are looked up in `rst` (the proxy's header recordset)
    // and written into the proxy's header record. The Tags are parsed here.
    QString sfSetDataToFieldFromControl(const vb::Variant& frmTarget, const QString& strTableName,
                                        const vb::Variant& rst);

private:
    CHeaderWriter& header_;
};
