#pragma once

#include <cstdint>
#include <vector>

class QMdiArea;

// The program's loaded forms, in load order, and the MDI workspace MDI children are shown in.
namespace forms {

class Form;

const std::vector<Form*>& loadedForms();

// Unloads every loaded form with the mode (latest loaded first); false when one refused.
bool unloadAll(int16_t mode);

void setMdiWorkspace(QMdiArea* workspace);
QMdiArea* mdiWorkspace();

namespace detail {
void addLoadedForm(Form* form);
void removeLoadedForm(Form* form);
}  // namespace detail

}  // namespace forms
