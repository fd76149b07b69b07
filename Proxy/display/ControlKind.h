#pragma once

#include <QString>

namespace forms {
class Control;
}

// The kinds of control that the display and the write-back move values through, told apart by the
// control's type name so that the intrinsic controls and the system's own input controls (and any
// stand-in of them) are served alike.
enum class ControlKind {
    TextBox,
    Label,
    List,  // list box or combo box
    SuperTB,
    OptionGroup,
    DateInput,
    CheckBox,
    DeletedMark,
    Grid,
    Other,
};

ControlKind controlKindOf(const forms::Control& control);
