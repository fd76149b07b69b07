#include "tests/support/widgets/ScriptedServices.h"

#include "runtime/forms/Clipboard.h"

namespace forms {

namespace {

class ScriptedMessageBox : public MessageBoxService {
public:
    explicit ScriptedMessageBox(ScriptedServices& owner) : m_owner(owner) {}
    int show(const MessageBoxRequest& request) override {
        m_owner.messages.push_back(request);
        if (m_owner.onMessage) m_owner.onMessage(request);
        if (m_owner.answers.empty()) return request.defaultAnswer();
        const int given = m_owner.answers.front();
        m_owner.answers.pop_front();
        return given;
    }

private:
    ScriptedServices& m_owner;
};

class ScriptedInputBox : public InputBoxService {
public:
    explicit ScriptedInputBox(ScriptedServices& owner) : m_owner(owner) {}
    QString show(const InputBoxRequest& request) override {
        m_owner.inputs.push_back(request);
        if (m_owner.inputAnswers.empty()) return request.defaultText;
        QString given = m_owner.inputAnswers.front();
        m_owner.inputAnswers.pop_front();
        return given;
    }

private:
    ScriptedServices& m_owner;
};

class ScriptedFileDialogs : public FileDialogService {
public:
    explicit ScriptedFileDialogs(ScriptedServices& owner) : m_owner(owner) {}
    QString choose(const FileDialogRequest& request) override {
        m_owner.fileDialogs.push_back(request);
        if (m_owner.fileAnswers.empty()) return {};
        QString given = m_owner.fileAnswers.front();
        m_owner.fileAnswers.pop_front();
        return given;
    }

private:
    ScriptedServices& m_owner;
};

class ScriptedClipboard : public ClipboardService {
public:
    explicit ScriptedClipboard(ScriptedServices& owner) : m_owner(owner) {}
    void clear() override {
        m_owner.clipboardText.clear();
        ++m_owner.clipboardClears;
    }
    void setText(const QString& text) override { m_owner.clipboardText = text; }
    QString text() const override { return m_owner.clipboardText; }

private:
    ScriptedServices& m_owner;
};

}  // namespace

struct ScriptedServices::Doubles {
    std::shared_ptr<MessageBoxService> previousMessageBox;
    std::shared_ptr<InputBoxService> previousInputBox;
    std::shared_ptr<FileDialogService> previousFileDialogs;
    std::shared_ptr<ClipboardService> previousClipboard;
};

ScriptedServices::ScriptedServices() : m_doubles(std::make_unique<Doubles>()) {
    m_doubles->previousMessageBox = setMessageBoxService(std::make_shared<ScriptedMessageBox>(*this));
    m_doubles->previousInputBox = setInputBoxService(std::make_shared<ScriptedInputBox>(*this));
    m_doubles->previousFileDialogs = setFileDialogService(std::make_shared<ScriptedFileDialogs>(*this));
    m_doubles->previousClipboard = setClipboardService(std::make_shared<ScriptedClipboard>(*this));
}

ScriptedServices::~ScriptedServices() {
    setMessageBoxService(m_doubles->previousMessageBox);
    setInputBoxService(m_doubles->previousInputBox);
    setFileDialogService(m_doubles->previousFileDialogs);
    setClipboardService(m_doubles->previousClipboard);
}

std::vector<QString> ScriptedServices::prompts() const {
    std::vector<QString> texts;
    for (const auto& message : messages) texts.push_back(message.prompt);
    return texts;
}

}  // namespace forms
