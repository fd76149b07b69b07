/*
 * Saves and restores a screen's window place and its tagged control values through two shared
 * recordsets, gRstForm位置 and gRstFormControl値. The public procedures run inside vb::trap and
 * create a FormRows guard, which filters the recordset to the form's caption and the current
 * data-source number until the scope ends. On save, valueOf reads a control into one of three
 * columns and findOrAdd picks the row; on restore the rows drive the loop, and controlNamed finds
 * the control a row belongs to. Since the filter sits on the shared recordset, two guards on the
 * same one must not overlap.
 */
#include "client/context/ui/M関数_Form.h"

#include <algorithm>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/ListControl.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// A list selection is kept to whole numbers within this many characters.
constexpr qsizetype kSelectionLength = 254;

// Narrows a settings recordset to one form's rows and clears the filter again on every path.
class FormRows {
public:
    FormRows(const std::shared_ptr<ado::Recordset>& rst, const QString& caption) : rst_(rst) {
        rst_->setFilter(QStringLiteral("FormName = ") + dfSQLValue(caption) +
                        QStringLiteral(" AND DataBaseNo = ") + QString::number(gDataBase.DataBaseNo));
    }
    // A destructor is noexcept, so a vb::Error leaving it would end the program; hence the catch
    // around both steps. It also runs when the body is left by an exception, so the next user does
    // not inherit the filter.
    ~FormRows() {
        try {
            // A row left half-written by a failure is dropped, never saved by the filter change.
            if (rst_->editMode() != ado::adEditNone) rst_->cancelUpdate();
            rst_->setFilter(QString());
        } catch (const vb::Error&) {
            // The recordset was closed under us; there is no filter left to clear.
        }
    }
    // A copy would clear the filter at its own end while the first guard still relies on it.
    FormRows(const FormRows&) = delete;
    FormRows& operator=(const FormRows&) = delete;
    bool any() const { return !dfIsEmptyRst(rst_); }

private:
    // A shared copy, so the recordset object stays alive for the destructor even if the global is
    // reset meanwhile.
    std::shared_ptr<ado::Recordset> rst_;
};

// The closing ";" may also open the next marker. In ";CTLNameCode;DTstr;" the name starts at 8 and
// ends before the ";" at 12, giving "Code"; ";DT" is then found at that same 12 and gives "str". A
// missing marker or closing ";" gives an empty text.
QString itemAfter(const QString& tag, const QString& marker) {
    const qsizetype at = tag.indexOf(marker);
    if (at < 0) return {};
    const qsizetype start = at + marker.size();
    const qsizetype end = tag.indexOf(QChar(';'), start);
    if (end < 0) return {};
    return vb::trimBlanks(tag.mid(start, end - start));
}

// Compares the whole type name, so a control derived from a listed one but reporting another name
// does not match.
bool isA(const forms::Control* control, std::initializer_list<const char16_t*> types) {
    const QString type = control->typeName();
    return std::any_of(types.begin(), types.end(), [&](const char16_t* t) { return type == QStringView(t); });
}

// The whole numbers of the list's selection, joined by commas, within the kept length.
QString selectionOf(forms::Control* list) {
    // For a control that is no ListControl the cast gives null, the loop does not run and the
    // result is empty.
    auto* entries = dynamic_cast<forms::ListControl*>(list);
    QString kept;
    for (int i = 0; entries && i < entries->listCount(); ++i) {
        if (!vb::CBool(list->getMember(QStringLiteral("Selected"), {i}))) continue;
        const QString next =
            (kept.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(entries->itemData(i));
        // Stops before a number that does not fit instead of cutting it, since a cut number could
        // select another entry on restore. With 252 characters kept, ",15" would make 255, so it
        // and the later selections are dropped.
        if (kept.size() + next.size() > kSelectionLength) break;
        kept += next;
    }
    return kept;
}

// Only adds selections: an entry the screen has already selected stays selected. For each stored
// number the first entry with that item data is taken, and a number without an entry is passed
// over.
void selectParts(forms::Control* list, const QString& stored) {
    auto* entries = dynamic_cast<forms::ListControl*>(list);
    if (!entries || stored.isEmpty() || entries->listCount() == 0) return;
    for (const QString& part : stored.split(QChar(','))) {
        const double wanted = vb::Val(part);
        for (int i = 0; i < entries->listCount(); ++i)
            if (entries->itemData(i) == wanted) {
                list->setMember(QStringLiteral("Selected"), true, {i});
                break;
            }
    }
}

// One field per value column of a control's row. The save writes all three, so a reused row whose
// control has changed its type keeps no old value in the other columns.
struct Stored {
    vb::Variant text = QString();
    vb::Variant number = vb::Variant::null();
    vb::Variant date = vb::Variant::null();
};

// The tag's type picks the column and the control's class picks the member to read. A combination
// not handled here keeps the defaults. A ListBox tagged "str" stores its selected item data as a
// joined text, while one tagged "int" stores a single number.
Stored valueOf(forms::Control* control, const QString& type) {
    Stored value;
    if (type == u"str") {
        if (isA(control, {u"ListBox"}))
            value.text = selectionOf(control);
        else if (auto* tree = dynamic_cast<forms::TreeView*>(control))
            value.text = tree->selectedItem() ? tree->selectedItem()->key() : QString();
        else if (control->hasMember(QStringLiteral("Text")))
            value.text = vb::CStr(control->getMember(QStringLiteral("Text")));
    } else if (type == u"int") {
        if (isA(control, {u"ComboBox", u"ListBox"})) {
            int32_t data = 0;
            // An empty result string means success; otherwise the number stays Null and the
            // restore leaves the list alone.
            if (sfGetListItemData(control, data).isEmpty()) value.number = data;
        } else if (isA(control, {u"TextBox", u"SuperTB"})) {
            const QString text = vb::CStr(control->getMember(QStringLiteral("Text")));
            // An empty box is kept as Null, because Val would turn it into 0 and the restore would
            // then show "0".
            if (!text.isEmpty()) value.number = vb::Val(text);
        } else if (isA(control, {u"ControlSPOption", u"ControlSPCheck"})) {
            value.number = control->getMember(QStringLiteral("Value"));
        } else if (isA(control, {u"SSTab"})) {
            value.number = control->getMember(QStringLiteral("Tab"));
        }
    } else if (type == u"date" && control->hasMember(QStringLiteral("MyDate"))) {
        value.date = control->getMember(QStringLiteral("MyDate"));
    }
    return value;
}

bool hasValue(const vb::Variant& v) {
    return !v.isNull() && !v.isEmpty() && !(v.isString() && v.asString().isEmpty());
}

// Whether a date box's period (its Min and Max, where it has them) holds the date: a stored date
// outside it, such as the closing year's that the next year's file takes over with the other
// screen values, leaves the box on the date the screen set.
bool withinRange(forms::Control* control, const QDate& date) {
    // A missing member or an empty text gives an invalid date, which means no limit on that side.
    // With Min 2024/04/01 and Max 2025/03/31 both end days are accepted and 2024/03/31 is refused.
    const auto bound = [&](const QString& name) {
        const QString text = control->hasMember(name) ? vb::CStr(control->getMember(name)) : QString();
        return text.isEmpty() ? QDate() : vb::toQDate(vb::CDate(text));
    };
    const QDate min = bound(QStringLiteral("Min")), max = bound(QStringLiteral("Max"));
    return (!min.isValid() || date >= min) && (!max.isValid() || date <= max);
}

// The counterpart of valueOf: both must send the same type and control class to the same column,
// so a new kind of control has to be added in both.
void restoreValue(forms::Control* control, const QString& type, const ado::Recordset& row) {
    if (type == u"str") {
        const QString text = dfNullToStr(row.value(QStringLiteral("文字")));
        if (isA(control, {u"ListBox"})) {
            selectParts(control, text);
        } else if (auto* tree = dynamic_cast<forms::TreeView*>(control)) {
            // A node that is no longer in the tree leaves the tree as the screen built it.
            if (forms::TreeNode* node = text.isEmpty() ? nullptr : tree->nodes().find(text))
                tree->setSelectedItem(node);
        } else if (control->hasMember(QStringLiteral("Text"))) {
            // An empty text is written back too, so a box saved blank comes back blank, unlike a
            // number box, whose Null leaves what the screen set.
            control->setMember(QStringLiteral("Text"), text);
        }
        return;
    }
    if (type == u"int") {
        const vb::Variant number = row.value(QStringLiteral("数値"));
        if (!hasValue(number)) return;
        if (isA(control, {u"ComboBox", u"ListBox"})) {
            // An entry that is no longer in the list leaves the list as the screen filled it.
            const QString chosen = sfSelectListFromData(control, number);
            // Any other answer is a real failure; thrown here, it is noted by sfSetForm値, which
            // goes on with the next row.
            if (!chosen.isEmpty() && chosen != u"NoData" && chosen != u"No List") throw vb::Error(-1, chosen);
        } else if (isA(control, {u"TextBox", u"SuperTB"})) {
            control->setMember(QStringLiteral("Text"), vb::CStr(number));
        } else if (isA(control, {u"ControlSPOption", u"ControlSPCheck"})) {
            control->setMember(QStringLiteral("Value"), vb::CInt(number));
        } else if (isA(control, {u"SSTab"})) {
            control->setMember(QStringLiteral("Tab"), vb::CInt(number));
        }
        return;
    }
    if (type == u"date") {
        const vb::Variant date = row.value(QStringLiteral("日付"));
        if (hasValue(date) && withinRange(control, vb::toQDate(vb::CDate(date))))
            control->setMember(QStringLiteral("MyDate"), vb::CStr(date));
    }
}

// The first control with the name wins. The tag is overwritten for each control looked at, so it
// belongs to the result only when the pointer is not null.
forms::Control* controlNamed(forms::Form* form, const QString& name, PersistenceTag& tag) {
    for (forms::Control* control : form->controls()) {
        tag = persistenceTagOf(control->tag());
        if (!tag.name.isEmpty() && tag.name == name) return control;
    }
    return nullptr;
}

// The area a window must stay in: the MDI workspace for a child window, else the screen.
void writePlace(ado::Recordset& rst, const QString& name, const vb::Variant& top, const vb::Variant& left,
                const vb::Variant& height, const vb::Variant& width, const vb::Variant& color) {
    // The caller has already moved to the form's row or called addNew; the update at the end
    // commits either case.
    rst.setValue(QStringLiteral("DataBaseNo"), gDataBase.DataBaseNo);
    rst.setValue(QStringLiteral("FormName"), name);
    rst.setValue(QStringLiteral("FTop"), vb::CSng(top));
    rst.setValue(QStringLiteral("FLeft"), vb::CSng(left));
    rst.setValue(QStringLiteral("FHeight"), vb::CSng(height));
    rst.setValue(QStringLiteral("FWidth"), vb::CSng(width));
    // Without a colour the column is not touched, so an existing row keeps its earlier one.
    if (!color.isMissing()) rst.setValue(QStringLiteral("FColor"), vb::CLng(color));
    rst.update();
}

// Moves to the row of the control in the filtered rows, or starts a new one.
void findOrAdd(ado::Recordset& rst, bool any, const QString& name) {
    // The flag keeps moveFirst off an empty set, where ADO raises an error. On a match the cursor
    // stays on that row, and the caller's setValue calls then edit it.
    if (any)
        for (rst.moveFirst(); !rst.eof(); rst.moveNext())
            if (dfNullToStr(rst.value(QStringLiteral("ControlName"))) == name) return;
    rst.addNew();
}

}  // namespace

PersistenceTag persistenceTagOf(const QString& tag) {
    PersistenceTag items{itemAfter(tag, QStringLiteral(";CTLName")), itemAfter(tag, QStringLiteral(";DT"))};
    return items;
}

QString sfSetForm位置(forms::Form* form) {
    return vb::trap(QStringLiteral("sfSetForm位置 "), [&]() -> QString {
        const std::shared_ptr<ado::Recordset>& rst = gRstForm位置;
        if (dfIsEmptyRst(rst)) return {};
        FormRows rows(rst, form->caption());
        if (!rows.any()) return {};
        // The forms runtime takes the kept place only where it is sane on the screen of today.
        form->restorePlacement(
            vb::CLng(rst->value(QStringLiteral("FTop"))), vb::CLng(rst->value(QStringLiteral("FLeft"))),
            vb::CLng(rst->value(QStringLiteral("FHeight"))), vb::CLng(rst->value(QStringLiteral("FWidth"))));
        const vb::Variant color = rst->value(QStringLiteral("FColor"));
        // A Null colour leaves the background as the screen set it.
        if (!color.isNull()) form->setBackColor(static_cast<uint32_t>(vb::CLng(color)));
        return {};
    });
}

QString sfSaveForm位置(const QString& formName, const vb::Variant& top, const vb::Variant& left,
                       const vb::Variant& height, const vb::Variant& width, const vb::Variant& color) {
    if (formName.isEmpty()) return {};
    return vb::trap(QStringLiteral("sfSaveForm位置 "), [&]() -> QString {
        const std::shared_ptr<ado::Recordset>& rst = gRstForm位置;
        if (!rst) throw vb::Error(vb::err::kObjectNotSet);
        FormRows rows(rst, formName);
        // Reusing the filtered row keeps a repeated save from adding a second one for the same
        // form and data source.
        if (rows.any())
            rst->moveFirst();
        else
            rst->addNew();
        writePlace(*rst, formName, top, left, height, width, color);
        return {};
    });
}

QString sfSetForm値(forms::Form* form) {
    const QString label = QStringLiteral("sfSetForm値 ");
    return vb::trap(label, [&]() -> QString {
        const std::shared_ptr<ado::Recordset>& rst = gRstFormControl値;
        if (dfIsEmptyRst(rst)) return {};
        FormRows rows(rst, form->caption());
        if (!rows.any()) return {};
        QString failures;
        for (rst->moveFirst(); !rst->eof(); rst->moveNext()) {
            PersistenceTag tag;
            forms::Control* control =
                controlNamed(form, dfNullToStr(rst->value(QStringLiteral("ControlName"))), tag);
            // A row whose control has left the screen, or whose control's tag now lacks a type, is
            // skipped and stays in the table.
            if (!control || !tag.valid()) continue;
            // Caught per row, so one failing control does not stop the rest; the messages are
            // joined into the result.
            try {
                restoreValue(control, tag.type, *rst);
            } catch (const vb::Error& e) {
                failures += dfSemCreate(label, e.number(), e.description() + control->tag(), QString());
            }
        }
        return failures;
    });
}

QString sfSaveForm値(forms::Form* form) {
    return vb::trap(QStringLiteral("sfSaveForm値 "), [&]() -> QString {
        const std::shared_ptr<ado::Recordset>& rst = gRstFormControl値;
        if (!rst) throw vb::Error(vb::err::kObjectNotSet);
        const QString caption = form->caption();
        if (caption.isEmpty()) return {};
        FormRows rows(rst, caption);
        for (forms::Control* control : form->controls()) {
            const PersistenceTag tag = persistenceTagOf(control->tag());
            if (!tag.valid()) continue;
            // Read before the row is looked up, so a control that cannot be read leaves no
            // half-filled new row behind.
            const Stored value = valueOf(control, tag.type);
            // any() is asked again for each control, because the first pass may have added the
            // form's first row.
            findOrAdd(*rst, rows.any(), tag.name);
            rst->setValue(QStringLiteral("DataBaseNo"), gDataBase.DataBaseNo);
            rst->setValue(QStringLiteral("FormName"), caption);
            rst->setValue(QStringLiteral("ControlName"), tag.name);
            rst->setValue(QStringLiteral("文字"), value.text);
            rst->setValue(QStringLiteral("数値"), value.number);
            rst->setValue(QStringLiteral("日付"), value.date);
            // Commits control by control: if a later one fails, the loop ends but the rows written
            // so far stay stored.
            rst->update();
        }
        return {};
    });
}
