#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "e2e/E2E.h"

namespace forms {
class Form;
class ScriptedServices;
struct MessageBoxRequest;
}  // namespace forms

namespace walk {

class CrashLog;
class ModalGuard;

// A command of the main menu: its page and F-key (0: the メモ button, clicked).
struct MenuCommand {
    int page;
    int key;
    QString caption;
};

// What the walk found: the kind of fault, where, and what it saw.
struct Finding {
    QString kind;  // "box", "english", "placement", "alt-key", "date-zero"
    QString window;
    long step = 0;
    QString text;
};

// A control that opened a further window when clicked (a button of the system's or of a toolbar).
struct Opener {
    QPointer<QWidget> control;
    QString caption;
};

// A control the walk does not touch while a fault it leads to is being mended (ORVANTA_WALK_AVOID,
// entries "form:control" or "form:control:key", comma-separated): no click on it, no key while it has
// the focus, and not the key (with or without Shift) while its form has the focus.
struct Avoided {
    QString form;
    QString control;  // its name with its index, "cmdButton(11)"
    QString key;      // "F11", or empty
};

// The random walk through the program: every main-menu window opened in turn and given random keys
// and clicks from one seed, its further windows opened and closed twice, then closed; some opened
// again. The run is the same for the same seed.
class RandomWalk : public e2e::Session {
protected:
    RandomWalk();
    ~RandomWalk() override;

    // The company the walk runs on: slips in three departments, templates, payables, logged into.
    void prepareCompany();
    // The walk itself, `events` random keys and clicks spread over the windows.
    void walk(uint32_t seed, int events);
    const std::vector<Finding>& findings() const { return findings_; }

private:
    void walkWindow(const MenuCommand& command, int events);
    forms::Form* openCommand(const MenuCommand& command);
    void randomEvents(QPointer<forms::Form>& window, const MenuCommand& command, int events);
    void oneEvent();
    void randomKey(QWidget* target);
    void randomClick();
    void reopenFurtherWindows();
    void closeFurtherWindows(forms::Form* keep);
    bool closeBy(forms::Form* window, bool closeBox);
    bool closeByBox(forms::Form* window);
    bool closeByButton(forms::Form* window);
    void lookAtNewWindows();
    void checkPlacement(forms::Form& form);
    void onBox(const forms::MessageBoxRequest& request);
    void note(const QString& kind, const QString& text);
    void step(const QString& what);
    bool backAtMenu();

    // The windows the walk may reach now: the window under test and the ones it opened.
    std::vector<QWidget*> reachable() const;
    // A window the walk leaves alone (ORVANTA_WALK_HANDS_OFF names them): it gets no key or click
    // and is not closed by the walk; its owner closes it.
    bool isHandsOff(const forms::Form* form) const;
    bool isAvoided(const QWidget* control) const;
    bool isAvoidedKey(const QWidget* focus, Qt::Key key) const;
    QWidget* keyTarget() const;
    QString where() const;

    std::mt19937 rng_;
    std::mt19937 boxRng_;
    std::unique_ptr<forms::ScriptedServices> boxes_;
    std::unique_ptr<CrashLog> log_;
    std::unique_ptr<ModalGuard> guard_;
    std::vector<Finding> findings_;
    QPointer<forms::Form> window_;
    QString windowCaption_;
    std::vector<QPointer<forms::Form>> known_;
    // Windows a window before left open (they refused to close): neither walked nor new.
    std::vector<QPointer<forms::Form>> stale_;
    // Windows that refused to close: not asked again.
    std::vector<QPointer<forms::Form>> refused_;
    std::vector<Opener> openers_;
    Opener lastClicked_;
    QElapsedTimer clock_;
    long steps_ = 0;
    bool trace_ = false;
    QStringList handsOff_;
    std::vector<Avoided> avoided_;  // every step written to standard error (ORVANTA_WALK_TRACE)
    QString scratch_;
};

// Whether a box reports a fault of the program rather than telling its user something: it holds an
// error line (a procedure, its error number and the description, tab-separated), or English text.
bool isInternalErrorText(const QString& text);
bool hasEnglishText(const QString& text);

}  // namespace walk
