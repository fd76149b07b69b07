/*
 * Turns values into the form a field's type keeps, and texts into numbers or dates. keptByField
 * refuses a field that is not updatable and then relies on coerceToField, which passes Null and
 * already fitting values through and hands the rest to convert. Conversion errors raised as
 * vb::Error leave coerceToField as the one error kMultipleStep. The text parsers stand apart from
 * this path and report failure with an empty optional instead of an error.
 */
#include "runtime/ado/ValueCoercion.h"

#include <cmath>
#include <limits>

#include "runtime/ado/Errors.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace ado {

namespace {

// Infinity and NaN are no values a number field can keep.
template <class T>
T finite(T number) {
    if (!std::isfinite(number)) throw vb::Error(vb::err::kOverflow);
    return number;
}

// A text of that length fits the field: only the sized text types have a limit.
bool fitsText(const FieldDef& field, qsizetype length) {
    // A defined size of 0 or less also means no limit.
    const bool limited = field.type != adLongVarWChar && field.type != adLongVarChar && field.type != adBSTR;
    return !limited || field.definedSize <= 0 || length <= field.definedSize;
}

vb::Variant convert(const FieldDef& field, const vb::Variant& value) {
    switch (field.type) {
        case adSmallInt:
            return vb::CInt(value);
        case adTinyInt: {
            // There is no narrower conversion to use, so the value goes through Integer and is
            // then held to one signed byte: 127 passes, 200 overflows.
            const int16_t v = vb::CInt(value);
            if (v < -128 || v > 127) throw vb::Error(vb::err::kOverflow);
            return v;
        }
        case adInteger:
        // Shares the Long because an Integer ends at 32767, and an unsigned value such as 40000
        // would not fit.
        case adUnsignedSmallInt:
            return vb::CLng(value);
        case adUnsignedTinyInt:
            return vb::CByte(value);
        case adSingle:
            return finite(vb::CSng(value));
        case adDouble:
        case adDecimal:
        case adNumeric:
        case adBigInt:
        case adUnsignedInt:
        case adUnsignedBigInt:
            return finite(vb::CDbl(value));
        case adCurrency:
            return vb::CCur(value);
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp:
            return vb::CDate(value);
        case adBoolean:
            return vb::CBool(value);
        default:
            break;
    }
    // A type without a case above that is not text keeps the value as it came.
    if (!field.isText()) return value;
    QString text = vb::CStr(value);
    if (!fitsText(field, text.size())) err::raise(err::kMultipleStep);
    return text;
}

// A value already of the type a field of these types keeps, and within the field's range or size,
// is kept as it is: converting it would give it back unchanged.
bool keptAsItIs(const FieldDef& field, const vb::Variant& value) {
    // Types whose values convert checks further, such as adTinyInt, are not listed: an Integer of
    // 200 has the right variant type but must still meet the range test. They fall to the default,
    // which accepts only strings for text fields.
    switch (field.type) {
        case adSmallInt:
            return value.type() == vb::VarType::Integer;
        case adInteger:
            return value.type() == vb::VarType::Long;
        case adSingle:
            return value.type() == vb::VarType::Single && std::isfinite(value.asSingle());
        case adDouble:
            return value.type() == vb::VarType::Double && std::isfinite(value.asDouble());
        case adCurrency:
            return value.type() == vb::VarType::Currency;
        case adDate:
            return value.type() == vb::VarType::Date;
        case adBoolean:
            return value.type() == vb::VarType::Boolean;
        default:
            return value.isString() && field.isText() && fitsText(field, value.asString().size());
    }
}

}  // namespace

vb::Variant coerceToField(const FieldDef& field, const vb::Variant& value) {
    // Null is taken by a field of whatever type, before a conversion could fail on it. Empty is
    // not Null and goes on to convert unless the field keeps it.
    if (value.isNull() || keptAsItIs(field, value)) return value;
    try {
        return convert(field, value);
    } catch (const vb::Error&) {
        err::raise(err::kMultipleStep);
    }
}

vb::Variant keptByField(const FieldDef& field, const vb::Variant& value) {
    if (!field.isUpdatable()) err::raise(err::kMultipleStep);
    return coerceToField(field, value);
}

QString textOf(const vb::Variant& value) {
    // Tested first because CStr raises an error on Null.
    if (value.isNull() || value.isEmpty()) return {};
    return vb::CStr(value);
}

std::optional<vb::Variant> parseNumberText(const QString& text) {
    const std::optional<double> number = vb::parseNumber(text);
    if (!number) return std::nullopt;
    const double d = *number;
    // The range is tested before the cast, since casting a double outside int32_t is undefined.
    // "1E3" becomes Long 1000, while "3000000000" is whole but too large and stays a Double, as
    // does "-3.5".
    if (std::floor(d) == d && d >= std::numeric_limits<int32_t>::min() &&
        d <= std::numeric_limits<int32_t>::max()) {
        return vb::Variant(int32_t(d));
    }
    return vb::Variant(d);
}

std::optional<vb::Variant> parseDateText(const QString& text) {
    QString t = text.trimmed();
    // The XML files write "2024-01-31T09:05:00".
    if (t.size() > 10 && t[10] == u'T') t[10] = u' ';
    const std::optional<double> serial = vb::parseDateText(t);
    if (!serial) return std::nullopt;
    return vb::Variant::date(*serial);
}

}  // namespace ado
