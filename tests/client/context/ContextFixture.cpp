/*
 * Sends the toolkit's messages into the fixture's list for the fixture's lifetime.
 */
#include "ContextFixture.h"

#include "common/M安全なプロシージャ_Notice.h"

ShownMessages::ShownMessages() {
    setToolkitMessageSink([this](const QString& prompt) { texts.append(prompt); });
}

ShownMessages::~ShownMessages() { setToolkitMessageSink({}); }
