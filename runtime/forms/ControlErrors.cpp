/*
 * Shows a control's run-time error in an OK-only box naming its class.
 */
#include "runtime/forms/ControlErrors.h"

#include "runtime/forms/MessageBox.h"

namespace forms {

void reportControlError(const QString& className, const vb::Error& error) {
    msgBox(error.description() + QStringLiteral("In ") + className, mb::OKOnly);
}

}  // namespace forms
