/*
 * Shows a header record and a set of detail rows on the controls of a form, steered by each
 * control's Tag. sfDatasetShow walks the controls, parses each Tag against the dataset name and
 * sends the control either to the header path, which shows one field of the current record, or to
 * the detail path, which puts the rows into a list or grid. The form has to be set first, and it
 * and the recordsets are kept between calls. A Marks value gathers over one pass whether there was
 * data and whether it was shown, and so decides the closing error. sfSet白紙 blanks the bound
 * controls instead.
 */
#include "Proxy/display/CDisplay.h"

#include "Proxy/display/ControlKind.h"
#include "Proxy/display/MErros.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Control.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

QString ownError(const QString& procedure, int32_t step, const QString& message) {
    return dfSemCreate(procedure, step, message, QString());
}

// Meant for a catch handler, as it describes the error being handled; the error number takes the
// place of the step number.
QString trappedLine(const QString& procedure) {
    const vb::Error e = vb::currentError();
    return dfSemCreate(procedure, e.number(), e.description(), QString());
}

std::shared_ptr<ado::Recordset> recordsetOf(const vb::Variant& held) {
    return held.objectAs<ado::Recordset>();
}

// A Variant holding a recordset, or Null; anything else that is not an object is refused.
vb::Variant recordsetReference(const vb::Variant& rst) {
    // Empty is folded into Null, so that the isNull tests in showControl and showDetail recognise
    // both as "no recordset".
    if (rst.isEmpty() || rst.isNull()) return vb::Variant::null();
    if (!rst.isObject()) throw vb::Error(vb::err::kObjectRequired);
    return rst;
}

// A value "equals 1" as the check box and the deleted mark read it; Null and texts that are no
// number do not.
bool isOne(const vb::Variant& value) {
    // CDbl converts before the comparison, so the text "1" counts like the number 1. A failed
    // conversion ends in the fallback value false.
    return vb::trapValue(false,
                         [&] { return !value.isNull() && !value.isEmpty() && vb::CDbl(value) == 1.0; });
}

// These two answers of sfSelectListFromData count as success, so a list that gives one of them
// does not end the showing with an error.
bool isListAccepted(const QString& result) {
    return result.isEmpty() || result == QLatin1String("NoData") || result == QLatin1String("No List");
}

}  // namespace

// The deleter does nothing, so the Variant never destroys the form. The form must therefore
// outlive every use of the returned reference.
vb::Variant formReference(forms::Form* form) {
    if (!form) return vb::Variant::null();
    return vb::Variant(std::shared_ptr<forms::Form>(form, [](forms::Form*) {}));
}

// Empty, Null and Nothing clear the target here, whereas sfSetForm answers Null with an error and
// leaves the earlier target in place.
void CDisplay::setFrmTarget(const vb::Variant& form) {
    if (form.isEmpty() || form.isNull() || form.isNothing()) {
        frmTarget_ = nullptr;
        return;
    }
    const auto target = form.objectAs<forms::Form>();
    if (!target) throw vb::Error(vb::err::kTypeMismatch);
    // The member is a QPointer, so it does not prolong the form's life and reads as null once the
    // form is destroyed.
    frmTarget_ = target.get();
}

QString CDisplay::sfSetForm(const vb::Variant& Target) {
    const QString procedure = QStringLiteral("IDisplay_sfSetForm ");
    if (Target.isNull()) return ownError(procedure, -1, QStringLiteral("Null値です"));
    const auto form = Target.objectAs<forms::Form>();
    if (!form) return ownError(procedure, -2, QStringLiteral("Formではありません"));
    frmTarget_ = form.get();
    return QString();
}

QString CDisplay::sfSetrstHeader(const vb::Variant& rst) {
    return vb::trap(QStringLiteral("IDisplay_sfSetrstHeader"), [&] {
        // A refused value throws before the assignment, so the earlier recordset stays set.
        rstHeader_ = recordsetReference(rst);
        return QString();
    });
}

QString CDisplay::sfSetrstSub(const vb::Variant& rst) {
    return vb::trap(QStringLiteral("IDisplay_sfSetrstSub"), [&] {
        rstSub_ = recordsetReference(rst);
        return QString();
    });
}

QString CDisplay::sfGetTagStr(TagStr& Tag) {
    return tessivo_detail::parseTag(Tag, QStringLiteral("IDisplay_sfGetTagStr "));
}

QString CDisplay::sfDatasetShow(const QString& strDataset) {
    const QString procedure = QStringLiteral("IDisplay_sfDatasetShow ");
    if (!frmTarget_) return ownError(procedure, -1, QStringLiteral("表示フォームの設定がありません"));
    if (strDataset.isEmpty()) return ownError(procedure, -2, QStringLiteral("strDatasetが空です"));
    TagStr tag;
    tag.strDataset = strDataset;
    Marks marks;
    QString result;
    for (forms::Control* control : frmTarget_->controls()) {
        tag.strTag = control->tag();
        const QString parsed = tessivo_detail::parseTag(tag, QStringLiteral("sfGetTagStr "));
        // Neither answer is treated as an error; the control is passed over and the walk goes on.
        if (parsed == QStringLiteral("空") || parsed == QStringLiteral("異")) continue;
        if (!parsed.isEmpty()) {
            // A Tag that fails to parse does not stop the pass. The other controls are still
            // shown, and the last such failure is returned at the end unless step -4 or -5 takes
            // its place.
            result =
                chainError(parsed, procedure, -3, QStringLiteral("IDisplay_sfGetTagStrの呼び出しでエラー"));
            continue;
        }
        // An exception from a control ends the pass at once, with the control's name and Tag in
        // the error text. Controls filled before it keep their new values.
        try {
            tag.strCntName = control->name();
            const QString shown = showControl(*control, tag, marks);
            if (!shown.isEmpty()) return shown;
        } catch (...) {
            return trappedLine(QStringLiteral("IDisplay_sfDatasetShow CntName:") + tag.strCntName +
                               QStringLiteral("  Tag:") + tag.strTag);
        }
    }
    const QString nothingShown = strDataset + QStringLiteral("のデータは1つも表示されませんでした");
    // The bound marks are set only when a recordset had rows, so an empty one is no error. If a
    // header record exists but the Tags name none of its fields, headerBound is true and
    // headerShown false, which gives -4. The header is judged before the list.
    if (marks.headerBound && !marks.headerShown) return ownError(procedure, -4, nothingShown);
    if (marks.listBound && !marks.listShown) return ownError(procedure, -5, nothingShown);
    return result;
}

QString CDisplay::showControl(forms::Control& control, const TagStr& tag, Marks& marks) {
    // A control bound to the dataset both with ONE and with ALL is a header control only.
    if (tag.strDataField.isEmpty() || rstHeader_.isNull()) {
        // Without a header recordset, a control that names a data field can still be filled as a
        // list or grid if its Tag sets intALL. Failures on this path travel as exceptions to the
        // catch in sfDatasetShow.
        showDetail(control, tag, marks);
        return QString();
    }
    return showHeader(control, tag, marks);
}

void CDisplay::showDetail(forms::Control& control, const TagStr& tag, Marks& marks) {
    if (rstSub_.isNull() || !tag.intALL) return;
    const ControlKind kind = controlKindOf(control);
    const auto rst = recordsetOf(rstSub_);
    if (dfIsEmptyRst(vb::Variant(rst))) {
        // With no rows a list is emptied, and that counts as shown. A grid is not touched on this
        // path.
        if (kind == ControlKind::List) {
            control.callMember(QStringLiteral("Clear"));
            marks.listShown = true;
        }
        return;
    }
    // Set before the kind is looked at: if the only control asking for all rows is a text box,
    // nothing gets listed and the pass ends with -5.
    marks.listBound = true;
    // Several controls may share this recordset, and filling one runs the cursor to the end, so
    // each starts again at the first row. The empty case has already returned, as there would be
    // no row to move to.
    rst->moveFirst();
    if (kind == ControlKind::List) fillList(control, *rst, tag, marks);
    if (kind == ControlKind::Grid) fillGrid(control, *rst, marks);
}

void CDisplay::fillList(forms::Control& list, ado::Recordset& rst, const TagStr& tag, Marks& marks) {
    list.callMember(QStringLiteral("Clear"));
    while (!rst.eof()) {
        forms::Control::Args entry{vb::Variant(dfNullToStr(rst.value(tag.strHyoujiField)))};
        list.callMember(QStringLiteral("AddItem"), entry);
        // NewIndex gives the place of the entry just added, which in a sorted list need not be the
        // last. It has to be read before another AddItem changes it. CFieldWriter later reads this
        // ItemData back for fields that are not text.
        if (!tag.strIDField.isEmpty())
            list.setMember(QStringLiteral("ItemData"), rst.value(tag.strIDField),
                           {list.getMember(QStringLiteral("NewIndex"))});
        marks.listShown = true;
        rst.moveNext();
    }
}

void CDisplay::fillGrid(forms::Control& grid, ado::Recordset& rst, Marks& marks) {
    grid.setMember(QStringLiteral("Redraw"), false);
    try {
        // Row 0 holds the headings, so the grid needs one row more than there are records: 3
        // records give 4 rows, with the data in rows 1 to 3.
        grid.setMember(QStringLiteral("Rows"), rst.recordCount() + 1);
        const int32_t cols = vb::CLng(grid.getMember(QStringLiteral("Cols")));
        int32_t row = 0;
        while (!rst.eof()) {
            ++row;
            for (const auto& field : rst.fields()) {
                for (int32_t c = 0; c < cols; ++c) {
                    // Text refers to the grid's current cell, so the position goes back to the
                    // heading row before each comparison, the last write having left it on a data
                    // row.
                    grid.setMember(QStringLiteral("Row"), 0);
                    grid.setMember(QStringLiteral("Col"), c);
                    // A column belongs to the field whose name equals its heading exactly,
                    // including case. The first match from the left takes the value, and a field
                    // without a matching heading is left out.
                    if (vb::CStr(grid.getMember(QStringLiteral("Text"))) != field->name()) continue;
                    grid.setMember(QStringLiteral("Row"), row);
                    grid.setMember(QStringLiteral("Text"), dfNullToStr(field->value()));
                    marks.listShown = true;
                    break;
                }
            }
            rst.moveNext();
        }
        grid.setMember(QStringLiteral("Row"), 0);
    } catch (...) {
        // Painting must not stay off after a failed fill.
        grid.setMember(QStringLiteral("Redraw"), true);
        // Passed on so that sfDatasetShow can report it with the control's name and Tag.
        throw;
    }
    grid.setMember(QStringLiteral("Redraw"), true);
}

QString CDisplay::showHeader(forms::Control& control, const TagStr& tag, Marks& marks) {
    const auto rst = recordsetOf(rstHeader_);
    if (dfIsEmptyRst(vb::Variant(rst))) {
        const ControlKind kind = controlKindOf(control);
        // With no header record, text boxes and labels are blanked and count as shown, while the
        // other kinds keep what they display. headerBound stays unset, so this never leads to -4.
        if (kind == ControlKind::TextBox) control.setMember(QStringLiteral("Text"), QString());
        if (kind == ControlKind::Label) control.setMember(QStringLiteral("Caption"), QString());
        if (kind == ControlKind::TextBox || kind == ControlKind::Label) marks.headerShown = true;
        return QString();
    }
    marks.headerBound = true;
    // Reads the current record without moving the cursor. If no field has the name from the Tag,
    // the control stays as it is and headerShown is not set.
    for (const auto& field : rst->fields()) {
        if (field->name() != tag.strDataField) continue;
        const QString written = writeHeaderValue(control, tag, field->value(), marks);
        if (!written.isEmpty()) return written;
    }
    return QString();
}

QString CDisplay::writeHeaderValue(forms::Control& control, const TagStr& tag, const vb::Variant& value,
                                   Marks& marks) {
    // Null becomes an empty text before any formatting, and a format is applied only if the Tag
    // carries one.
    const auto shownText = [&] {
        if (value.isNull()) return QString();
        return tag.strFormat.isEmpty() ? vb::CStr(value) : vb::Format(value, tag.strFormat);
    };
    switch (controlKindOf(control)) {
        case ControlKind::TextBox:
            control.setMember(QStringLiteral("Text"), shownText());
            break;
        case ControlKind::Label:
            control.setMember(QStringLiteral("Caption"), shownText());
            break;
        case ControlKind::List: {
            // A list is not refilled here: the entry that fits the value is selected among those
            // it already has.
            const QString selected = sfSelectListFromData(&control, value);
            if (!isListAccepted(selected))
                return chainError(selected, QStringLiteral("IDisplay_sfDatasetShow "), -3,
                                  QStringLiteral("sfSelectListItemの呼び出しでエラー"));
            break;
        }
        case ControlKind::SuperTB:
            control.setMember(QStringLiteral("Text"), dfNullToStr(value));
            break;
        case ControlKind::OptionGroup:
            control.setMember(QStringLiteral("Value"), dfNullToZero(value));
            break;
        case ControlKind::DateInput:
            control.setMember(QStringLiteral("MyDate"), dfNullToZero(value));
            break;
        case ControlKind::CheckBox:
            // These controls take 1 for set and 2 for not set. A field value of 1 gives 1, while
            // 0, 5 and Null all give 2, the same value blankControl writes.
            control.setMember(QStringLiteral("Value"), int16_t(isOne(value) ? 1 : 2));
            break;
        case ControlKind::DeletedMark:
            control.setMember(QStringLiteral("Value"), int16_t(isOne(value) ? 1 : 2));
            // The decision rests on the value read back from the control, not on the field, and
            // this branch only switches the mark on.
            if (isOne(control.getMember(QStringLiteral("Value"))))
                control.setMember(QStringLiteral("Visible"), true);
            break;
        case ControlKind::Grid:
        case ControlKind::Other:
            // Returns before the mark below is set, so a grid or an unknown control does not count
            // as a shown header.
            return QString();
    }
    marks.headerShown = true;
    return QString();
}

QString CDisplay::sfSet白紙() {
    return vb::trap(QStringLiteral("IDisplay_sfSet白紙"), [&] {
        if (!frmTarget_) throw vb::Error(vb::err::kObjectNotSet);
        for (forms::Control* control : frmTarget_->controls()) {
            const QString tag = control->tag();
            // Looks at the raw Tag text without parsing it, so the bound controls of every dataset
            // on the form are blanked, not those of one.
            if (tag.contains(QStringLiteral(";ONE")) || tag.contains(QStringLiteral(";ALL")))
                blankControl(*control);
        }
        return QString();
    });
}

void CDisplay::blankControl(forms::Control& control) {
    switch (controlKindOf(control)) {
        case ControlKind::TextBox:
        case ControlKind::SuperTB:
            control.setMember(QStringLiteral("Text"), QString());
            break;
        case ControlKind::Label:
            control.setMember(QStringLiteral("Caption"), QString());
            break;
        case ControlKind::List: {
            // -1 is the list index for "nothing selected"; readControl in CFieldWriter turns it
            // into Null on the way back.
            int16_t none = -1;
            sfSelectListItem(&control, none);
            break;
        }
        case ControlKind::OptionGroup:
            control.setMember(QStringLiteral("Value"), int16_t(0));
            break;
        case ControlKind::CheckBox:
        case ControlKind::DeletedMark:
            control.setMember(QStringLiteral("Value"), int16_t(2));
            break;
        case ControlKind::DateInput:
            control.callMember(QStringLiteral("Set白紙"));
            break;
        case ControlKind::Grid:
        case ControlKind::Other:
            break;
    }
}
