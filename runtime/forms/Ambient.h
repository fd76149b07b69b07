#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

// The values a control reads from its container: background and foreground colour, font, whether
// the program runs (user mode) or a designer shows it, and the control's own name on its host.
namespace forms {

class Control;

struct Ambient {
    uint32_t backColor = 0x8000000Fu;
    uint32_t foreColor = 0x80000012u;
    QFont font;
    bool userMode = true;
    QString displayName;
};

// The ambient values of a control: colours of its form (the defaults when it stands on none), its
// container's font, the user-mode flag, and its name ("Name(3)" inside a control array).
Ambient ambientOf(const Control& control);

// The user-mode flag: true while the program runs (the default); tests set false to stand for a
// designer.
bool userMode();
void setUserMode(bool running);

}  // namespace forms
