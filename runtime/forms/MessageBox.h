#pragma once

#include <QString>
#include <memory>
#include <vector>

// Message boxes go through a replaceable service, so that tests can read the exact texts and give
// the answers without a window ever blocking.
namespace forms {

// Buttons argument: a button set, plus an icon, plus a default button.
namespace mb {
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton1 = 0;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
}  // namespace mb

// Answers: the button the user chose.
namespace answer {
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace answer

struct MessageBoxRequest {
    QString prompt;
    int buttons = 0;
    QString title;

    int buttonSet() const { return buttons & 0x7; }
    int icon() const { return buttons & 0x70; }
    // 0 for the first button, 1 for the second, 2 for the third.
    int defaultButtonIndex() const { return (buttons >> 8) & 0x3; }
    // The answers of the button set, in the order of its buttons.
    std::vector<int> answers() const;
    // The answer of the default button.
    int defaultAnswer() const;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box and returns the chosen answer.
    virtual int show(const MessageBoxRequest& request) = 0;
};

// The service in use; the Qt message box unless one was installed.
MessageBoxService& messageBoxService();
// Installs a service; nullptr brings back the Qt message box. Returns the one it replaces.
std::shared_ptr<MessageBoxService> setMessageBoxService(std::shared_ptr<MessageBoxService> service);

// The title of a box shown without one: the program's own name, set once at start-up (the
// application's name until then). Kept apart from Qt's display name, which Qt would append to the
// title of every window.
void setProgramTitle(const QString& title);
QString programTitle();

// Shows a message box; an empty title gives the program's title.
int msgBox(const QString& prompt, int buttons = mb::OKOnly, const QString& title = {});

}  // namespace forms
