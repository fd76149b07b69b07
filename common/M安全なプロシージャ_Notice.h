#pragma once

#include <QString>
#include <functional>

// The engine half of the toolkit shows no windows. Where one of its procedures has something to tell
// the user (a key met twice while reading rows), it hands the text to the message sink. The widget
// half installs a sink that shows a message box (installToolkitMessageBox in common/ui); without one
// the text goes nowhere.
using ToolkitMessageSink = std::function<void(const QString& prompt)>;

// Installs the sink (an empty one removes it) and returns the one it replaces.
ToolkitMessageSink setToolkitMessageSink(ToolkitMessageSink sink);
// Hands the text to the sink; a failure of the sink is swallowed.
void showToolkitMessage(const QString& prompt);
