/*
 * Shows message boxes and turns the button chosen into an answer code. msgBox settles the title,
 * packs a request and hands it to the installed service, which by default runs a modal
 * QMessageBox. The request decodes its one buttons value into button set, icon and default answer.
 * The service and the program title are shared by the whole process, each in a function-local
 * static made on first use.
 */
#include "runtime/forms/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

#include "runtime/forms/Yield.h"

namespace forms {

namespace {

// The icon codes are whole values, not flags to be combined: 16 + 32 is 48, which is Exclamation.
QMessageBox::Icon iconOf(int icon) {
    switch (icon) {
        case mb::Critical:
            return QMessageBox::Critical;
        case mb::Question:
            return QMessageBox::Question;
        case mb::Exclamation:
            return QMessageBox::Warning;
        case mb::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// No has no case of its own and is reached through the default.
QMessageBox::StandardButton buttonOf(int answerCode) {
    switch (answerCode) {
        case answer::OK:
            return QMessageBox::Ok;
        case answer::Cancel:
            return QMessageBox::Cancel;
        case answer::Abort:
            return QMessageBox::Abort;
        case answer::Retry:
            return QMessageBox::Retry;
        case answer::Ignore:
            return QMessageBox::Ignore;
        case answer::Yes:
            return QMessageBox::Yes;
        default:
            return QMessageBox::No;
    }
}

// A box is at least as wide as its title bar needs to show the title whole, beside the window
// manager's buttons: a short prompt would otherwise leave the title cut.
void fitTitle(QMessageBox& box) {
    constexpr int kTitleBarButtons = 120;
    const int wanted =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle()) +
        kTitleBarButtons;
    // An empty item of no height, spanning all columns in a new last row, forces the width without
    // showing. A title 200 pixels wide asks for 320.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
}

class QtMessageBox : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override {
        QMessageBox box(iconOf(request.icon()), request.title, request.prompt);
        fitTitle(box);
        const auto answers = request.answers();
        for (int code : answers) box.addButton(buttonOf(code));
        box.setDefaultButton(buttonOf(request.defaultAnswer()));
        YieldScope yielding;
        box.exec();
        for (int code : answers)
            if (box.clickedButton() == box.button(buttonOf(code))) return code;
        // Reached when none of the offered buttons counts as clicked. A box with OK alone then
        // answers OK; the other sets answer Cancel, whether or not they show that button.
        return request.buttonSet() == mb::OKOnly ? answer::OK : answer::Cancel;
    }
};

std::shared_ptr<MessageBoxService>& installed() {
    static std::shared_ptr<MessageBoxService> service = std::make_shared<QtMessageBox>();
    return service;
}

}  // namespace

// The order matters: defaultAnswer picks from this list by position.
std::vector<int> MessageBoxRequest::answers() const {
    switch (buttonSet()) {
        case mb::OKCancel:
            return {answer::OK, answer::Cancel};
        case mb::AbortRetryIgnore:
            return {answer::Abort, answer::Retry, answer::Ignore};
        case mb::YesNoCancel:
            return {answer::Yes, answer::No, answer::Cancel};
        case mb::YesNo:
            return {answer::Yes, answer::No};
        case mb::RetryCancel:
            return {answer::Retry, answer::Cancel};
        default:
            return {answer::OK};
    }
}

int MessageBoxRequest::defaultAnswer() const {
    const auto all = answers();
    const auto index = static_cast<size_t>(defaultButtonIndex());
    // A default beyond the set falls back to the first button: 4 + 512 gives set YesNo and index
    // 2, but there are only two answers, so Yes is the default.
    return index < all.size() ? all[index] : all.front();
}

// The reference does not keep the service alive; it is good only while that service stays
// installed or is held elsewhere.
MessageBoxService& messageBoxService() { return *installed(); }

std::shared_ptr<MessageBoxService> setMessageBoxService(std::shared_ptr<MessageBoxService> service) {
    // This copy keeps the old service alive past the replacement, so the caller can install it
    // again later.
    auto previous = installed();
    installed() = service ? std::move(service) : std::make_shared<QtMessageBox>();
    return previous;
}

namespace {
QString& programTitleSetting() {
    static QString title;
    return title;
}
}  // namespace

void setProgramTitle(const QString& title) { programTitleSetting() = title; }

QString programTitle() {
    const QString& title = programTitleSetting();
    // Looked up on each call, so setting an empty title brings the application's name back.
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

int msgBox(const QString& prompt, int buttons, const QString& title) {
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    return messageBoxService().show({prompt, buttons, shownTitle});
}

}  // namespace forms
