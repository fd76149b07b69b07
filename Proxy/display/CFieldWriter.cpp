/*
 * Carries the values of a form's controls back into a record, the reverse of showing a header. For
 * each control whose Tag mentions the table, the Tag is parsed, the field it names is looked up in
 * the recordset, the control is read according to its kind and the value goes to sfSetValue of the
 * header writer. The first error ends the run, and values written before it are not taken back.
 */
#include "Proxy/display/CFieldWriter.h"

#include "Proxy/CHeaderWriter.h"
#include "Proxy/display/ControlKind.h"
#include "Proxy/display/MErros.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// The step number under which a failed write of a control of this kind is reported; 0 for the
// kinds that are not written back.
int32_t stepOf(ControlKind kind) {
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
    // The caller skips a control on 0, so a new kind that should be written back needs a step
    // number here as well as a fitting branch in readControl.
    return 0;
}

vb::Variant readControl(forms::Control& control, ControlKind kind, bool textField) {
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::SuperTB:
            return control.getMember(QStringLiteral("Text"));
        case ControlKind::Label:
            return control.getMember(QStringLiteral("Caption"));
        case ControlKind::List: {
            const vb::Variant index = control.getMember(QStringLiteral("ListIndex"));
            // Without a selection there is no entry to read, so this must come before ItemData is
            // asked for with the index.
            if (vb::CLng(index) == -1) return vb::Variant::null();
            // A text field receives the visible text, any other field the number stored with the
            // entry. If "North" carries ItemData 7, a text field gets "North" and a numeric field
            // gets 7.
            if (textField) return control.getMember(QStringLiteral("Text"));
            return control.getMember(QStringLiteral("ItemData"), {index});
        }
        case ControlKind::DateInput:
            return control.getMember(QStringLiteral("MyDate"));
        default:
            // Reached by option groups, check boxes and deleted marks; grids and unknown controls
            // have been skipped by then because their step is 0.
            return control.getMember(QStringLiteral("Value"));
    }
}

}  // namespace

QString CFieldWriter::sfSetDataToFieldFromControl(const vb::Variant& frmTarget, const QString& strTableName,
                                                  const vb::Variant& rst) {
    const QString procedure = QStringLiteral("IProxy_sfSetDataToFieldFromControl ");
    return vb::trap(procedure, [&] {
        const auto form = frmTarget.objectAs<forms::Form>();
        // An object that is not a form and a value that is no object at all raise different error
        // numbers.
        if (!form) throw vb::Error(frmTarget.isObject() ? vb::err::kNotSupported : vb::err::kObjectRequired);
        const auto header = rst.objectAs<ado::Recordset>();
        if (!header) throw vb::Error(vb::err::kObjectRequired);
        TagStr tag;
        tag.strDataset = strTableName;
        // The semicolon keeps a name from matching the start of a longer one: "Head;" is not found
        // in a Tag with "Header;".
        const QString boundMark = strTableName + u';';  // in the Tag of each control bound to the table
        for (forms::Control* control : form->controls()) {
            tag.strTag = control->tag();
            if (!tag.strTag.contains(boundMark)) continue;
            const QString parsed = sfGetTagStr(tag);
            // Any non-empty parse result ends the run here, whereas sfDatasetShow passes over some
            // of them. The filter above keeps controls of no concern from getting this far.
            if (!parsed.isEmpty())
                return chainError(parsed, procedure, -2,
                                  QStringLiteral("Display.sfGetTagStrの呼び出しでエラー"));
            const ado::Field* field = CHeaderWriter::exactField(*header, tag.strDataField);
            // A Tag that names no field of this recordset is no error; the control is simply not
            // written back.
            if (!field) continue;
            const ControlKind kind = controlKindOf(*control);
            const int32_t step = stepOf(kind);
            if (step == 0) continue;
            vb::Variant value = readControl(*control, kind, header_.isTextField(field->type()));
            const QString written = header_.sfSetValue(field->name(), value);
            if (!written.isEmpty())
                return chainError(written, procedure, step,
                                  QStringLiteral("IProxy_sfSetValueの呼び出しでエラー"));
        }
        return QString();
    });
}
