#pragma once

#include <cstdint>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

// The program's loaded forms, in load order, and the MDI workspace MDI children are shown in.
namespace forms {

class Form;

const std::vector<Form*>& loadedForms();

// Unloads every loaded form with the mode (latest loaded first); false when one refused.
bool unloadAll(int16_t mode);

void setMdiWorkspace(QMdiArea* workspace);
QMdiArea* mdiWorkspace();

// A window of the workspace that a command has just shown becomes the active window at the front,
// with the keyboard, once the command has returned to the event loop: what the command does after
// showing it (its own status and focus among its controls) does not leave it behind the window the
// command came from. A window closed or hidden by then is left alone.
void bringForwardWhenDone(QMdiSubWindow* window);

namespace detail {
void addLoadedForm(Form* form);
void removeLoadedForm(Form* form);
}  // namespace detail

}  // namespace forms
