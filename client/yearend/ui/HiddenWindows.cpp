/*
 * Hides the other visible windows during a run and remembers them, so that showAgain can bring
 * back exactly those.
 */
#include "client/yearend/ui/HiddenWindows.h"

#include <QMdiSubWindow>

#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Yield.h"

namespace {
QWidget* windowOf(forms::Form* form) {
    if (QMdiSubWindow* sub = form->subWindow()) return sub;
    return form;
}
}  // namespace

void HiddenWindows::hideOthers(const forms::Form* self) {
    const std::vector<forms::Form*> loaded = forms::loadedForms();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        forms::Form* form = *it;
        if (form == self || form->name() == u"MDIMain_Kaimo") continue;
        QWidget* window = windowOf(form);
        // A window already hidden is not recorded, so showAgain leaves it hidden.
        if (!window->isVisible()) continue;
        hidden_.emplace_back(window);
        window->hide();
        forms::doEvents();
    }
}

void HiddenWindows::showAgain() {
    // The QPointer turns null when its window is destroyed meanwhile; such entries are skipped.
    for (const QPointer<QWidget>& window : hidden_)
        if (window) window->show();
    hidden_.clear();
}
