#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/InputBox.h"
#include "runtime/forms/MessageBox.h"

class MDIMain_Kaimo;
class ProgramStart;
class QMdiArea;
class frmMain;
namespace forms {
class Form;
}

// The end-to-end suite: the program started by its own start-up on an empty program folder and used
// as a person uses it, by keys and clicks on controls found by name or caption.
namespace e2e {

// Set once by the suite's main: the run's scratch folder and the display kind ("offscreen", "x11").
void setRun(const QString& scratch, const QString& display);
QString displayKind();
// The program folder (ORVANTA_HOME) of the run.
QString homeFolder();

// A message box as the user met it, and the answer it got.
struct Box {
    QString prompt;
    QString title;
    int buttons = 0;
    int answer = 0;
};

// Whether a box reports a fault rather than telling the user something: the system's failure texts
// carry the procedure that failed (" | ", "の呼び出しでエラー", "Err") or a run-time error.
bool isErrorBox(const QString& prompt);

// The boxes and dialogs the user meets, recorded. A box the case expects (by a part of its text) gets
// the answer given for it, or is shown for real when asked; any other box is unexpected, recorded
// and answered with its default button. File dialogs and input boxes are answered from their queues.
class UserServices : public forms::MessageBoxService,
                     public forms::FileDialogService,
                     public forms::InputBoxService {
public:
    UserServices();
    ~UserServices() override;
    // Takes the place of the program's services; the Qt box stays at hand for boxes shown for real.
    static void install(const std::shared_ptr<UserServices>& services);
    void uninstall();

    struct Expected {
        QString part;       // a part of the prompt
        int answer = 0;     // 0: the default button
        bool real = false;  // shown as the Qt box, for the modal handler to answer
    };
    void expect(const QString& part, int answer = 0, bool real = false);
    // The boxes met since the last call, and the unexpected ones among them.
    std::vector<Box> takeBoxes();
    QStringList takeUnexpected();
    // The expected boxes that did not come, forgotten.
    QStringList takeUnmet();

    std::deque<QString> fileAnswers;
    std::vector<forms::FileDialogRequest> fileDialogs;
    std::deque<QString> inputAnswers;

    int show(const forms::MessageBoxRequest& request) override;
    QString choose(const forms::FileDialogRequest& request) override;
    QString show(const forms::InputBoxRequest& request) override;

private:
    std::deque<Expected> expected_;
    std::vector<Box> boxes_;
    QStringList unexpected_;
    std::shared_ptr<forms::MessageBoxService> qtBoxes_;
    std::shared_ptr<forms::FileDialogService> previousFiles_;
    std::shared_ptr<forms::InputBoxService> previousInputs_;
};

// Dialogs that run modally (Qt's own, the credentials prompt) answered by the case while they are
// up: each handler in turn waits for a modal window it recognises and acts on it. A modal window no
// handler waits for is recorded and closed, so a case never hangs on it.
class ModalWatcher : public QObject {
public:
    ModalWatcher();
    struct Handler {
        QString what;
        std::function<bool(QWidget*)> recognises;
        std::function<void(QWidget*)> act;
    };
    void expect(Handler handler) { handlers_.push_back(std::move(handler)); }
    bool pending() const { return !handlers_.empty(); }
    QStringList takeUnexpected();

private:
    void look();
    QTimer timer_;
    std::deque<Handler> handlers_;
    QStringList unexpected_;
    QPointer<QWidget> unhandled_;
    int unhandledTicks_ = 0;
    bool acting_ = false;
};

// The company a case makes at the first start.
struct Company {
    QString name = QStringLiteral("東都商事");
    QString admin = QStringLiteral("kanri");
    QString password = QStringLiteral("Kaimo-2024");
    QDate periodStart;  // the first of the month the wizard proposes
    QDate periodEnd() const { return periodStart.addYears(1).addDays(-1); }
};

// One run of the program, from its start-up to its end, as one user meets it.
class Session : public ::testing::Test {
protected:
    Session();
    ~Session() override;
    void SetUp() override;
    void TearDown() override;

    // The program's own start (main's code path); the splash hands over to the frame by itself.
    void startProgram();
    // First start on the empty program folder: the frame's login, the company wizard, the company's
    // login, and the main menu shown.
    void firstStartToMainMenu();
    // The company choice's credentials prompt, when it comes: the proposed name kept, the password
    // typed, Enter.
    void expectCredentialsPrompt(const QString& password);
    // A later start: the company's login with the remembered name, then the main menu.
    void logInAgain();
    // The program ends by the key or command given; true when its frame has closed.
    bool waitForEnd();
    // What main does after its event loop: the program let go, its data files closed.
    void endProgram();

    // The main menu brought forward by a click on it when the keyboard is elsewhere.
    void bringMenuForward();
    // A menu command by its keys: Alt and the page's digit, then the F-key. The window it shows (the
    // latest form shown since), or nullptr after `waitMs` without one.
    forms::Form* openFromMenu(int page, int fKey, int waitMs = 2500);
    // Closes a window as its user does: its 終了 or 閉じる button when it has one, else the window's
    // close button; true once it is gone.
    bool closeWindow(forms::Form* form);
    // The main menu shown again and ready (after a command that replaced it).
    bool waitForMenu(int timeoutMs = 5000);
    // A message box of the system shown for real, answered by a click on its button of the caption.
    void answerRealBox(const QString& part, const QString& button);

    MDIMain_Kaimo& frame() const;
    frmMain* menu() const;
    QMdiArea* workspace() const;
    bool running() const;

    // ---- What a user does ----
    // The widget the keyboard reaches; a failure when none has the focus.
    QWidget* focus();
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString& text);
    // Clicks the middle of a control as a person sees it: it must be shown and not covered.
    bool click(QWidget* control);
    // Clicks the entry of that text in a shown list of the window; false when no list holds it.
    static bool clickListEntry(const QWidget* root, const QString& text);
    // Lets the program run its pending work for a moment.
    static void settle(int ms = 50);
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

    // A control's value as a user reads it (text, date, caption, choice), "" when it has none.
    static QString valueOf(const QWidget* widget);

    // ---- Finding controls ----
    static QWidget* byName(const QWidget* root, const QString& name, int index = -1);
    static QWidget* byCaption(const QWidget* root, const QString& caption);
    // The text a control shows as its caption (buttons, labels, the system's own controls).
    static QString captionOf(const QWidget* widget);

    // ---- Windows ----
    // The program's loaded forms that are shown, other than the main menu, in load order.
    std::vector<forms::Form*> shownForms() const;
    // The form shown since `before` was taken (the latest one), waiting for it.
    forms::Form* waitForNewForm(const std::vector<forms::Form*>& before, int timeoutMs = 5000);
    // The part of the workspace's viewport the screen shows (all of it unless the frame stands out).
    QRect workspaceInView() const;
    // What keeps a user from using a window whole: placed outside the workspace in view, a control
    // or a caption cut off, covered, or out of reach.
    QStringList wholenessProblems(forms::Form& form) const;
    // 日付の書式 set to 和暦 in 会社情報 and saved, by clicks.
    void chooseEraDates();
    // With 和暦 chosen, what keeps a date control's era row from being read whole: western years
    // shown, or a part (box, unit label, weekday, era list, today button) outside the control or
    // covered by another control. The date controls of the rows a repeater shows count with the
    // form's own.
    QStringList dateRowProblems(forms::Form& form) const;
    // A picture of the frame as shown, under the build folder, named for the case and the moment.
    // A window of its own is pictured alone.
    QString screenshot(const QString& name, QWidget* window = nullptr);

    // Boxes: what the user met since the last look, and the check that none was unexpected.
    void expectNoUnexpectedBoxes(const QString& when);

    UserServices* services = nullptr;
    ModalWatcher* modals = nullptr;
    Company company;

private:
    std::shared_ptr<UserServices> servicesHolder_;
    std::unique_ptr<ModalWatcher> watcher_;
    std::unique_ptr<ProgramStart> program_;
};

}  // namespace e2e
