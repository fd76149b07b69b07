#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/InputBox.h"
#include "runtime/forms/MessageBox.h"

// Test doubles for the user-facing services: while an instance lives, message boxes, input boxes,
// file dialogs and the clipboard are recorded and answered from scripts instead of shown.
namespace forms {

class ScriptedServices {
public:
    ScriptedServices();
    ~ScriptedServices();
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

    // Message boxes in the order shown, and the answers to give; when no answer is left, the
    // default button's.
    std::vector<MessageBoxRequest> messages;
    std::deque<int> answers;
    // Runs as each message box is shown, before it is answered.
    std::function<void(const MessageBoxRequest&)> onMessage;

    // Input boxes shown and their answers; when none is left, the proposed text.
    std::vector<InputBoxRequest> inputs;
    std::deque<QString> inputAnswers;

    // File and folder dialogs shown and their answers; when none is left, cancelled (empty).
    std::vector<FileDialogRequest> fileDialogs;
    std::deque<QString> fileAnswers;

    // The clipboard's content, and how often it was cleared.
    QString clipboardText;
    int clipboardClears = 0;

    // The prompts of the message boxes shown, in order.
    std::vector<QString> prompts() const;

private:
    struct Doubles;
    std::unique_ptr<Doubles> doubles_;
};

}  // namespace forms
