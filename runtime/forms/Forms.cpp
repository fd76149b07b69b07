#include "runtime/forms/Forms.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "runtime/forms/Form.h"

namespace forms {

namespace {

std::vector<Form*>& loaded() {
    static std::vector<Form*> forms;
    return forms;
}

QPointer<QMdiArea>& workspace() {
    static QPointer<QMdiArea> area;
    return area;
}

}  // namespace

const std::vector<Form*>& loadedForms() { return loaded(); }

bool unloadAll(int16_t mode) {
    const std::vector<Form*> forms = loaded();
    bool all = true;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        const auto& now = loaded();
        if (std::find(now.begin(), now.end(), *it) == now.end()) continue;
        if (!(*it)->unload(mode)) all = false;
    }
    return all;
}

void setMdiWorkspace(QMdiArea* area) { workspace() = area; }

QMdiArea* mdiWorkspace() { return workspace(); }

void bringForwardWhenDone(QMdiSubWindow* window) {
    // Queued with the window as its context: a window deleted meanwhile takes the call with it.
    QTimer::singleShot(0, window, [window] {
        QMdiArea* area = window->mdiArea();
        if (!area || !window->isVisible()) return;
        if (area->activeSubWindow() != window) area->setActiveSubWindow(window);
        window->raise();
    });
}

namespace detail {

void addLoadedForm(Form* form) { loaded().push_back(form); }

void removeLoadedForm(Form* form) {
    auto& forms = loaded();
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

}  // namespace detail

}  // namespace forms
