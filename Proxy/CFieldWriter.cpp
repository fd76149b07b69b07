/*
 * Copies what was entered in a form's controls into the fields of the owner's header record, and
 * checks single values against a header field. Data runs from a control's Tag, which ties it to a
 * dataset and field, through a read that depends on the control's kind, to a conversion chosen by
 * the field's ADO type and an edit of the record. The public methods return an empty string on
 * success and an error line otherwise; an inner failure is chained with the outer procedure's name
 * and a negative step number. The class stores nothing but its owner, whose kind and recordset are
 * fetched again for every write or check.
 */
#include "Proxy/CFieldWriter.h"

#include <optional>

#include "Proxy/ControlKind.h"
#include "Proxy/MErros.h"
#include "Proxy/enumType.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

namespace {

// Turns the exception being handled into an error line with its number and description. It belongs
// inside a catch block, where there is a current error to read.
QString trappedLine(const QString& procedure) {
    const vb::Error e = vb::currentError();
    return dfSemCreate(procedure, e.number(), e.description(), QString());
}

// The first field whose name equals `name` exactly (letter case included), or nullptr.
ado::Field* exactField(const ado::Recordset& rst, const QString& name) {
    // The pointer returned still belongs to the recordset's field list, so it must not be kept
    // longer than the recordset.
    for (const auto& field : rst.fields())
        if (field->name() == name) return field.get();
    return nullptr;
}

// A number typed into a number field: grouped digits ("1,234") read whole, as a currency field
// reads them; other texts by their leading number (0 when there is none).
double textToNumber(const vb::Variant& value) {
    // Val alone would stop at the comma and make 1 of "1,234", so the whole text is tried first. A
    // text such as "12abc" falls through to Val and gives 12.
    const QString text = vb::CStr(value);
    if (const std::optional<double> number = vb::parseNumber(text.trimmed())) return *number;
    return vb::Val(text);
}

// Null, Empty and the zero-length string count as blank; a text of spaces and the number 0 do not.
bool isBlank(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() || (value.isString() && value.asString().isEmpty());
}

// The step number under which a failed write of a control of this kind is reported; 0 for the
// kinds that are not written back.
int32_t stepOf(ControlKind kind) {
    // The negative codes serve only to label errors, but 0 makes sfSetDataToFieldFromControl skip
    // the control. A new kind that is to be written back needs a case here, and one in readControl
    // unless its value is in "Value".
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::SuperTB:
        case ControlKind::Label:
            return -3;
        case ControlKind::List:
            return -4;
        case ControlKind::DateInput:
            return -5;
        case ControlKind::OptionGroup:
            return -6;
        case ControlKind::CheckBox:
        case ControlKind::DeletedMark:
            return -7;
        case ControlKind::Grid:
        case ControlKind::Other:
            break;
    }
    return 0;
}

// Fetches the value by member name, since each kind keeps it in a different property. textField
// matters only for lists: it decides between the text shown and the item data behind the selected
// row.
vb::Variant readControl(forms::Control& control, ControlKind kind, bool textField) {
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::SuperTB:
            return control.getMember(QStringLiteral("Text"));
        case ControlKind::Label:
            return control.getMember(QStringLiteral("Caption"));
        case ControlKind::List: {
            const vb::Variant index = control.getMember(QStringLiteral("ListIndex"));
            // ListIndex is -1 when no row is selected. Null is returned before ItemData is asked
            // for a row that does not exist; sfSetValue later turns that Null into 0 for a number
            // field and keeps it as Null for a date field.
            if (vb::CLng(index) == -1) return vb::Variant::null();
            if (textField) return control.getMember(QStringLiteral("Text"));
            return control.getMember(QStringLiteral("ItemData"), {index});
        }
        case ControlKind::DateInput:
            return control.getMember(QStringLiteral("MyDate"));
        // Option groups, check boxes and deletion marks are read here. Grids and other kinds would
        // land here too, but the caller has already dropped them because stepOf gives 0.
        default:
            return control.getMember(QStringLiteral("Value"));
    }
}

}  // namespace

// Works on the type's name as the owner reports it. Whatever is not one of the four names tested,
// including a type without a name, is handled as a number.
CFieldWriter::FieldClass CFieldWriter::classOf(int32_t adoType) {
    const QString name = m_owner.FieldType(adoType);
    if (name == QLatin1String("adVarWChar") || name == QLatin1String("adLongVarWChar"))
        return FieldClass::Text;
    if (name == QLatin1String("adDate")) return FieldClass::Date;
    if (name == QLatin1String("adCurrency")) return FieldClass::Currency;
    return FieldClass::Number;
}

// Walks the form's controls and passes each bound value to sfSetValue. The first failure ends the
// walk, and values written before it stay in the record.
QString CFieldWriter::sfSetDataToFieldFromControl(const vb::Variant& frmTarget, const QString& strTableName,
                                                  const vb::Variant& rst, IDisplay* Display) {
    const QString procedure = QStringLiteral("IProxy_sfSetDataToFieldFromControl ");
    try {
        const auto form = frmTarget.objectAs<forms::Form>();
        // An object of another class and a value that is no object at all raise different errors.
        // Both are thrown inside the try, so the caller receives them as an error line.
        if (!form) throw vb::Error(frmTarget.isObject() ? vb::err::kNotSupported : vb::err::kObjectRequired);
        const auto header = rst.objectAs<ado::Recordset>();
        if (!header) throw vb::Error(vb::err::kObjectRequired);
        TagStr tag;
        // The dataset name is set once, before the loop, because sfGetTagStr takes the same
        // structure for every control; only strTag changes from one control to the next.
        tag.strDataset = strTableName;
        for (forms::Control* control : form->controls()) {
            tag.strTag = control->tag();
            // Controls whose Tag lacks the table name followed by a semicolon are passed over
            // before any parsing, so their Tags cannot cause a parse error here.
            if (!tag.strTag.contains(strTableName + u';')) continue;
            const QString parsed = sfGetTagStr(tag);
            if (!parsed.isEmpty())
                return chainError(parsed, procedure, -2,
                                  QStringLiteral("Display.sfGetTagStrの呼び出しでエラー"));
            const ado::Field* field = exactField(*header, tag.strDataField);
            // A Tag naming a field that the recordset lacks is no error; the control is left out.
            // The name must match in letter case as well.
            if (!field) continue;
            const ControlKind kind = controlKindOf(*control);
            const int32_t step = stepOf(kind);
            if (step == 0) continue;
            // The field's class is needed already at reading time, because a list gives its text
            // to a text field and its item data to the others.
            vb::Variant value = readControl(*control, kind, classOf(field->type()) == FieldClass::Text);
            // The field was found in rst, but sfSetValue looks the name up again in the owner's
            // own header recordset and writes there. value is a local copy, so conversions made to
            // it do not reach the control.
            const QString written = sfSetValue(field->name(), value);
            if (!written.isEmpty())
                return chainError(written, procedure, step,
                                  QStringLiteral("IProxy_sfSetValueの呼び出しでエラー"));
        }
        return QString();
    } catch (...) {
        return trappedLine(procedure);
    }
}

// Converts strNew by the field's class and writes it. strNew is also an output: for date and
// number fields the caller gets back the converted value, for example a double in place of the
// typed text.
QString CFieldWriter::sfSetValue(const vb::Variant& strField, vb::Variant& strNew) {
    const QString procedure = QStringLiteral("IProxy_sfSetValue ");
    try {
        if (!m_owner.dfIsRstOk())
            return dfSemCreate(procedure, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー"),
                               QString());
        const enumType type = m_owner.PType();
        // The other kinds return success with nothing written, so an empty result does not prove
        // that a field was changed.
        if (type != enumHS && type != enumOne) return QString();
        const std::shared_ptr<ado::Recordset> rst = m_owner.rstHeader();
        if (!rst) throw vb::Error(vb::err::kObjectNotSet);
        // An ADO field can only be edited on a current record, so an empty header gets its row
        // before the write.
        if (dfIsEmptyRst(vb::Variant(rst))) rst->addNew();
        const ado::Field* field = exactField(*rst, vb::CStr(strField));
        if (!field) return QString();
        const vb::Variant header(rst);
        const QString name = field->name();
        const auto failed = [&](const QString& written, int32_t step, const QString& message) {
            return chainError(written, procedure, step, message);
        };
        switch (classOf(field->type())) {
            case FieldClass::Text: {
                // Empty text and an Empty variant are written as an empty string under step -2,
                // whereas Null goes on unchanged to the write below under step -3.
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
                // Blanks become 0 first, since neither CCur nor CStr can convert Null.
                if (isBlank(strNew)) strNew = int16_t(0);
                // Currency keeps four decimals, so 1.23456 becomes 1.2346 here. The next line then
                // makes a double of it, as it does for other number fields.
                if (classOf(field->type()) == FieldClass::Currency) strNew = vb::CCur(strNew);
                strNew = textToNumber(strNew);
                const QString written = sfEditField(header, name, strNew);
                if (!written.isEmpty())
                    return failed(written, -5, QStringLiteral("数値データ等の書き込みに失敗しました"));
                break;
            }
        }
        return QString();
    } catch (...) {
        return trappedLine(procedure);
    }
}

// Checks without touching the recordset. For kinds other than enumOne, and for names not in the
// header, the value is accepted unchecked.
QString CFieldWriter::sfValidate(const vb::Variant& strField, vb::Variant& strNew) {
    const QString procedure = QStringLiteral("IProxy_sfValidate ");
    try {
        if (!m_owner.dfIsRstOk())
            return dfSemCreate(procedure, -1, QStringLiteral("IProxy_dfIsRstOkの呼び出しでエラー"),
                               QString());
        if (m_owner.PType() != enumOne) return QString();
        const std::shared_ptr<ado::Recordset> rst = m_owner.rstHeader();
        if (!rst) throw vb::Error(vb::err::kObjectNotSet);
        const QString fieldName = vb::CStr(strField);
        const ado::Field* field = exactField(*rst, fieldName);
        if (!field) return QString();
        // The Null test comes before the split by type, so it holds for every field class. An
        // empty string is not Null and passes.
        if (strNew.isNull())
            return dfSemCreate(procedure, -2,
                               fieldName + QStringLiteral(" フィールドには、NULL値は入れられません"),
                               QString());
        if (classOf(field->type()) == FieldClass::Text) {
            // A text exactly as long as the field is accepted: with a defined size of 10, ten
            // characters pass and eleven give step -3. The count is in QString's UTF-16 units.
            if (vb::CStr(strNew).size() > field->definedSize())
                return dfSemCreate(procedure, -3, QStringLiteral("文字長でエラー"), QString());
            strNew = dfNullToStr(strNew);
        }
        return QString();
    } catch (...) {
        return trappedLine(procedure);
    }
}
