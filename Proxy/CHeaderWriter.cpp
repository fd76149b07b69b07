/*
 * Validates and writes single values in the owner's header record, converting each by the class of
 * its field. Both operations first ask the owner whether its dataset is ready, then check its
 * kind, fetch the header recordset and look the field up by exact name, so the owner must be set
 * up before either is called. Results are error lines, empty on success, and an empty result also
 * covers the cases where nothing had to be done. strNew is passed by reference and may come back
 * converted.
 */
#include "Proxy/CHeaderWriter.h"

#include <optional>

#include "Proxy/enumType.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

namespace {

// A number typed into a number field: grouped digits ("1,234") read whole, as a currency field
// reads them; other texts by their leading number (0 when there is none).
double textToNumber(const vb::Variant& value) {
    const QString text = vb::CStr(value);
    // The grouped form must be tried before Val, which reads "1,234" only up to the comma.
    // Surrounding spaces are removed for this attempt only.
    if (const std::optional<double> number = vb::parseNumber(text.trimmed())) return *number;
    return vb::Val(text);
}

// Decides which values a number field stores as 0. Only a string of length zero is blank, not one
// made of spaces.
bool isBlank(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() || (value.isString() && value.asString().isEmpty());
}

}  // namespace

// Returns a pointer into the recordset's field list without giving up ownership; it is valid only
// while that recordset keeps the field.
ado::Field* CHeaderWriter::exactField(const ado::Recordset& rst, const QString& name) {
    for (const auto& field : rst.fields())
        if (field->name() == name) return field.get();
    return nullptr;
}

// The tests go by type name, not by number, and the last return takes in every type not named
// above it, so a new class needs its test before that return.
CHeaderWriter::FieldClass CHeaderWriter::classOf(int32_t adoType) {
    const QString name = owner_.FieldType(adoType);
    if (name == QLatin1String("adVarWChar") || name == QLatin1String("adLongVarWChar"))
        return FieldClass::Text;
    if (name == QLatin1String("adDate")) return FieldClass::Date;
    if (name == QLatin1String("adCurrency")) return FieldClass::Currency;
    return FieldClass::Number;
}

QString CHeaderWriter::sfSetValue(const vb::Variant& strField, vb::Variant& strNew) {
    const QString procedure = QStringLiteral("IProxy_sfSetValue ");
    // The whole body runs under vb::trap with the procedure's name, so errors thrown here or in
    // the conversions below are handled there and need no catch of their own.
    return vb::trap(procedure, [&] {
        if (!owner_.dfIsRstOk())
            return dfSemCreate(procedure, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー"),
                               QString());
        const enumType type = owner_.PType();
        // Only these two kinds have their header written; for the rest the call succeeds without
        // effect.
        if (type != enumHS && type != enumOne) return QString();
        const std::shared_ptr<ado::Recordset> rst = owner_.rstHeader();
        if (!rst) throw vb::Error(vb::err::kObjectNotSet);
        // Must come before the edit, which needs a current record to work on.
        if (dfIsEmptyRst(vb::Variant(rst))) rst->addNew();
        const ado::Field* field = CHeaderWriter::exactField(*rst, vb::CStr(strField));
        // A name that is not in the header is passed over without an error, so callers may offer
        // fields that this dataset does not have.
        if (!field) return QString();
        const vb::Variant header(rst);
        const QString name = field->name();
        const auto failed = [&](const QString& written, int32_t step, const QString& message) {
            return chainError(written, procedure, step, message);
        };
        switch (classOf(field->type())) {
            case FieldClass::Text: {
                // The Null test has to stand first, because CStr cannot convert Null. Null text is
                // therefore not turned into an empty string but written as it is by the second
                // call.
                if (!strNew.isNull() && vb::CStr(strNew).isEmpty()) {
                    const QString written = sfEditField(header, name, QString());
                    if (!written.isEmpty())
                        return failed(written, -2, QStringLiteral("空の文字の書き込みに失敗しました"));
                    break;
                }
                const QString written = sfEditField(header, name, strNew);
                if (!written.isEmpty())
                    return failed(written, -3, QStringLiteral("文字の書き込みに失敗しました"));
                break;
            }
            case FieldClass::Date: {
                // A date input left blank clears the stored date.
                if (strNew.isNull() || vb::CStr(strNew).isEmpty()) strNew = vb::Variant::null();
                const QString written = sfEditField(header, name, strNew);
                if (!written.isEmpty())
                    return failed(written, -4, QStringLiteral("日付の書き込みに失敗しました"));
                break;
            }
            case FieldClass::Currency:
            case FieldClass::Number: {
                // Has to precede the conversions: a blank such as Null would make them raise
                // instead of storing 0.
                if (isBlank(strNew)) strNew = int16_t(0);
                if (classOf(field->type()) == FieldClass::Currency) strNew = vb::CCur(strNew);
                // Both classes end as a double. "1,234" in a number field arrives here as text and
                // gives 1234; a currency field arrives already rounded to four decimals by CCur.
                strNew = textToNumber(strNew);
                const QString written = sfEditField(header, name, strNew);
                if (!written.isEmpty())
                    return failed(written, -5, QStringLiteral("数値データ等の書き込みに失敗しました"));
                break;
            }
        }
        return QString();
    });
}

QString CHeaderWriter::sfValidate(const vb::Variant& strField, vb::Variant& strNew) {
    const QString procedure = QStringLiteral("IProxy_sfValidate ");
    return vb::trap(procedure, [&] {
        if (!owner_.dfIsRstOk())
            return dfSemCreate(procedure, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー"),
                               QString());
        // Values are checked only for a proxy of kind enumOne; under any other kind they pass.
        if (owner_.PType() != enumOne) return QString();
        const std::shared_ptr<ado::Recordset> rst = owner_.rstHeader();
        if (!rst) throw vb::Error(vb::err::kObjectNotSet);
        const QString fieldName = vb::CStr(strField);
        const ado::Field* field = CHeaderWriter::exactField(*rst, fieldName);
        if (!field) return QString();
        // Applies to date and number fields as well as text, and also ensures that CStr below
        // never meets Null.
        if (strNew.isNull())
            return dfSemCreate(procedure, -2,
                               fieldName + QStringLiteral(" フィールドには、NULL値は入れられません"),
                               QString());
        if (classOf(field->type()) == FieldClass::Text) {
            // Only a longer text is refused, so a value that fills the field exactly is accepted.
            if (vb::CStr(strNew).size() > field->definedSize())
                return dfSemCreate(procedure, -3, QStringLiteral("文字長でエラー"), QString());
            strNew = dfNullToStr(strNew);
        }
        return QString();
    });
}
