#pragma once

#include <Qt>

class QFocusEvent;

namespace forms {

// Whether the focus moved because a window was activated or deactivated, or a pop-up (a context
// menu, a combo box's list) opened or closed. Such a move is no entry into and no exit from a
// control: within its window the control keeps the focus it had.
bool isWindowFocusChange(Qt::FocusReason reason);
bool isWindowFocusChange(const QFocusEvent& event);

}  // namespace forms
