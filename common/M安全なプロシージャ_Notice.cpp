#include "common/M安全なプロシージャ_Notice.h"

#include <utility>

namespace {

ToolkitMessageSink& currentSink() {
    static ToolkitMessageSink sink;
    return sink;
}

}  // namespace

ToolkitMessageSink setToolkitMessageSink(ToolkitMessageSink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

void showToolkitMessage(const QString& prompt) {
    try {
        if (currentSink()) currentSink()(prompt);
    } catch (...) {
        // A message that cannot be shown must not turn the caller's answer into a failure.
    }
}
