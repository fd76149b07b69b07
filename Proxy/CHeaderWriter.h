#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "Proxy/enumType.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Field;
class Recordset;
}  // namespace ado

// What the writer needs of the proxy that owns the header record.
class IHeaderOwner {
public:
    virtual ~IHeaderOwner() = default;
    // The dataset has been set up for the proxy's current kind.
    virtual bool dfIsRstOk() = 0;
    virtual enumType PType() = 0;
    virtual std::shared_ptr<ado::Recordset> rstHeader() = 0;
    // The name of an ADO type ("adVarWChar", "adDate", "adCurrency" ...), "" when it has none.
    virtual QString FieldType(int32_t adoType) = 0;
};

// Writes values into the fields of the owner's header record, converting each value by its field's
// type. The proxy forwards its members of the same names here; the display's write-back of bound
// controls writes through it too.
class CHeaderWriter {
public:
    explicit CHeaderWriter(IHeaderOwner& owner) : owner_(owner) {}

    // Checks a value against a header field of a one-record proxy: Null refused, text length.
    QString sfValidate(const vb::Variant& strField, vb::Variant& strNew);
    // Writes one value into one field of the header record; a header without rows gets one first.
    QString sfSetValue(const vb::Variant& strField, vb::Variant& strNew);

    // Whether a field of this ADO type holds text (a control's text is then written, not its
    // item data).
    bool isTextField(int32_t adoType) { return classOf(adoType) == FieldClass::Text; }

    // The first field whose name equals `name` exactly (letter case included), or nullptr.
    static ado::Field* exactField(const ado::Recordset& rst, const QString& name);

private:
    enum class FieldClass { Text, Date, Currency, Number };
    FieldClass classOf(int32_t adoType);

    IHeaderOwner& owner_;
};
