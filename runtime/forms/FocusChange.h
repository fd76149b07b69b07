#pragma once

#include <Qt>

class QFocusEvent;
class QWidget;

namespace forms {

// Whether the focus moved because a window was activated or deactivated, or a pop-up (a context
// menu, a combo box's list) opened or closed. Such a move is no entry into and no exit from a
// control: within its window the control keeps the focus it had.
bool isWindowFocusChange(Qt::FocusReason reason);
bool isWindowFocusChange(const QFocusEvent& event);

// A command that throws the edit away (a screen's 中止) checks no field on the way: a field whose
// leave check would refuse the leave and show a box skips the check when the focus goes to such a
// command, so that the command's key or click reaches it. A box shown while its button is pressed
// would take the button's release, and the click would be lost.
void setChecksFields(QWidget& command, bool checks);
// Asked while the focus leaves a field: whether the widget taking it is a command that checks no field.
bool focusGoesToUncheckedCommand();

}  // namespace forms
