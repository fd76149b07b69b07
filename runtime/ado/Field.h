#pragma once

#include <QString>
#include <cstdint>

#include "runtime/ado/FieldDef.h"
#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

namespace ado {

class Recordset;

// One field of a recordset's current row. Reading or writing Value needs a current row (error
// 3021 at BOF or EOF); writing converts the value to the field's type (Constants.h) and starts an
// edit of the row, saved by Update or by the next move (see Recordset). The field of a chapter
// column (parent/child sets) holds the child recordset of the current row as an object.
class Field : public vb::Object {
public:
    Field(Recordset* owner, int index) : owner_(owner), index_(index) {}

    QString typeName() const override { return QStringLiteral("Field"); }
    // A field used as a value is its Value.
    vb::Variant defaultValue() const override { return value(); }

    const QString& name() const { return def().name; }
    int32_t type() const { return def().type; }
    int32_t definedSize() const { return def().definedSize; }
    int32_t attributes() const { return def().attributes; }
    uint8_t precision() const { return def().precision; }
    uint8_t numericScale() const { return def().numericScale; }
    int index() const { return index_; }

    vb::Variant value() const;
    void setValue(const vb::Variant& value);
    // The value as setValue would keep it (converted to the field's type), without writing it and
    // without a current row: error -2147217887 when the field cannot be written or cannot take it.
    vb::Variant kept(const vb::Variant& value) const;
    Field& operator=(const vb::Variant& value) {
        setValue(value);
        return *this;
    }

private:
    const FieldDef& def() const;

    Recordset* owner_;
    int index_;
};

}  // namespace ado
