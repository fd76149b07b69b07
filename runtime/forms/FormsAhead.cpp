/*
 * Keeps hidden forms in a list by kind, so that an opening can be served without building its
 * widgets. Taking a form removes its entry and sets a single-shot timer on the application object,
 * so the replacement is built from the event loop. The list and the drop counter are plain statics
 * without a lock.
 */
#include "runtime/forms/FormsAhead.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "runtime/forms/Form.h"

namespace forms {

namespace {

// What the application gave every widget made: a kept form made under other values is dropped.
struct Ambient {
    // A deleted style reads as null here, so a new style at the same address is not mistaken for
    // it.
    QPointer<QStyle> style;
    qint64 palette = 0;
    QFont font;

    static Ambient now() {
        return {QApplication::style(), QApplication::palette().cacheKey(), QApplication::font()};
    }
    bool operator==(const Ambient& other) const {
        return style == other.style && palette == other.palette && font == other.font;
    }
};

struct KeptForm {
    QString kind;
    Ambient ambient;
    std::unique_ptr<Form> form;
};

// Counts the calls of dropFormsMadeAhead: a making asked for before one makes nothing.
uint64_t g_drops = 0;

std::vector<KeptForm>& keptForms() {
    static std::vector<KeptForm> kept;
    return kept;
}

// Kept forms are widgets: they go before the application does.
void dropFormsAtExit() {
    static const bool registered = [] {
        qAddPostRoutine(dropFormsMadeAhead);
        return true;
    }();
    (void)registered;
}

void makeFormAhead(const QString& kind, const FormMaker& make, uint64_t drops) {
    // Checked when the timer fires, not when it was set: two requests within the delay still leave
    // one form, and a request made at count 0 makes nothing once a drop has raised it to 1.
    if (drops != g_drops || QCoreApplication::closingDown() || hasFormMadeAhead(kind)) return;
    dropFormsAtExit();
    keptForms().push_back({kind, Ambient::now(), make()});
}

}  // namespace

bool hasFormMadeAhead(const QString& kind) {
    const std::vector<KeptForm>& kept = keptForms();
    return std::any_of(kept.begin(), kept.end(), [&](const KeptForm& k) { return k.kind == kind; });
}

std::unique_ptr<Form> takeFormMadeAhead(const QString& kind, const FormMaker& make) {
    std::vector<KeptForm>& kept = keptForms();
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const KeptForm& k) { return k.kind == kind; });
    std::unique_ptr<Form> form;
    if (found != kept.end()) {
        if (found->ambient == Ambient::now()) form = std::move(found->form);
        // The entry goes even when its ambient no longer matches: the outdated form is deleted
        // with it.
        kept.erase(found);
    }
    if (!form) form = make();
    makeFormAheadSoon(kind, make);
    return form;
}

void makeFormAheadSoon(const QString& kind, const FormMaker& make) {
    QTimer::singleShot(kFormAheadDelayMs, qApp,
                       [kind, make, drops = g_drops] { makeFormAhead(kind, make, drops); });
}

void dropFormsMadeAhead() {
    ++g_drops;
    keptForms().clear();
}

}  // namespace forms
