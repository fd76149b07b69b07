#include "runtime/forms/Forms.h"

#include <QEvent>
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

void bringForwardNow(QMdiSubWindow* window) {
    QMdiArea* area = window->mdiArea();
    if (!area || !window->isVisible()) return;
    if (area->activeSubWindow() != window) area->setActiveSubWindow(window);
    window->raise();
}

// Watches the frame for its next activation, then brings the window forward once the activation's
// own focus handling is done. It lives as the window's child, so a window closed first takes it along.
class ForwardOnActivation : public QObject {
public:
    explicit ForwardOnActivation(QMdiSubWindow* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched == window_->window()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, window_, [window = window_] { bringForwardNow(window); });
            deleteLater();
        }
        return false;
    }

private:
    QMdiSubWindow* window_;
};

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
        if (window->window()->isActiveWindow()) {
            bringForwardNow(window);
            return;
        }
        // A box the command asked first has closed and the frame has not got the activation back
        // yet: it comes later and restores the focus of the window active before, so the window is
        // brought forward after that.
        window->window()->installEventFilter(new ForwardOnActivation(window));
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
