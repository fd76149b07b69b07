/*
 * Routes the toolkit's messages into message boxes by registering a sink.
 */
#include "common/ui/ToolkitMessageBox.h"

#include "common/M安全なプロシージャ_Notice.h"
#include "runtime/forms/MessageBox.h"

void installToolkitMessageBox() {
    setToolkitMessageSink([](const QString& prompt) { forms::msgBox(prompt, forms::mb::OKOnly); });
}
