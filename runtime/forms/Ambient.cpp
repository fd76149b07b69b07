/*
 * Collects what a control takes from its surroundings into a snapshot: colours from the nearest
 * form above it, font from its direct parent, and the mode from one flag shared by the whole
 * program. A later setUserMode does not alter an Ambient already returned.
 */
#include "runtime/forms/Ambient.h"

#include <QWidget>

#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"

namespace forms {

namespace {
bool g_userMode = true;

const Form* formOf(const QWidget* widget) {
    // Starts at the parent, so a widget that is itself a form is not its own container.
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (const auto* form = dynamic_cast<const Form*>(w)) return form;
    return nullptr;
}
}  // namespace

Ambient ambientOf(const Control& control) {
    Ambient ambient;
    const QWidget* widget = control.widget();
    if (const Form* form = formOf(widget)) {
        ambient.backColor = form->backColor();
        ambient.foreColor = form->foreColor();
    }
    ambient.font = widget->parentWidget() ? widget->parentWidget()->font() : widget->font();
    ambient.userMode = g_userMode;
    // A negative index marks a control outside an array.
    ambient.displayName = control.index() >= 0
                              ? QStringLiteral("%1(%2)").arg(control.name()).arg(control.index())
                              : control.name();
    return ambient;
}

bool userMode() { return g_userMode; }

void setUserMode(bool running) { g_userMode = running; }

}  // namespace forms
