#include "runtime/report/FieldText.h"

#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

namespace report {

QString fieldText(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    return vb::CStr(value);
}

QString formattedText(const vb::Variant& value, const QString& format) {
    if (format.isEmpty() || value.isNull() || value.isEmpty()) return fieldText(value);
    switch (value.type()) {
        case vb::VarType::Currency:
            return vb::formatScaled(value.asCurrency().raw(), 4, format);
        case vb::VarType::Date:
            return vb::formatDate(value.asDateSerial(), format);
        case vb::VarType::String:
            return vb::formatString(value.asString(), format);
        default:
            break;
    }
    return value.isNumber() ? vb::formatNumber(vb::CDbl(value), format) : fieldText(value);
}

}  // namespace report
