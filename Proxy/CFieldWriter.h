#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "Proxy/enumType.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}
class IDisplay;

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

// Writes the controls of a form that are bound with ONE to a dataset back into the fields of the
// owner's header record, converting each value by its field's type. The proxy forwards its
// members of the same names here.
class CFieldWriter {
public:
    explicit CFieldWriter(IHeaderOwner& owner) : m_owner(owner) {}

    // `frmTarget` holds the form; the fields are looked up in `rst` (the owner's header recordset)
    // and written into the owner's header record. `Display` is not used: the Tags are parsed here.
    QString sfSetDataToFieldFromControl(const vb::Variant& frmTarget, const QString& strTableName,
                                        const vb::Variant& rst, IDisplay* Display);
    // Checks a value against a header field of a one-record proxy: Null refused, text length.
    QString sfValidate(const vb::Variant& strField, vb::Variant& strNew);
    // Writes one value into one field of the header record; a header without rows gets one first.
    QString sfSetValue(const vb::Variant& strField, vb::Variant& strNew);

private:
    enum class FieldClass { Text, Date, Currency, Number };
    FieldClass classOf(int32_t adoType);

    IHeaderOwner& m_owner;
};
