/*
 * Works on controls through members addressed by name, so the same code serves list boxes and
 * combo boxes. Procedures answering text run their body in trapped, which turns a run-time error
 * into a result line, while those answering bool give false for an error. The two selections by
 * value share one search and differ only in the test they pass to it.
 */
#include "common/ui/M安全なプロシージャ_Forms.h"

#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Like.h"
#include "runtime/vb/Strings.h"

namespace {

const QString kNotAList = QStringLiteral("このコントロールは処理できません");

// A null control is no list either, so callers need no null test of their own before using the
// pointer.
bool isList(const forms::Control* control) {
    if (!control) return false;
    const QString type = control->typeName();
    return type == QLatin1String("ListBox") || type == QLatin1String("ComboBox");
}

// The number -1 marks a refusal by the procedure's own check, as distinct from the number of a
// run-time error.
QString ownCheck(const QString& name, const QString& message) {
    return dfSemCreate(name, -1, message, QString());
}

// Runs a procedure body; a run-time error becomes the procedure's error line.
template <class Body>
QString trapped(const QString& name, Body&& body) {
    try {
        return body();
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(name, e.number(), e.description(), QString());
    }
}

int32_t listCount(forms::Control& list) { return vb::CLng(list.getMember("ListCount")); }

QString selectEntry(forms::Control& list, int32_t index) {
    list.setMember("ListIndex", index);
    // ListIndex is read back instead of reusing index, so the scrolling follows what the control
    // actually accepted.
    list.setMember("TopIndex", list.getMember("ListIndex"));
    return {};
}

// Selects the first entry that `matches`, or clears the selection: the shared body of the two
// selections by value.
template <class Match>
QString selectMatching(forms::Control* list, const QString& name, Match&& matches) {
    if (!isList(list)) return ownCheck(name, kNotAList);
    return trapped(name, [&] {
        const int32_t count = listCount(*list);
        if (count == 0) {
            list->setMember("ListIndex", -1);
            return QStringLiteral("NoData");
        }
        // The search ends at the first match; a later entry with the same text or ItemData is not
        // reached.
        for (int32_t i = 0; i < count; ++i)
            if (matches(*list, i)) return selectEntry(*list, i);
        // Clearing keeps the earlier selection from passing for the value that was not found.
        list->setMember("ListIndex", -1);
        return QStringLiteral("No List");
    });
}

bool textEquals(forms::Control& list, int32_t i, const vb::Variant& value) {
    return value == list.getMember("List", {i}).asString();
}

}  // namespace

bool dfIsFormLoaded(const vb::Variant& caption, const vb::Variant& matchEnd) {
    return vb::trapValue(false, [&] {
        const QString wanted = vb::UCase(dfNullToTrimStr(caption));
        // An empty text would turn the ending pattern into a bare "*", which fits every caption.
        if (wanted.isEmpty()) return false;
        if (!matchEnd.isMissing() && !(matchEnd == vb::Variant(true))) return false;
        for (const forms::Form* form : forms::loadedForms()) {
            const QString shown = vb::UCase(form->caption());
            // Both sides are in upper case by now. For the ending test "ORDERS" becomes "*ORDERS"
            // and fits "NEW ORDERS"; characters such as ? and # in the caption act as Like
            // wildcards there, but are taken literally in the equality test.
            if (matchEnd.isMissing() ? shown == wanted : vb::Like(shown, QStringLiteral("*") + wanted))
                return true;
        }
        return false;
    });
}

QString sfFocus(forms::Control* control) {
    if (!control) return ownCheck(QStringLiteral("sfFocus"), QStringLiteral("コントロールが不正です"));
    return trapped(QStringLiteral("sfFocus"), [&] {
        control->callMember("SetFocus");
        // Handlers triggered by the focus change may run here, so the form can already have
        // changed when the caller continues.
        forms::doEvents();
        return QString();
    });
}

QString sfSelectListItem(forms::Control* list, int16_t& index) {
    if (!isList(list)) return ownCheck(QStringLiteral("sfSelectComboBoxItem"), kNotAList);
    return trapped(QStringLiteral("sfSelectListItem"), [&] {
        const int32_t count = listCount(*list);
        if (count == 0) return QStringLiteral("No Data");
        // With 3 entries, 7 becomes 2 and -5 becomes -1, which clears the selection. The cast
        // cannot overflow, since it is reached only when count - 1 is below a 16-bit index. An
        // empty list has returned before this and leaves index unchanged.
        if (index < 0) index = -1;
        if (index > count - 1) index = static_cast<int16_t>(count - 1);
        return selectEntry(*list, index);
    });
}

namespace {

// The value as the whole number an entry's ItemData is compared with; none when it is no whole number.
std::optional<double> wholeNumberOf(const vb::Variant& value) {
    // Null is none (CLng refuses it): a screen showing an empty field asks so on every record, and
    // raising and catching the refusal each time costs more than the selection.
    if (value.isNull()) return std::nullopt;
    try {
        // Called only for its refusal of values that do not convert; its result is dropped. CLng
        // rounds, so 12.5 passes, yet Val returns 12.5, which equals no ItemData, and the entries
        // are then not compared by text.
        vb::CLng(value);
        return vb::Val(vb::CStr(value));
    } catch (...) {
        // Not a whole number: the entries are compared by text.
        return std::nullopt;
    }
}

}  // namespace

QString sfSelectListFromData(forms::Control* list, const vb::Variant& value) {
    // Worked out once before the search, because the kind of comparison is the same for every
    // entry: 7 is looked up in ItemData, "ABC" in the entry texts.
    const std::optional<double> number = wholeNumberOf(value);
    return selectMatching(list, QStringLiteral("sfSelectListFromData"), [&](forms::Control& l, int32_t i) {
        if (!number) return textEquals(l, i, value);
        // A double holds every 32-bit integer exactly, so this equality involves no rounding.
        return static_cast<double>(vb::CLng(l.getMember("ItemData", {i}))) == *number;
    });
}

// Numbers get no special treatment here: 7 matches an entry showing "7", whatever its ItemData is.
QString sfSelectListFromStrData(forms::Control* list, const vb::Variant& value) {
    return selectMatching(list, QStringLiteral("sfSelectListFromStrData"),
                          [&](forms::Control& l, int32_t i) { return textEquals(l, i, value); });
}

QString sfGetListItemData(forms::Control* list, int32_t& itemData) {
    const QString name = QStringLiteral("sfGetListItemData");
    if (!isList(list)) return ownCheck(name, kNotAList);
    return trapped(name, [&] {
        if (listCount(*list) == 0) return ownCheck(name, QStringLiteral("リストにデータがありません"));
        // Assigned only when both reads and the conversion succeed; after an error the caller's
        // itemData keeps its value.
        itemData = vb::CLng(list->getMember("ItemData", {list->getMember("ListIndex")}));
        return QString();
    });
}

void sfComboFindString(forms::ComboBox* combo, const QString& typed) {
    try {
        // The caret is read first because setting Text or ListIndex can move it. With "To" typed
        // and "Tokyo" found, it goes back to 2 and "kyo" is selected, so the next key typed
        // replaces the suggested part.
        const vb::Variant start = combo->getMember("SelStart");
        const int found = combo->findPrefix(typed);
        if (found < 0) {
            combo->setMember("Text", typed);
        } else {
            combo->setMember("ListIndex", found);
        }
        combo->setMember("SelStart", start);
        combo->setMember("SelLength", static_cast<int32_t>(combo->text().size()));
    } catch (...) {
        // Type-ahead is a convenience: a failure leaves the box as it stands.
    }
}

vb::Variant dfMsgBox(const QString& prompt, const vb::Variant& buttons, const QString& title) {
    try {
        // A busy pointer set by a running operation would otherwise stay visible while the
        // operator has to answer.
        forms::setMousePointer(forms::pointer::Default);
        // A buttons value that CLng refuses raises before the box is shown, so the caller gets
        // Empty without the operator having been asked.
        const int style = buttons.isMissing() ? forms::mb::Information : vb::CLng(buttons);
        return vb::Variant(static_cast<int32_t>(forms::msgBox(prompt, style, title)));
    } catch (...) {
        return vb::Variant();
    }
}

bool dfAddListItemUnique(forms::Control* combo, const vb::Variant& text, const vb::Variant& itemData) {
    return vb::trapValue(false, [&] {
        if (!combo) return false;
        const QString entry = vb::CStr(text);
        const int32_t count = listCount(*combo);
        for (int32_t i = 0; i < count; ++i)
            if (combo->getMember("List", {i}).asString() == entry) return false;
        forms::Control::Args args{entry};
        combo->callMember("AddItem", args);
        // NewIndex tells where AddItem put the entry; in a sorted list that need not be the end,
        // so count would not do as the index.
        combo->setMember("ItemData", vb::CLng(itemData), {combo->getMember("NewIndex")});
        return true;
    });
}

bool dfIsListSelected(forms::Control* list) {
    return vb::trapValue(false, [&] {
        if (!isList(list)) return false;
        // The entries are asked one by one because in a multi-select list box ListIndex names the
        // entry with the focus, whether it is selected or not.
        const int32_t count = listCount(*list);
        for (int32_t i = 0; i < count; ++i)
            if (vb::CBool(list->getMember("Selected", {i}))) return true;
        return false;
    });
}
