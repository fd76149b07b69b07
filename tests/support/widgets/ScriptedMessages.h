#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "runtime/forms/MessageBox.h"

// Message boxes answered by script: every prompt recorded, each question answered by the next
// answer given (the default answer when none is left).
class ScriptedMessages : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        if (answers.isEmpty()) return request.defaultAnswer();
        return answers.takeFirst();
    }
    QStringList prompts;
    QList<int> answers;
};

// Installs scripted message boxes for a test and puts the previous service back afterwards.
struct InstalledMessages {
    InstalledMessages() : boxes(std::make_shared<ScriptedMessages>()) {
        previous = forms::setMessageBoxService(boxes);
    }
    ~InstalledMessages() { forms::setMessageBoxService(previous); }
    std::shared_ptr<ScriptedMessages> boxes;
    std::shared_ptr<forms::MessageBoxService> previous;
};
