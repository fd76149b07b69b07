#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/ado/Constants.h"

namespace ado {

class ChapterSource;

// The definition of one column of a recordset, shared by the recordset and its clones.
struct FieldDef {
    QString name;
    int32_t type = adVariant;
    int32_t definedSize = 0;
    int32_t attributes = 0;
    uint8_t precision = 0;
    uint8_t numericScale = 0;
    // Column of the source table a recordset opened on SQL writes this field back to; empty for a
    // computed or joined column, which cannot be written.
    QString baseColumn;
    // Rows of the child level for a chapter column of a parent/child set.
    std::shared_ptr<ChapterSource> chapter;

    bool isUpdatable() const { return (attributes & adFldUpdatable) != 0; }
    bool isText() const;
};

// The defined size reported for a fixed-length type (0 for variable-length ones).
int32_t fixedSizeOf(int32_t type);

// True for the types whose values are texts (adBSTR, adChar, adWChar, adVarChar, adVarWChar, the
// long variants).
bool isTextType(int32_t type);

}  // namespace ado
