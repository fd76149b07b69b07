/*
 * Shows the error that is current at the call, so call it while handling that error.
 */
#include "controls/hizuke/ErrorBox.h"

#include "runtime/forms/MessageBox.h"

namespace sorvik::errorbox {

void showCurrent(const QString& where) {
    forms::msgBox(vb::currentError().description() + where + QStringLiteral("In ") + className(),
                  forms::mb::OKOnly);
}

}  // namespace sorvik::errorbox
