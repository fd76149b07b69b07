#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

namespace forms {
class ComboBox;
class Control;
}  // namespace forms

// Procedures of the toolkit around the forms and their controls: whether a screen is open, moving
// the focus, choosing list entries, and the message box. "List" means a list box or combo box; the
// procedures refuse other controls. Outcome texts callers test for: "No Data" (sfSelectListItem:
// empty list), "NoData" and "No List" (sfSelectListFromData, sfSelectListFromStrData: empty list,
// no entry matches; the selection is then cleared).

// True when an open form's caption equals the caption (without regard to case); with matchEnd True,
// when it ends with it. matchEnd given but not True matches nothing. Empty or Null: False.
bool dfIsFormLoaded(const vb::Variant& caption, const vb::Variant& matchEnd = vb::Variant::missing());

// Gives the control the focus, then lets pending events run. A control that cannot take the focus
// (disabled, hidden) gives the error line of its refusal; nullptr gives the "sfFocus" line -1.
QString sfFocus(forms::Control* control);

// Selects the entry at the index, clamped to -1 .. ListCount - 1 (written back), and scrolls to it.
QString sfSelectListItem(forms::Control* list, int16_t& index);

// Selects the first entry whose ItemData equals the value's number when the value converts to a
// 32-bit integer, else the first whose text equals it.
QString sfSelectListFromData(forms::Control* list, const vb::Variant& value);

// Selects the first entry whose text equals the value.
QString sfSelectListFromStrData(forms::Control* list, const vb::Variant& value);

// The ItemData of the selected entry.
QString sfGetListItemData(forms::Control* list, int32_t& itemData);

// Type-ahead: selects the first entry beginning with the typed text (without regard to case), or
// keeps the typed text, and selects everything after the caret. Errors end it silently.
void sfComboFindString(forms::ComboBox* combo, const QString& typed);

// Shows a message box after setting the mouse pointer back to the default; buttons default to 64
// (information, OK). The chosen answer as a Long; Empty on an error.
vb::Variant dfMsgBox(const QString& prompt, const vb::Variant& buttons = vb::Variant::missing(),
                     const QString& title = QStringLiteral("ご確認下さい"));

// Adds the text with its item data unless an entry has exactly that text; True when it added.
bool dfAddListItemUnique(forms::Control* combo, const vb::Variant& text, const vb::Variant& itemData);

// True when a list box has an entry that reports itself selected; False for a combo box (it has no
// per-entry selection), an empty list and on any error.
bool dfIsListSelected(forms::Control* list);
