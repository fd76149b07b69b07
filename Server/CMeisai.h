#pragma once

#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

// One detail block of a dataset: the field description (kind codes, key markers, names) and the row
// values. A Variant holds it as an object in the Meisai2 collection.
class CMeisai : public vb::Object {
public:
    QString typeName() const override { return QStringLiteral("CMeisai"); }

    vb::Variant 一次MeisaiFieldData;

    vb::Variant 一次Meisai() const { return rows_; }
    void set一次Meisai(const vb::Variant& rows) { rows_ = rows; }

private:
    vb::Variant rows_;
};
