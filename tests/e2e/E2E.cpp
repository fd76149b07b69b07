/*
 * Drives the program inside the test process by keys and clicks, and records the boxes and modal
 * windows it raises. SetUp puts UserServices in place of the program's box services and starts a
 * ModalWatcher, both before startProgram creates the program. A case's actions then pass through
 * focus() and click(), which turn a lost focus or a covered control into a test failure, and let
 * pending events run afterwards. Expectations for boxes must be queued before the action that
 * raises them. What nobody expected gathers in two lists, which expectNoUnexpectedBoxes empties
 * and checks together.
 */
#include "E2E.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ProgramStart.h"
#include "client/shell/frmMain.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"

namespace e2e {

namespace {

// Built at the first call, so setRun can assign through the reference without depending on the
// order in which globals are initialised.
QString& scratchFolder() {
    static QString folder;
    return folder;
}

QString& display() {
    static QString kind;
    return kind;
}

// A modal window no handler waits for is closed after this many looks (of 30 ms).
constexpr int kUnhandledTicks = 60;

// Gives, for a message box, its class, title and text, such as QMessageBox "Title: text".
QString describe(QWidget* window) {
    QString text = window->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(window)) text += QStringLiteral(": ") + box->text();
    return QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(" \"") + text +
           QStringLiteral("\"");
}

// The forms a screen is made of: a form, or the form a widget lies on.
bool isShownForm(const forms::Form* form) {
    // A form in an MDI subwindow also needs that subwindow visible; a form without one counts by
    // its own state.
    if (!form->isLoaded() || !form->isVisible()) return false;
    const QMdiSubWindow* sub = form->subWindow();
    return !sub || sub->isVisible();
}

}  // namespace

// Must run before SetUp, which hands homeFolder() to the program; the display kind becomes the
// first folder of the screenshot paths.
void setRun(const QString& scratch, const QString& kind) {
    scratchFolder() = scratch;
    display() = kind;
}

QString displayKind() { return display(); }

QString homeFolder() { return QDir(scratchFolder()).filePath(QStringLiteral("home")); }

// The match is on parts of the text and is case-sensitive: "Err" also finds "Error", but not
// "error".
bool isErrorBox(const QString& prompt) {
    return prompt.contains(QStringLiteral(" | ")) || prompt.contains(QStringLiteral("の呼び出しでエラー")) ||
           prompt.contains(QStringLiteral("Err")) || prompt.contains(QStringLiteral("エラー")) ||
           prompt.contains(QStringLiteral("オブジェクト変数")) || prompt.contains(QStringLiteral("有効範囲"));
}

// ---- UserServices ----------------------------------------------------------------------------------

UserServices::UserServices() = default;

// Each setter returns the service it replaces. They are kept for uninstall, and the message box
// one also serves show() for boxes shown for real. The shared pointer is passed in because the
// setters take shared ownership.
void UserServices::install(const std::shared_ptr<UserServices>& services) {
    services->qtBoxes_ = forms::setMessageBoxService(services);
    services->previousFiles_ = forms::setFileDialogService(services);
    services->previousInputs_ = forms::setInputBoxService(services);
}

UserServices::~UserServices() = default;

// Runs once after install: the exchange leaves the members null, so a second call would register
// null services.
void UserServices::uninstall() {
    forms::setMessageBoxService(std::exchange(qtBoxes_, nullptr));
    forms::setFileDialogService(std::exchange(previousFiles_, nullptr));
    forms::setInputBoxService(std::exchange(previousInputs_, nullptr));
}

// Expectations are met in the order they are queued, since show() compares a box with the front
// one alone.
void UserServices::expect(const QString& part, int answer, bool real) {
    expected_.push_back({part, answer, real});
}

std::vector<Box> UserServices::takeBoxes() { return std::exchange(boxes_, {}); }

QStringList UserServices::takeUnexpected() { return std::exchange(unexpected_, {}); }

// Empties the queue too, so a box that comes later for one of these parts counts as unexpected.
QStringList UserServices::takeUnmet() {
    QStringList parts;
    for (const Expected& e : std::exchange(expected_, {})) parts << e.part;
    return parts;
}

// Starts from the default answer, which stays when the box is unexpected or its expectation gives
// 0. A box that fits only a later expectation is unexpected as well and leaves the queue as it
// was.
int UserServices::show(const forms::MessageBoxRequest& request) {
    Box box{request.prompt, request.title, request.buttons, request.defaultAnswer()};
    if (!expected_.empty() && request.prompt.contains(expected_.front().part)) {
        const Expected e = expected_.front();
        // Removed before the real box is shown: that call lasts until the box is answered, and a
        // further box raised meanwhile has to meet the next expectation.
        expected_.pop_front();
        if (e.real)
            box.answer = qtBoxes_->show(request);
        else if (e.answer)
            box.answer = e.answer;
    } else {
        unexpected_ << request.prompt;
    }
    // Recorded once answered, so a box raised while a real one is up is listed before it.
    boxes_.push_back(box);
    return box.answer;
}

// The request is recorded whether or not an answer is queued; with an empty queue the result is a
// null string.
QString UserServices::choose(const forms::FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (fileAnswers.empty()) return {};
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

// The prompt goes on the unexpected list even when an answer is queued, and the prefix tells it
// from a message box. With no queued answer the proposed text is returned.
QString UserServices::show(const forms::InputBoxRequest& request) {
    unexpected_ << QStringLiteral("input box: ") + request.prompt;
    if (inputAnswers.empty()) return request.defaultText;
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

// ---- ModalWatcher ----------------------------------------------------------------------------------

ModalWatcher::ModalWatcher() {
    // The timer goes on firing inside a modal dialog's own event loop, which is how the watcher
    // can act while the call that opened the dialog has not returned.
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    timer_.start();
}

QStringList ModalWatcher::takeUnexpected() { return std::exchange(unexpected_, {}); }

void ModalWatcher::look() {
    // A handler's clicks can run the event loop and let the timer fire again; without this the
    // nested look would start the next handler or count against the window being handled.
    if (acting_) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        // Forgetting the window makes the count start afresh when the next modal one appears.
        unhandled_ = nullptr;
        return;
    }
    if (!handlers_.empty() && handlers_.front().recognises(modal)) {
        // Taken off the queue before it acts, so that the handler stays alive and the queue is
        // free to change during act().
        Handler handler = std::move(handlers_.front());
        handlers_.pop_front();
        acting_ = true;
        handler.act(modal);
        acting_ = false;
        return;
    }
    // The count belongs to one window; another modal window coming up starts again from 0.
    if (modal != unhandled_) {
        unhandled_ = modal;
        unhandledTicks_ = 0;
    }
    // 60 looks of 30 ms leave a window about 1.8 seconds before it is recorded and closed. If it
    // stays up after that, each further look records it and tries again.
    if (++unhandledTicks_ < kUnhandledTicks) return;
    unexpected_ << describe(modal);
    // reject() ends a dialog's exec() with the rejected result.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

// ---- Session ---------------------------------------------------------------------------------------

Session::Session() = default;
// Defined here, where ProgramStart is a complete type, as the header only declares it and the
// unique_ptr needs the full type to delete it.
Session::~Session() = default;

void Session::SetUp() {
    // Static, so it outlives the fixture and stops a second case in the same process.
    static bool started = false;
    ASSERT_FALSE(started) << "the program starts once a process: run one case a process (as ctest does)";
    started = true;
    // Set before the program is created, so its start-up finds the run's own folder.
    qputenv("ORVANTA_HOME", homeFolder().toLocal8Bit());
    servicesHolder_ = std::make_shared<UserServices>();
    UserServices::install(servicesHolder_);
    services = servicesHolder_.get();
    watcher_ = std::make_unique<ModalWatcher>();
    modals = watcher_.get();
    // A run on 17 May 2024 gives 2024/05/01, and periodEnd() then gives 2025/04/30.
    company.periodStart = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
}

void Session::TearDown() {
    // The program goes first, while the services and the watcher can still take a box it raises as
    // it ends. The previous services are put back before this one is let go.
    program_.reset();
    watcher_.reset();
    servicesHolder_->uninstall();
    servicesHolder_.reset();
    services = nullptr;
}

void Session::startProgram() {
    program_ = std::make_unique<ProgramStart>();
    ASSERT_TRUE(program_->start()) << "no other copy of the program runs on this folder";
    // The wait runs the event loop, which the splash needs to hand over.
    ASSERT_TRUE(waitFor([this] { return frame().isVisible(); }, 5000))
        << "the splash hands over to the frame";
}

// Needs a started program that has not been ended; menu() and running() test for that first and
// can be called at other times.
MDIMain_Kaimo& Session::frame() const { return *program_->frame(); }

frmMain* Session::menu() const { return program_ && program_->frame() ? frame().mainMenu() : nullptr; }

QMdiArea* Session::workspace() const { return frame().workspace(); }

bool Session::running() const { return program_ && program_->frame() && frame().isVisible(); }

// Afterwards running() is false and menu() is null. TearDown's own reset then has nothing left to
// do.
void Session::endProgram() { program_.reset(); }

// Looks at the frame, so it has to come before endProgram().
bool Session::waitForEnd() {
    return waitFor([this] { return !frame().isVisible(); }, 5000);
}

// Page 1 with F-key 3 is sent as Alt+1, then F3. Pages are single digits and F-keys count from 1.
// The snapshot comes before the keys, or a form that opens at once would not count as new.
forms::Form* Session::openFromMenu(int page, int fKey, int waitMs) {
    const auto before = shownForms();
    bringMenuForward();
    key(Qt::Key_0 + page, Qt::AltModifier);
    key(Qt::Key_F1 + fKey - 1);
    return waitForNewForm(before, waitMs);
}

bool Session::closeWindow(forms::Form* form) {
    // Turns null if closing deletes the form, so the wait below does not touch a deleted object.
    QPointer<forms::Form> window(form);
    // The window's own button: "終了" (with its key, "終了 F12"), or "閉じる".
    const auto closes = [](const QString& caption) {
        // The space after 終了 lets "終了 F12" through but not a caption such as 終了日.
        return caption == QStringLiteral("終了") || caption.startsWith(QStringLiteral("終了 ")) ||
               caption == QStringLiteral("閉じる");
    };
    QWidget* quit = nullptr;
    // The first button that is both shown and enabled is kept; later matches are passed over.
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (!quit && widget->isVisible() && widget->isEnabled() && closes(captionOf(widget))) quit = widget;
    // A 終了 button out of reach fails the case; the window is then closed by its title bar.
    if (!(quit && click(quit))) {
        if (QMdiSubWindow* sub = form->subWindow())
            sub->close();
        else
            form->close();
    }
    // The null test has to come first, as isShownForm() dereferences its argument. A form that is
    // only hidden counts as closed too.
    return waitFor([&] { return !window || !isShownForm(window); }, 3000);
}

bool Session::waitForMenu(int timeoutMs) {
    // menu() is asked again at each poll, because the command before may have replaced the menu
    // object.
    return waitFor([this] { return menu() && menu()->isVisible() && menu()->起動完了(); }, timeoutMs);
}

// Call it before the action that raises the box. It needs both queues: the service lets the real
// box through, and the watcher clicks its button while that call is still waiting.
void Session::answerRealBox(const QString& part, const QString& button) {
    services->expect(part, 0, true);
    ModalWatcher::Handler handler;
    handler.what = QStringLiteral("the box ") + part;
    // The lambdas hold copies of the texts, since they run after this method has returned.
    handler.recognises = [part](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        return box && box->text().contains(part);
    };
    handler.act = [button](QWidget* w) {
        // The mnemonic mark is removed and the start compared, so "はい" finds a button labelled
        // "はい(&Y)".
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text().remove(u'&').startsWith(button)) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << button.toStdString() << " in the box";
        // Without a matching button the box is still dismissed, so the case goes on and reports
        // the failure.
        static_cast<QDialog*>(w)->reject();
    };
    modals->expect(std::move(handler));
}

// Tries the control's default value, then the text of a line edit, then the caption. An empty
// default value or one that cannot be read moves on to the next.
QString Session::valueOf(const QWidget* widget) {
    forms::Control* control = forms::controlOf(const_cast<QWidget*>(widget));
    if (control) {
        try {
            const QString value = vb::CStr(control->defaultValue());
            if (!value.isEmpty()) return value;
        } catch (...) {
        }
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    return captionOf(widget);
}

// Needs the main menu to exist. It returns without a click while the focus is already on one of
// its controls, so that focus is not moved.
void Session::bringMenuForward() {
    QWidget* focused = QApplication::focusWidget();
    if (focused && menu()->isAncestorOf(focused)) return;
    click(byName(menu(), QStringLiteral("Label会社名")));
}

QWidget* Session::focus() {
    // The focus can be missing for a moment while windows change, hence the wait of up to 2
    // seconds before it is judged.
    waitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    QWidget* widget = QApplication::focusWidget();
    EXPECT_NE(widget, nullptr) << "no control has the keyboard focus: a key typed now would be lost";
    return widget;
}

void Session::key(int key, Qt::KeyboardModifiers modifiers) {
    if (QWidget* target = focus()) QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

void Session::type(const QString& text) {
    for (const QChar c : text) {
        // Asked anew for each character, because a keystroke may move the focus to another box.
        // focus() has already recorded the failure when there is none.
        QWidget* target = focus();
        if (!target) return;
        // A character beyond the keyboard's letters arrives as the text of a key, as an input method
        // hands it over.
        if (c.unicode() < 0x80)
            QTest::keyClicks(target, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    settle();
}

bool Session::click(QWidget* control) {
    EXPECT_NE(control, nullptr);
    if (!control) return false;
    // EXPECT records the failure but does not leave the method, so the return below is what
    // prevents the click.
    EXPECT_TRUE(control->isVisible()) << "not shown: " << captionOf(control).toStdString();
    if (!control->isVisible()) return false;
    QWidget* hit = screenshot::widgetAtCentreOf(*control);
    // A part of the control lying at its centre counts as the control itself, as with a control
    // made of several boxes. With nothing at that point the control is not reached.
    const bool reached = hit == control || control->isAncestorOf(hit);
    EXPECT_TRUE(reached) << "covered or out of reach: " << captionOf(control).toStdString() << " under "
                         << (hit ? hit->metaObject()->className() : "nothing");
    if (!reached) return false;
    // A click brings its window to the front with the keyboard, as the window manager does.
    if (QApplication::activeWindow() != control->window()) {
        // Waits until the window is active, so that keys typed after the click go to it.
        control->window()->activateWindow();
        waitFor([control] { return QApplication::activeWindow() == control->window(); }, 2000);
    }
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    settle();
    return true;
}

// Runs the event loop for that time rather than sleeping, so timers and repaints go on.
void Session::settle(int ms) { QTest::qWait(ms); }

bool Session::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// An index of -1 accepts any control of the name; from 0 up only a control with that index fits.
// Case is ignored. The first shown match wins, then the first hidden one, then null, so a caller
// may be given a hidden widget.
QWidget* Session::byName(const QWidget* root, const QString& name, int index) {
    if (!root) return nullptr;
    QWidget* hidden = nullptr;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        forms::Control* control = forms::controlOf(widget);
        const QString own = control ? control->name() : widget->objectName();
        if (own.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (index >= 0 && !(control && control->index() == index)) continue;
        // A shown control before a hidden one of the same name (a row's parts share the form's names).
        if (widget->isVisible()) return widget;
        if (!hidden) hidden = widget;
    }
    return hidden;
}

// Goes from the particular kinds of widget to the general Caption member. Plain buttons lose their
// mnemonic mark; a Caption that cannot be read gives an empty text.
QString Session::captionOf(const QWidget* widget) {
    if (!widget) return {};
    if (auto* button = qobject_cast<const garvent::ControlCmdButton*>(widget)) return button->Caption();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().remove(u'&');
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    forms::Control* control = forms::controlOf(const_cast<QWidget*>(widget));
    if (control && control->hasMember(QStringLiteral("Caption"))) {
        try {
            return vb::CStr(control->getMember(QStringLiteral("Caption")));
        } catch (...) {
            return {};
        }
    }
    return {};
}

// Compares the whole text of column 0. It does not stop at the first hit: each matching row in the
// shown lists is clicked.
bool Session::clickListEntry(const QWidget* root, const QString& text) {
    bool clicked = false;
    for (QAbstractItemView* list : root->findChildren<QAbstractItemView*>()) {
        if (!list->isVisible() || !list->model()) continue;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex item = list->model()->index(row, 0);
            if (item.data().toString() != text) continue;
            // Scrolled into view first, since the click goes to the row's place inside the
            // viewport.
            list->scrollTo(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualRect(item).center());
            clicked = true;
        }
    }
    return clicked;
}

// Takes the first shown widget whose whole caption is equal; unlike byName() it does not fall back
// to a hidden one.
QWidget* Session::byCaption(const QWidget* root, const QString& caption) {
    if (!root) return nullptr;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisible() && captionOf(widget) == caption) return widget;
    return nullptr;
}

// The main menu is left out, so its coming back after a command is not taken for a new form.
std::vector<forms::Form*> Session::shownForms() const {
    std::vector<forms::Form*> shown;
    for (forms::Form* form : forms::loadedForms())
        if (form != menu() && isShownForm(form)) shown.push_back(form);
    return shown;
}

// The forms in the snapshot are compared by address and not dereferenced, so some may have been
// closed since. Of several new ones the last in load order is returned, and null when the time
// runs out.
forms::Form* Session::waitForNewForm(const std::vector<forms::Form*>& before, int timeoutMs) {
    forms::Form* found = nullptr;
    waitFor(
        [&] {
            for (forms::Form* form : shownForms())
                if (std::find(before.begin(), before.end(), form) == before.end()) found = form;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

QRect Session::workspaceInView() const {
    const QWidget* viewport = workspace()->viewport();
    const QRect whole(QPoint(0, 0), viewport->size());
    const QScreen* screen = viewport->screen();
    if (!screen) return whole;
    const QRect available = screen->availableGeometry();
    // The screen's area is moved into viewport coordinates and cut with the viewport. A 1200×800
    // viewport whose corner is at 100,50 on a screen area of 1024×700 from 0,0 leaves 924×650 in
    // view.
    return whole & QRect(viewport->mapFromGlobal(available.topLeft()), available.size());
}

QStringList Session::wholenessProblems(forms::Form& form) const {
    QStringList problems;
    QMdiSubWindow* sub = form.subWindow();
    if (form.isMdiChild() && !sub) problems << QStringLiteral("not shown in the workspace");
    if (sub) {
        if (sub->isMinimized()) problems << QStringLiteral("shown minimised");
        // A subwindow's geometry is relative to the viewport, the same coordinates as
        // workspaceInView(), so the two compare directly.
        const QRect frame = sub->geometry();
        const QRect seen = workspaceInView();
        // Where the window fits, its whole frame lies in the part of the workspace the user sees;
        // where it does not, it starts at that part's top left edge, the rest reached by scrolling.
        const auto placed = [](int start, int length, int seenStart, int seenLength) {
            // With 924 pixels in view from 0, a window 500 wide may start at 400 but not at 500;
            // one 1100 wide must start at exactly 0.
            return length <= seenLength ? start >= seenStart && start + length <= seenStart + seenLength
                                        : start == seenStart;
        };
        if (!placed(frame.x(), frame.width(), seen.x(), seen.width()) ||
            !placed(frame.y(), frame.height(), seen.y(), seen.height()))
            problems << QStringLiteral("window at %1,%2 %3×%4 outside the workspace in view %5,%6 %7×%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(seen.x())
                            .arg(seen.y())
                            .arg(seen.width())
                            .arg(seen.height());
    }
    for (forms::Control* control : form.controls()) {
        QWidget* widget = control->widget();
        // Asks whether the control would show if the form did, so controls on hidden pages are
        // passed over.
        if (!widget->isVisibleTo(&form)) continue;
        const QString name =
            control->name() +
            (control->index() >= 0 ? QStringLiteral("(%1)").arg(control->index()) : QString());
        if (widget->width() <= 0 || widget->height() <= 0) {
            problems << name + QStringLiteral(" has no size");
            continue;
        }
        // Whole: inside each of its containers up to the form.
        for (const QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
            // Each container is checked in its own coordinates, as an inner one can cut a control
            // that the form itself would hold. The first that cuts it is reported, and the climb
            // ends at the form.
            const QRect placed(widget->mapTo(outer, QPoint(0, 0)), widget->size());
            if (!outer->rect().contains(placed)) {
                problems << name + QStringLiteral(" cut off by ") +
                                (outer == &form ? QStringLiteral("the window")
                                                : QString::fromLatin1(outer->metaObject()->className()) +
                                                      QStringLiteral(" ") + outer->objectName());
                break;
            }
            if (outer == &form) break;
        }
    }
    // Every caption of one line whole in its label (the option groups' and the controls' own labels
    // among them).
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!label->isVisibleTo(&form) || label->wordWrap() || text.isEmpty() || text.contains(u'\n'))
            continue;
        // A text needing 84 pixels in a label with 80 inside its margins is reported as cut.
        // Wrapped and multi-line labels are skipped above, since the width of one line says
        // nothing about them.
        const int needed = label->fontMetrics().horizontalAdvance(text);
        if (needed > label->contentsRect().width())
            problems << QStringLiteral("caption '%1' cut (%2 pixels wide in %3)")
                            .arg(text)
                            .arg(needed)
                            .arg(label->contentsRect().width());
    }
    return problems;
}

// Goes through the widgets rather than form.controls(), so as to reach the date controls inside
// repeater rows.
QStringList Session::dateRowProblems(forms::Form& form) const {
    QStringList problems;
    // The form's own date controls and those of the rows its repeaters show.
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        auto* date = dynamic_cast<sorvik::ControlHizuke*>(widget);
        if (!date || !date->isVisibleTo(&form)) continue;
        const QString name =
            date->name() + (date->index() >= 0 ? QStringLiteral("(%1)").arg(date->index()) : QString());
        if (date->Reki() != sorvik::和暦) problems << name + QStringLiteral(" shows western years");
        // Direct children only: their geometry is in the date control's coordinates and can be
        // held against its rect().
        for (const QWidget* part : date->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!part->isVisibleTo(date) || part->width() <= 0) continue;
            // A caption label left empty takes no room.
            if (const auto* label = qobject_cast<const QLabel*>(part); label && label->text().isEmpty())
                continue;
            const QString what = name + u' ' +
                                 (part->objectName().isEmpty()
                                      ? captionOf(part) + QStringLiteral(" (") +
                                            QString::fromLatin1(part->metaObject()->className()) + u')'
                                      : part->objectName());
            if (!date->rect().contains(part->geometry()))
                problems << what + QStringLiteral(" cut off by its date control");
            else if (form.isVisible() && part->isVisible()) {
                // What covers a part can be asked only while the form is on screen, hence the
                // condition; a point where no widget is found is not reported.
                const QWidget* hit = screenshot::widgetAtCentreOf(*part);
                if (hit && hit != part && !part->isAncestorOf(hit))
                    problems << what + QStringLiteral(" covered by ") +
                                    QString::fromLatin1(hit->metaObject()->className()) + u' ' +
                                    hit->objectName();
            }
        }
    }
    return problems;
}

void Session::chooseEraDates() {
    forms::Form* information = openFromMenu(1, 3);
    ASSERT_NE(information, nullptr) << "会社情報";
    QWidget* format = byName(information, QStringLiteral("ControlSPOption1"), 0);
    ASSERT_NE(format, nullptr);
    click(byCaption(format, QStringLiteral("和暦")));
    click(byCaption(information, QStringLiteral("登録")));
    // Saving may replace the menu, so the next command has to wait for it.
    ASSERT_TRUE(waitForMenu());
    expectNoUnexpectedBoxes(QStringLiteral("和暦 chosen"));
}

QString Session::screenshot(const QString& name, QWidget* window) {
    const QString test = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folders are made first. A picture "a" of case T on "offscreen" becomes
    // offscreen/T/a.png, so cases do not overwrite each other.
    const QString relative = displayKind() + u'/' + test + u'/' + name;
    QDir().mkpath(screenshot::folder() + u'/' + displayKind() + u'/' + test);
    // A null window or a widget inside another window gives a picture of the whole frame.
    screenshot::save(window && window->isWindow() ? *window : static_cast<QWidget&>(frame()), relative);
    return screenshot::folder() + u'/' + relative + QStringLiteral(".png");
}

void Session::expectNoUnexpectedBoxes(const QString& when) {
    // Both lists are emptied as they are read, so a later check reports just what came after this
    // one.
    const QStringList boxes = services->takeUnexpected() + modals->takeUnexpected();
    EXPECT_TRUE(boxes.isEmpty()) << when.toStdString() << ": "
                                 << boxes.join(QStringLiteral(" / ")).toStdString();
}

}  // namespace e2e
