/*
 * Sends both kinds of input box through one installed service, by default a Qt dialog that blocks
 * until it is closed.
 */
#include "runtime/forms/InputBox.h"

#include <QInputDialog>

#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Yield.h"

namespace forms {

namespace {

class QtInputBox : public InputBoxService {
public:
    QString show(const InputBoxRequest& request) override {
        // Lives until the dialog returns, so it spans the dialog's nested event loop.
        YieldScope yielding;
        bool ok = false;
        const QString text = QInputDialog::getText(nullptr, request.title, request.prompt,
                                                   request.masked ? QLineEdit::Password : QLineEdit::Normal,
                                                   request.defaultText, &ok);
        // Cancelling and confirming an empty field both give a text for which isEmpty() is true.
        return ok ? text : QString();
    }
};

std::shared_ptr<InputBoxService>& installed() {
    static std::shared_ptr<InputBoxService> service = std::make_shared<QtInputBox>();
    return service;
}

}  // namespace

InputBoxService& inputBoxService() { return *installed(); }

std::shared_ptr<InputBoxService> setInputBoxService(std::shared_ptr<InputBoxService> service) {
    // Copied before the replacement, so the old service outlives it and can be handed back; a null
    // service installs a new Qt one.
    auto previous = installed();
    installed() = service ? std::move(service) : std::make_shared<QtInputBox>();
    return previous;
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    return inputBoxService().show({prompt, shownTitle, defaultText});
}

QString passwordBox(const QString& prompt, const QString& title) {
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    // A password box has no default text, so its field starts empty.
    return inputBoxService().show({prompt, shownTitle, QString(), true});
}

}  // namespace forms
