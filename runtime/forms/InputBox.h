#pragma once

#include <QString>
#include <memory>

// Input boxes through a replaceable service (see MessageBox.h).
namespace forms {

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
    bool masked = false;  // the typed characters are not shown (a password)
};

class InputBoxService {
public:
    virtual ~InputBoxService() = default;
    // The text entered; the empty text when the user cancelled.
    virtual QString show(const InputBoxRequest& request) = 0;
};

InputBoxService& inputBoxService();
std::shared_ptr<InputBoxService> setInputBoxService(std::shared_ptr<InputBoxService> service);

// An empty title gives the application's display name.
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// An input box whose typed characters are not shown, for passwords.
QString passwordBox(const QString& prompt, const QString& title = {});

}  // namespace forms
