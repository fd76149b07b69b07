/*
 * Swaps the message box, input box, file dialog and clipboard services for doubles that record
 * requests and reply from queues. The constructor installs the four doubles and keeps the services
 * they displace, which the destructor puts back. The doubles hold no state of their own: they work
 * on the public members of the ScriptedServices that made them, so a test can refill queues or
 * read records between calls. Instances whose lifetimes overlap must end in reverse order of
 * creation, or a double of a destroyed instance is installed again.
 */
#include "tests/support/widgets/ScriptedServices.h"

#include "runtime/forms/Clipboard.h"

namespace forms {

namespace {

class ScriptedMessageBox : public MessageBoxService {
public:
    explicit ScriptedMessageBox(ScriptedServices& owner) : owner_(owner) {}
    int show(const MessageBoxRequest& request) override {
        owner_.messages.push_back(request);
        // Runs before the queue is checked, so the hook can supply the answer to this very box:
        // with answers empty, a hook that pushes 7 makes show() return 7, not the default.
        if (owner_.onMessage) owner_.onMessage(request);
        if (owner_.answers.empty()) return request.defaultAnswer();
        const int given = owner_.answers.front();
        owner_.answers.pop_front();
        return given;
    }

private:
    // A plain reference, so the double must not be called once its owner is gone.
    ScriptedServices& owner_;
};

class ScriptedInputBox : public InputBoxService {
public:
    explicit ScriptedInputBox(ScriptedServices& owner) : owner_(owner) {}
    QString show(const InputBoxRequest& request) override {
        owner_.inputs.push_back(request);
        if (owner_.inputAnswers.empty()) return request.defaultText;
        QString given = owner_.inputAnswers.front();
        owner_.inputAnswers.pop_front();
        return given;
    }

private:
    ScriptedServices& owner_;
};

class ScriptedFileDialogs : public FileDialogService {
public:
    explicit ScriptedFileDialogs(ScriptedServices& owner) : owner_(owner) {}
    QString choose(const FileDialogRequest& request) override {
        owner_.fileDialogs.push_back(request);
        if (owner_.fileAnswers.empty()) return {};
        QString given = owner_.fileAnswers.front();
        owner_.fileAnswers.pop_front();
        return given;
    }

private:
    ScriptedServices& owner_;
};

class ScriptedClipboard : public ClipboardService {
public:
    explicit ScriptedClipboard(ScriptedServices& owner) : owner_(owner) {}
    void clear() override {
        owner_.clipboardText.clear();
        ++owner_.clipboardClears;
    }
    void setText(const QString& text) override { owner_.clipboardText = text; }
    QString text() const override { return owner_.clipboardText; }

private:
    ScriptedServices& owner_;
};

}  // namespace

// Shared ownership keeps the displaced services alive until the destructor reinstalls them.
struct ScriptedServices::Doubles {
    std::shared_ptr<MessageBoxService> previousMessageBox;
    std::shared_ptr<InputBoxService> previousInputBox;
    std::shared_ptr<FileDialogService> previousFileDialogs;
    std::shared_ptr<ClipboardService> previousClipboard;
};

ScriptedServices::ScriptedServices() : doubles_(std::make_unique<Doubles>()) {
    doubles_->previousMessageBox = setMessageBoxService(std::make_shared<ScriptedMessageBox>(*this));
    doubles_->previousInputBox = setInputBoxService(std::make_shared<ScriptedInputBox>(*this));
    doubles_->previousFileDialogs = setFileDialogService(std::make_shared<ScriptedFileDialogs>(*this));
    doubles_->previousClipboard = setClipboardService(std::make_shared<ScriptedClipboard>(*this));
}

ScriptedServices::~ScriptedServices() {
    setMessageBoxService(doubles_->previousMessageBox);
    setInputBoxService(doubles_->previousInputBox);
    setFileDialogService(doubles_->previousFileDialogs);
    setClipboardService(doubles_->previousClipboard);
}

std::vector<QString> ScriptedServices::prompts() const {
    std::vector<QString> texts;
    for (const auto& message : messages) texts.push_back(message.prompt);
    return texts;
}

}  // namespace forms
