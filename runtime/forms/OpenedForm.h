#pragma once

#include <QPointer>
#include <cstdint>
#include <utility>

#include "runtime/forms/Form.h"

namespace forms {

// A screen's hold on a window it opened. The window closes itself (its unload, close box or Esc) and
// the forms runtime then deletes it: a workspace window goes with its sub-window, and a window held
// here is set to be destroyed on unload. So the screen never owns it: from the window's unload on the
// hold reads empty, and open() makes a new window.
template <class F>
class OpenedForm {
public:
    // The window while it is loaded; nullptr before it was shown and from its unload on.
    F* get() const { return form_ && form_->isLoaded() ? form_.data() : nullptr; }
    F* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The window held while it is loaded, else a new one from `make` (which returns a new F*), held
    // in its place. The caller sets it up and shows it.
    template <class Make>
    F& open(Make&& make) {
        if (F* shown = get()) return *shown;
        hold(std::forward<Make>(make)());
        return *form_;
    }

    // Holds a window made elsewhere, in place of the one held before.
    void hold(F* form) {
        dropUnshown();
        form_ = form;
        if (form) form->setDestroyOnUnload(true);
    }

    // Unloads the window held, as code does (it may refuse, as its queryUnload decides).
    void close(int16_t mode = unloadmode::Code) {
        if (F* shown = get()) shown->unload(mode);
    }

private:
    // A window that was made but never shown has no unload to delete it (one that has unloaded is
    // deleted already or about to be).
    void dropUnshown() {
        if (form_ && !form_->isLoaded()) form_->deleteLater();
    }

    QPointer<F> form_;
};

}  // namespace forms
