#include "RandomWalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "CrashLog.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Errors.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/SSTab.h"
#include "support/widgets/ScriptedServices.h"

namespace walk {

namespace {

// A walk that has stopped taking steps for this long hangs.
constexpr int kStallSeconds = 90;
// The program runs its pending work between two steps for this long.
constexpr int kSettleMs = 15;

// Every command of the main menu, in the order walked: the screens that change the company's data
// wholesale (page 7) and the ones that replace the menu itself (company choice, data source) last.
const std::vector<MenuCommand>& menuCommands() {
    static const std::vector<MenuCommand> commands = [] {
        std::vector<MenuCommand> list;
        const int keys[] = {0, 0, 7, 6, 7, 4, 7, 7};
        for (int page = 2; page <= 6; ++page)
            for (int key = 1; key <= keys[page]; ++key) list.push_back({page, key, {}});
        list.push_back({1, 3, {}});
        list.push_back({1, 0, QStringLiteral("メモ")});
        for (int key = 1; key <= keys[7]; ++key) list.push_back({7, key, {}});
        list.push_back({1, 1, {}});
        list.push_back({1, 2, {}});
        return list;
    }();
    return commands;
}

QString commandName(const MenuCommand& c) {
    return c.key ? QStringLiteral("%1-F%2").arg(c.page).arg(c.key) : c.caption;
}

// The keys a user presses, by kind; the kinds are drawn by their weights, then a key of the kind.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;  // a character an input method hands over (kana), or a pasted text
    bool paste = false;
};

Stroke press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {key, modifiers, {}, false};
}

std::vector<Stroke> strokesOf(int kind) {
    std::vector<Stroke> strokes;
    switch (kind) {
        case 0:  // text
            for (char c = '0'; c <= '9'; ++c) strokes.push_back(press(Qt::Key(c)));
            for (char c = 'A'; c <= 'Z'; ++c) strokes.push_back(press(Qt::Key(c)));
            for (const QString& kana : QStringLiteral("ア イ カ ｱ ｶﾞ あ 売 上").split(u' '))
                strokes.push_back({Qt::Key_unknown, Qt::NoModifier, kana, false});
            break;
        case 1:  // moving
            for (Qt::Key k :
                 {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                  Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End})
                strokes.push_back(press(k));
            strokes.push_back(press(Qt::Key_Backtab, Qt::ShiftModifier));
            break;
        case 2:  // commands
            for (int f = 0; f < 12; ++f) {
                strokes.push_back(press(Qt::Key(Qt::Key_F1 + f)));
                strokes.push_back(press(Qt::Key(Qt::Key_F1 + f), Qt::ShiftModifier));
            }
            break;
        case 3:  // the menu's page keys
            for (char c = '0'; c <= '9'; ++c) strokes.push_back(press(Qt::Key(c), Qt::AltModifier));
            break;
        case 4:  // pasted text with a tab and a line break
            for (const QString& text :
                 {QStringLiteral("1000\t500\n"), QStringLiteral("摘要\tﾃｽﾄ\n2"), QStringLiteral("\n\t613\n")})
                strokes.push_back({Qt::Key_V, Qt::ControlModifier, text, true});
            break;
        default:
            strokes.push_back(press(Qt::Key_Escape));
    }
    return strokes;
}

constexpr int kKindWeights[] = {40, 28, 16, 6, 4, 2};

QString describe(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    QStringList names;
    for (const QWidget* p = w; p && !qobject_cast<const forms::Form*>(p); p = p->parentWidget())
        if (forms::Control* c = forms::controlOf(const_cast<QWidget*>(p)); c && !c->name().isEmpty())
            names << c->name() + (c->index() >= 0 ? QStringLiteral("(%1)").arg(c->index()) : QString());
    const forms::Form* form = nullptr;
    for (const QWidget* p = w; p && !form; p = p->parentWidget()) form = qobject_cast<const forms::Form*>(p);
    const QString own =
        names.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : names.join(u'<');
    return (form ? form->name() + u':' : QString()) + own;
}

bool isShown(const forms::Form* form) {
    if (!form || !form->isLoaded() || !form->isVisible()) return false;
    const QMdiSubWindow* sub = form->subWindow();
    return !sub || sub->isVisible();
}

// A widget a person can click: the system's controls, buttons, boxes, lists and grids.
bool isClickable(QWidget* w) {
    if (!w->isVisible() || !w->isEnabled() || w->width() < 2 || w->height() < 2) return false;
    return forms::controlOf(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w) ||
           qobject_cast<QPlainTextEdit*>(w);
}

// The line edit of a date control's year, month or day box the widget lies in, when it takes typing (a
// locked date, as a slip's before 編集, rightly keeps its number).
QLineEdit* dateBoxOf(QWidget* w) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit || edit->isReadOnly()) return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (dynamic_cast<sorvik::ControlHizuke*>(p)) return edit;
    return nullptr;
}

}  // namespace

bool isInternalErrorText(const QString& text) {
    static const QRegularExpression errorLine(QStringLiteral("[^\\t\\n]+\\t-?\\d+\\t"));
    if (errorLine.match(text).hasMatch()) return true;
    // The data runtime's own description of a fault, shown without its procedure ("BOF と EOF の…").
    for (int32_t number :
         {ado::err::kBadArgument, ado::err::kNoCurrentRecord, ado::err::kNotAllowedInContext,
          ado::err::kNotSupported, ado::err::kItemNotFound, ado::err::kObjectClosed, ado::err::kObjectOpen,
          ado::err::kMultipleStep, ado::err::kRowChanged, ado::err::kDeletedRow})
        if (text.contains(ado::err::description(number))) return true;
    return false;
}

bool hasEnglishText(const QString& text) {
    // Two words of Latin letters in a row, each with a small letter ("Type mismatch", "Multiple-step
    // operation"); names like "SQL" or a lone "OK" are no English sentence.
    static const QRegularExpression words(QStringLiteral("\\b[A-Za-z][a-z]+(?:[ -][A-Za-z][a-z]+)+\\b"));
    return words.match(text).hasMatch();
}

// Modal loops the walk's own step has entered (a dialog's exec, a modal form's loop) hold the
// walk's next step back: while one runs, this guard types a few keys into it, then Esc, then closes
// it, so that the step returns. Its keys come from a generator seeded by the step, so a run repeats.
class ModalGuard : public QObject {
public:
    ModalGuard(uint32_t seed, std::function<void(const QString&)> step)
        : seed_(seed), step_(std::move(step)) {
        timer_.setInterval(25);
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    void enter(long step) {
        busy_ = true;
        rng_.seed(seed_ + uint32_t(step));
        current_ = nullptr;
    }
    void leave() { busy_ = false; }

private:
    void look() {
        if (!busy_) return;
        QWidget* modal = QApplication::activePopupWidget();
        if (!modal) modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (modal != current_) {
            current_ = modal;
            ticks_ = 0;
            step_(QStringLiteral("modal loop in ") + describe(modal) + u' ' + modal->windowTitle());
        }
        ++ticks_;
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        static const Qt::Key keys[] = {Qt::Key_1, Qt::Key_A, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return};
        if (ticks_ <= 3) {
            const Qt::Key key = keys[std::uniform_int_distribution<int>(0, 4)(rng_)];
            step_(QStringLiteral("modal key %1").arg(QKeySequence(key).toString()));
            QTest::keyClick(target, key);
        } else if (ticks_ == 5) {
            QTest::keyClick(target, Qt::Key_Escape);
        } else if (ticks_ == 8) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        } else if (ticks_ >= 12) {
            modal->hide();
        }
    }

    uint32_t seed_;
    std::function<void(const QString&)> step_;
    std::mt19937 rng_;
    QTimer timer_;
    QPointer<QWidget> current_;
    int ticks_ = 0;
    bool busy_ = false;
};

RandomWalk::RandomWalk() = default;
RandomWalk::~RandomWalk() = default;

void RandomWalk::step(const QString& what) {
    if (log_) log_->step(what);
    if (trace_) std::fprintf(stderr, "%ld %lld %s\n", steps_, clock_.elapsed(), qPrintable(what));
}

void RandomWalk::note(const QString& kind, const QString& text) {
    for (const Finding& f : findings_)
        if (f.kind == kind && f.window == windowCaption_ && f.text == text) return;
    findings_.push_back({kind, windowCaption_, steps_, text});
    std::fprintf(stderr, "random walk: %s in %s at step %ld: %s\n", qPrintable(kind),
                 qPrintable(windowCaption_), steps_, qPrintable(text));
}

void RandomWalk::onBox(const forms::MessageBoxRequest& request) {
    step(QStringLiteral("box: ") + QString(request.prompt).replace(u'\n', u' ').left(80));
    if (isInternalErrorText(request.prompt))
        note(QStringLiteral("box"), request.prompt);
    else if (hasEnglishText(request.prompt))
        note(QStringLiteral("english"), request.prompt);
    const std::vector<int> answers = request.answers();
    int chosen = answers[std::uniform_int_distribution<size_t>(0, answers.size() - 1)(boxRng_)];
    // A box asking whether to end the program is answered no: the walk leaves the program's own end
    // alone, as it leaves the main menu's 終了.
    if (request.prompt.contains(QStringLiteral("プログラムを終了しますか")) &&
        std::find(answers.begin(), answers.end(), forms::answer::No) != answers.end())
        chosen = forms::answer::No;
    boxes_->answers.push_back(chosen);
}

void RandomWalk::walk(uint32_t seed, int events) {
    std::printf("random walk: seed %u, %d events (ORVANTA_WALK_SEED=%u repeats this run)\n", seed, events,
                seed);
    std::fflush(stdout);
    trace_ = qEnvironmentVariableIsSet("ORVANTA_WALK_TRACE");
    handsOff_ = qEnvironmentVariable("ORVANTA_WALK_HANDS_OFF").split(u',', Qt::SkipEmptyParts);
    for (const QString& entry : qEnvironmentVariable("ORVANTA_WALK_AVOID").split(u',', Qt::SkipEmptyParts))
        avoided_.push_back({entry.section(u':', 0, 0), entry.section(u':', 1, 1), entry.section(u':', 2, 2)});
    clock_.start();
    rng_.seed(seed);
    boxRng_.seed(seed ^ 0x5bd1e995u);
    log_ = std::make_unique<CrashLog>(seed, kStallSeconds);
    guard_ = std::make_unique<ModalGuard>(seed, [this](const QString& s) { step(s); });
    boxes_ = std::make_unique<forms::ScriptedServices>();
    boxes_->onMessage = [this](const forms::MessageBoxRequest& r) { onBox(r); };

    // ORVANTA_WALK_ONLY ("3-F1,2-F7") keeps the walk to the windows of those commands.
    const QStringList only = qEnvironmentVariable("ORVANTA_WALK_ONLY").split(u',', Qt::SkipEmptyParts);
    std::vector<MenuCommand> commands;
    for (const MenuCommand& c : menuCommands())
        if (only.isEmpty() || only.contains(commandName(c))) commands.push_back(c);
    // A quarter of the windows is opened again after the round, each with half the events.
    std::vector<MenuCommand> again;
    for (const MenuCommand& c : commands)
        if (c.page != 1 && std::uniform_int_distribution<int>(0, 3)(rng_) == 0) again.push_back(c);
    const int share = std::max(1, int(events / (commands.size() + again.size() / 2.0)));
    for (const MenuCommand& c : commands) {
        if (!running()) break;
        walkWindow(c, share);
    }
    for (const MenuCommand& c : again) {
        if (!running()) break;
        walkWindow(c, share / 2);
    }
    std::printf("random walk: %ld steps, %zu findings\n", steps_, findings_.size());
    boxes_.reset();
    guard_.reset();
    log_.reset();
}

// The command by its keys (メモ by a click) with the main menu brought forward as by a click on its
// title bar.
forms::Form* RandomWalk::openCommand(const MenuCommand& command) {
    if (!running() || !menu()) return nullptr;
    const auto before = shownForms();
    ++steps_;
    guard_->enter(steps_);
    if (QApplication::activeWindow() != &frame()) frame().activateWindow();
    workspace()->setActiveSubWindow(menu()->subWindow());
    settle(kSettleMs);
    // The keyboard in the menu, as after a click on its tabs.
    const auto inMenu = [this] {
        QWidget* focused = QApplication::focusWidget();
        if (focused && menu()->isAncestorOf(focused)) return focused;
        menu()->tabs()->setFocus(Qt::MouseFocusReason);
        return QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(menu());
    };
    if (command.key > 0) {
        QTest::keyClick(inMenu(), Qt::Key(Qt::Key_0 + command.page), Qt::AltModifier);
        settle(kSettleMs);
        // What the page key set off may have ended the program (a menu left open under it).
        if (running() && menu()) QTest::keyClick(inMenu(), Qt::Key(Qt::Key_F1 + command.key - 1));
    } else if (QWidget* button = byCaption(menu(), command.caption)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    guard_->leave();
    forms::Form* opened = waitForNewForm(before, 2500);
    return opened && std::find(stale_.begin(), stale_.end(), opened) == stale_.end() ? opened : nullptr;
}

void RandomWalk::walkWindow(const MenuCommand& command, int events) {
    windowCaption_ = commandName(command);
    step(QStringLiteral("open ") + windowCaption_);
    std::printf("random walk: %s\n", qPrintable(windowCaption_));
    std::fflush(stdout);
    closeFurtherWindows(nullptr);
    known_.clear();
    stale_.clear();
    for (forms::Form* f : shownForms()) stale_.push_back(f);
    forms::Form* opened = openCommand(command);
    if (!opened) {
        step(QStringLiteral("no window"));
        return;
    }
    window_ = opened;
    windowCaption_ += u' ' + opened->name();
    known_.push_back(opened);
    if (!opened->subWindow())
        note(QStringLiteral("placement"), QStringLiteral("a window of its own, outside the workspace"));
    checkPlacement(*opened);
    openers_.clear();
    randomEvents(window_, command, events);
    reopenFurtherWindows();
    closeFurtherWindows(window_);
    if (window_) {
        step(QStringLiteral("close ") + window_->name());
        if (!closeBy(window_, std::uniform_int_distribution<int>(0, 1)(rng_) == 0)) window_->unload();
    }
    backAtMenu();
}

void RandomWalk::randomEvents(QPointer<forms::Form>& window, const MenuCommand& command, int events) {
    for (int i = 0; i < events && running(); ++i) {
        // A window closed under the walk (by its 終了 key, say) is opened again for the rest.
        if (!isShown(window)) {
            closeFurtherWindows(nullptr);
            if (!backAtMenu()) return;
            step(QStringLiteral("open again ") + commandName(command));
            forms::Form* again = openCommand(command);
            if (!again) return;
            window = again;
            known_.push_back(again);
            checkPlacement(*again);
        }
        oneEvent();
    }
}

std::vector<QWidget*> RandomWalk::reachable() const {
    if (QWidget* popup = QApplication::activePopupWidget()) return {popup};
    if (QWidget* modal = QApplication::activeModalWidget()) return {modal};
    std::vector<QWidget*> windows;
    for (const QPointer<forms::Form>& f : known_)
        if (isShown(f) && f != menu() && !isHandsOff(f)) windows.push_back(f);
    return windows;
}

bool RandomWalk::isHandsOff(const forms::Form* form) const {
    return form && handsOff_.contains(form->name());
}

namespace {

const forms::Form* formOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* form = qobject_cast<const forms::Form*>(w)) return form;
    return nullptr;
}

QString nameOf(const QWidget* w) {
    forms::Control* c = forms::controlOf(const_cast<QWidget*>(w));
    if (!c) return w->objectName();
    return c->name() + (c->index() >= 0 ? QStringLiteral("(%1)").arg(c->index()) : QString());
}

}  // namespace

bool RandomWalk::isAvoided(const QWidget* control) const {
    const forms::Form* form = formOf(control);
    for (const Avoided& a : avoided_)
        for (const QWidget* w = control; w && w != form; w = w->parentWidget())
            if (form && form->name() == a.form && nameOf(w) == a.control) return true;
    return false;
}

bool RandomWalk::isAvoidedKey(const QWidget* focus, Qt::Key key) const {
    if (isAvoided(focus)) return true;
    const forms::Form* form = formOf(focus);
    for (const Avoided& a : avoided_)
        if (form && form->name() == a.form && !a.key.isEmpty() && QKeySequence(key).toString() == a.key)
            return true;
    return false;
}

// The widget the keyboard reaches, when it lies in a window the walk may reach.
QWidget* RandomWalk::keyTarget() const {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return nullptr;
    for (QWidget* w : reachable())
        if (w == focused || w->isAncestorOf(focused)) return focused;
    return nullptr;
}

QString RandomWalk::where() const { return describe(QApplication::focusWidget()); }

void RandomWalk::oneEvent() {
    ++steps_;
    lastClicked_ = {};
    QWidget* target = keyTarget();
    // Keys go where the keyboard is; without a reachable focus the user clicks first.
    if (target && std::uniform_int_distribution<int>(0, 99)(rng_) < 65)
        randomKey(target);
    else
        randomClick();
    settle(kSettleMs);
    lookAtNewWindows();
}

void RandomWalk::randomKey(QWidget* target) {
    std::discrete_distribution<int> kinds(std::begin(kKindWeights), std::end(kKindWeights));
    const int kind = kinds(rng_);
    const std::vector<Stroke> strokes = strokesOf(kind);
    const Stroke s = strokes[std::uniform_int_distribution<size_t>(0, strokes.size() - 1)(rng_)];
    if (isAvoidedKey(target, s.key)) {
        step(QStringLiteral("(avoided key at %1)").arg(where()));
        return;
    }
    QPointer<QWidget> into(target);
    // A date box given a day with its leading zero: the second digit must arrive.
    QPointer<QLineEdit> dateBox = dateBoxOf(target);
    if (dateBox && kind == 0 && std::uniform_int_distribution<int>(0, 3)(rng_) == 0) {
        step(QStringLiteral("date box %1: 0 5").arg(where()));
        guard_->enter(steps_);
        dateBox->selectAll();
        QTest::keyClick(dateBox, Qt::Key_0);
        if (dateBox) QTest::keyClick(dateBox, Qt::Key_5);
        guard_->leave();
        if (dateBox && dateBox->hasFocus() && !dateBox->text().contains(u'5'))
            note(QStringLiteral("date-zero"),
                 QStringLiteral("%1 shows \"%2\" after 0 and 5").arg(describe(dateBox), dateBox->text()));
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(target);
    const QString before = edit ? edit->text() : QString();
    step(QStringLiteral("key %1%2 at %3")
             .arg(s.text.isEmpty() || s.paste ? QKeySequence(int(s.modifiers) | s.key).toString() : s.text,
                  s.paste ? QStringLiteral(" (paste)") : QString(), where()));
    guard_->enter(steps_);
    if (s.paste) {
        QGuiApplication::clipboard()->setText(s.text);
        boxes_->clipboardText = s.text;
    }
    if (s.key == Qt::Key_unknown)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, s.text, Qt::NoModifier);
    else
        QTest::keyClick(target, s.key, s.modifiers);
    guard_->leave();
    // Alt with a digit is the menu's page key: it types nothing into the box.
    if (kind == 3 && into && edit && edit->hasFocus()) {
        const QChar digit(char(s.key));
        if (edit->text().count(digit) > before.count(digit))
            note(QStringLiteral("alt-key"), QStringLiteral("Alt+%1 typed into %2: \"%3\" -> \"%4\"")
                                                .arg(digit)
                                                .arg(describe(edit), before, edit->text()));
    }
}

void RandomWalk::randomClick() {
    const std::vector<QWidget*> windows = reachable();
    if (windows.empty()) return;
    QWidget* window = windows[std::uniform_int_distribution<size_t>(0, windows.size() - 1)(rng_)];
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isClickable(w)) controls.push_back(w);
    if (controls.empty()) return;
    QWidget* chosen = controls[std::uniform_int_distribution<size_t>(0, controls.size() - 1)(rng_)];
    QPoint at = chosen->rect().center();
    QWidget* surface = chosen;
    if (auto* view = qobject_cast<QAbstractItemView*>(chosen); view && view->model()) {
        surface = view->viewport();
        const int rows = view->model()->rowCount(view->rootIndex());
        const int columns = view->model()->columnCount(view->rootIndex());
        if (rows > 0 && columns > 0) {
            const QModelIndex cell = view->model()->index(
                std::uniform_int_distribution<int>(0, std::min(rows, 30) - 1)(rng_),
                std::uniform_int_distribution<int>(0, columns - 1)(rng_), view->rootIndex());
            const QRect place = view->visualRect(cell);
            if (surface->rect().contains(place.center())) at = place.center();
        }
    }
    // The click lands on whatever is shown at that place, as the user's does.
    QWidget* top = surface->window();
    const QPoint onTop = surface->mapTo(top, at);
    QWidget* hit = top->childAt(onTop);
    if (!hit) return;
    step(QStringLiteral("click %1").arg(describe(hit)));
    // The frame's menu bar holds the program's own end (ファイル, 終了): like the main menu's 終了,
    // it is the walk's last step, not one of its random ones.
    if (QMenuBar* bar = frame().menuBar(); hit == bar || bar->isAncestorOf(hit)) {
        step(QStringLiteral("(the frame's menu bar: left alone)"));
        return;
    }
    QWidget* control = hit;
    for (QWidget* p = hit; p && p != top; p = p->parentWidget())
        if (forms::controlOf(p) || qobject_cast<QAbstractButton*>(p)) {
            control = p;
            break;
        }
    if (isAvoided(control)) {
        step(QStringLiteral("(avoided)"));
        return;
    }
    lastClicked_ = {control, captionOf(control)};
    if (QApplication::activeWindow() != top && !QApplication::activeModalWidget()) {
        top->activateWindow();
        if (!QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, 500))
            step(QStringLiteral("the window does not come to the front"));
    }
    guard_->enter(steps_);
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(top, onTop));
    guard_->leave();
}

void RandomWalk::lookAtNewWindows() {
    for (forms::Form* form : forms::loadedForms()) {
        if (form == menu() || !isShown(form)) continue;
        if (std::find(known_.begin(), known_.end(), form) != known_.end() ||
            std::find(stale_.begin(), stale_.end(), form) != stale_.end())
            continue;
        known_.push_back(form);
        step(QStringLiteral("opened ") + form->name());
        checkPlacement(*form);
        if (lastClicked_.control && !form->isAncestorOf(lastClicked_.control) && !isHandsOff(form)) {
            bool seen = false;
            for (const Opener& o : openers_) seen = seen || o.control == lastClicked_.control;
            if (!seen) openers_.push_back(lastClicked_);
        }
    }
}

// A window opens where its user sees it: inside the workspace as it is shown, without scrolling it
// (one larger than the workspace at least with its top left corner in view); a window of its own
// inside the screen.
void RandomWalk::checkPlacement(forms::Form& form) {
    settle(kSettleMs);
    if (!isShown(&form)) return;
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (QMdiSubWindow* sub = form.subWindow()) {
        const QRect shown = sub->geometry();
        const QRect view(QPoint(0, 0), workspace()->viewport()->size());
        step(QStringLiteral("%1 at %2 in %3").arg(form.name(), text(shown), text(view)));
        const auto inView = [](int start, int length, int viewLength) {
            return start >= 0 && (length <= viewLength ? start + length <= viewLength : start == 0);
        };
        if (sub->isMinimized() || !inView(shown.x(), shown.width(), view.width()) ||
            !inView(shown.y(), shown.height(), view.height()))
            note(QStringLiteral("placement"), QStringLiteral("%1 at %2 in a workspace of %3×%4")
                                                  .arg(form.name(), text(shown))
                                                  .arg(view.width())
                                                  .arg(view.height()));
        return;
    }
    if (!form.isWindow()) return;
    const QRect available = form.screen()->availableGeometry();
    if (!available.contains(form.frameGeometry()))
        note(QStringLiteral("placement"),
             QStringLiteral("%1, a window of its own, at %2 beyond the screen %3")
                 .arg(form.name(), text(form.frameGeometry()), text(available)));
}

// The further windows found during the walk, each opened again and closed twice: first by its
// close box, then as its user closes it.
void RandomWalk::reopenFurtherWindows() {
    for (const Opener& o : std::vector<Opener>(openers_)) {
        for (int round = 0; round < 2 && running(); ++round) {
            QWidget* control = o.control;
            if (!control || !control->isVisible() || !control->isEnabled() ||
                QApplication::activeModalWidget())
                break;
            ++steps_;
            step(QStringLiteral("further window by %1 (%2), round %3")
                     .arg(describe(control), o.caption)
                     .arg(round + 1));
            const auto before = shownForms();
            lastClicked_ = {};
            guard_->enter(steps_);
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
            guard_->leave();
            forms::Form* further = waitForNewForm(before, 1500);
            lookAtNewWindows();
            if (!further) break;
            closeBy(further, round == 0);
        }
    }
}

// Every shown window but the one kept (and the main menu), the latest first.
void RandomWalk::closeFurtherWindows(forms::Form* keep) {
    const auto shown = shownForms();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        QPointer<forms::Form> f(*it);
        if (!isShown(f) || f == keep || isHandsOff(f) ||
            std::find(refused_.begin(), refused_.end(), f) != refused_.end())
            continue;
        step(QStringLiteral("close further ") + f->name());
        closeBy(f, true);
    }
}

bool RandomWalk::closeBy(forms::Form* window, bool closeBox) {
    QPointer<forms::Form> guarded(window);
    ++steps_;
    guard_->enter(steps_);
    step((closeBox ? QStringLiteral("close box of ") : QStringLiteral("close ")) + window->name());
    bool closed = closeBox ? closeByBox(window) : closeByButton(window);
    // Some windows close by their own button only.
    if (!closed && guarded && closeBox) closed = closeByButton(guarded);
    // A window in the middle of an edit refuses; its user stops the edit (中止) and closes it again.
    if (!closed && guarded)
        if (QWidget* stop = byCaption(guarded, QStringLiteral("中止")); stop && stop->isEnabled()) {
            step(QStringLiteral("中止 in ") + guarded->name());
            QTest::mouseClick(stop, Qt::LeftButton, Qt::NoModifier, stop->rect().center());
            settle(kSettleMs);
            closed = !guarded || closeByButton(guarded);
        }
    guard_->leave();
    // The program's event loop runs before the user's next step: a window closed at once is
    // destroyed then, as it is between two events of a user.
    settle(kSettleMs);
    lookAtNewWindows();
    if (!closed && guarded) {
        step(QStringLiteral("stays open"));
        refused_.push_back(guarded);
    }
    return closed;
}

// Its 終了 (with its key, "終了 F12") or 閉じる button, else its close box.
bool RandomWalk::closeByButton(forms::Form* window) {
    QPointer<forms::Form> guarded(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString caption = captionOf(w);
        if (!w->isVisible() || !w->isEnabled() ||
            !(caption == QStringLiteral("終了") || caption.startsWith(QStringLiteral("終了 ")) ||
              caption == QStringLiteral("閉じる")))
            continue;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        return waitFor([&] { return !isShown(guarded); }, 1000);
    }
    return closeByBox(window);
}

bool RandomWalk::closeByBox(forms::Form* window) {
    QPointer<forms::Form> guarded(window);
    if (QMdiSubWindow* sub = window->subWindow())
        sub->close();
    else
        window->close();
    return waitFor([&] { return !isShown(guarded); }, 1000);
}

// The main menu in front again, whatever the walk left: the company choice cancelled, a login
// answered.
bool RandomWalk::backAtMenu() {
    if (!running()) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (waitFor([this] { return menu() && menu()->isVisible() && menu()->起動完了(); }, 1500))
            return true;
        if (menu() && menu()->loginDialog() && menu()->loginDialog()->isVisible()) {
            step(QStringLiteral("log in again"));
            QTest::mouseClick(menu()->loginDialog()->passwordBox(), Qt::LeftButton);
            QTest::keyClicks(QApplication::focusWidget(), company.password);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            continue;
        }
        for (forms::Form* f : shownForms())
            if (QWidget* cancel = byCaption(f, QStringLiteral("キャンセル"))) {
                step(QStringLiteral("cancel ") + f->name());
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
    }
    step(QStringLiteral("the main menu does not come back"));
    return false;
}

}  // namespace walk
