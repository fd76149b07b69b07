#pragma once

#include <QString>
#include <cstdint>

#include "runtime/ado/FieldDef.h"

// How the XML rowset file spells the field types: dt:type with rs:dbtype, rs:long and
// rs:fixedlength.
namespace ado::xmltypes {

struct XmlType {
    QString dtType;
    QString dbType;
    int32_t precision = 0;
};

XmlType forField(int32_t adoType);
int32_t adoTypeOf(const QString& dtType, const QString& dbType, bool isLong, bool isFixed);

}  // namespace ado::xmltypes
