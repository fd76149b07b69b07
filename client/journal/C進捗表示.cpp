#include "client/journal/C進捗表示.h"

#include <QApplication>
#include <algorithm>
#include <ctime>

#include "common/ui/frmキャンセル.h"
#include "runtime/forms/Yield.h"

namespace {
// During a copy the window is painted and pending events run (a click on キャンセル among them) once
// this many milliseconds have passed since the last time: a paint costs as much as copying many
// rows, and changes faster than this cannot be seen.
constexpr qint64 kRefreshMs = 25;
// A step is painted at once only when the bar has not been painted at once for this long: the bar
// moves by whole steps, and one shown within a tenth of a second is still seen as it happens, while
// each paint of the bar costs about a millisecond. A quick run shows its first step at once and
// the rest with the next events; a slow one shows every step as it starts.
constexpr qint64 kStepPaintMs = 100;
// The fraction done is shown once the copy has run this long: the rows are counted by a query of
// their own, which a copy that ends sooner is spared (its window shows 0% until then).
constexpr qint64 kCountAfterMs = 200;

C進捗表示::Clock& injectedClock() {
    static C進捗表示::Clock clock;
    return clock;
}

qint64 msOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

qint64 nowMs() { return injectedClock() ? injectedClock()() : msOf(CLOCK_MONOTONIC); }

// How far the coarse clock (the steady clock as it stood at the system's last tick) may read behind
// the steady clock: a tick, rounded up, and a millisecond for cutting both readings to whole
// milliseconds; -1 when the system cannot tell.
qint64 coarseLagMs() {
    static const qint64 lag = [] {
        timespec tick{};
        if (clock_getres(CLOCK_MONOTONIC_COARSE, &tick) != 0) return qint64(-1);
        return qint64(tick.tv_sec) * 1000 + (tick.tv_nsec + 999999) / 1000000 + 1;
    }();
    return lag;
}

// Whether kRefreshMs have passed since `since`. Asked for every row copied, where reading the steady
// clock costs more than the rest of the check (tens of nanoseconds, thousands of times a copy). The
// coarse clock reads in a few: while it shows the refresh more than its lag away, the steady clock
// does too, and is not read.
bool refreshDue(qint64 since) {
    const qint64 lag = injectedClock() ? -1 : coarseLagMs();
    if (lag >= 0 && msOf(CLOCK_MONOTONIC_COARSE) + lag - since < kRefreshMs) return false;
    return nowMs() - since >= kRefreshMs;
}

// The copy window the program keeps, until the program ends.
QPointer<frmキャンセル>& keptWindow() {
    static QPointer<frmキャンセル> window;
    return window;
}

frmキャンセル* keepNewWindow() {
    auto* window = new frmキャンセル;
    keptWindow() = window;
    if (qApp) QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [window] { delete window; });
    return window;
}

}  // namespace

void C進捗表示::setClock(Clock clock) { injectedClock() = std::move(clock); }

C進捗表示::C進捗表示(QProgressBar* bar) : bar_(bar) {
    if (!keptWindow()) keepNewWindow();
}

C進捗表示::~C進捗表示() { copyEnded(); }

frmキャンセル* C進捗表示::windowForCopy() {
    frmキャンセル* kept = keptWindow();
    if (kept && !kept->isLoaded()) return kept;
    // A window still loaded goes once it is unloaded.
    if (kept) kept->setDestroyOnUnload(true);
    return keepNewWindow();
}

void C進捗表示::SetValue(int32_t step) {
    if (!bar_) return;
    // A new value paints the bar at once, unless it was painted less than kStepPaintMs ago: then the
    // value is painted with the next events.
    const qint64 now = nowMs();
    if (barPainted_ != kNever && now - barPainted_ < kStepPaintMs) {
        bar_->setUpdatesEnabled(false);
        bar_->setValue(step);
        bar_->setUpdatesEnabled(true);  // schedules the paint
        return;
    }
    bar_->setValue(step);
    barPainted_ = now;
}

void C進捗表示::copyStarted(std::function<int32_t()> count) {
    copyEnded();
    cancel_ = false;
    count_ = std::move(count);
    total_ = -1;
    copied_ = 0;
    shownPercent_ = 0;
    window_ = windowForCopy();
    frmキャンセル* window = window_;
    window->キャンセルボタンクリック.connect([this] { cancel_ = true; });
    window->setCaption(QStringLiteral("データ読込中"));
    window->showForm();
    copying_ = true;
    window->setLabel経過Caption(QStringLiteral("0%"));
    started_ = nowMs();
    refresh();
}

bool C進捗表示::copyProgress(int32_t copied) {
    copied_ = copied;
    if (refreshed_ != kNever && refreshDue(refreshed_)) refresh();
    return !cancel_;
}

void C進捗表示::refresh() {
    const qint64 now = nowMs();
    refreshed_ = now;
    frmキャンセル* window = this->window();
    if (!window) return forms::doEvents();
    if (total_ < 0 && count_ && now - started_ >= kCountAfterMs) total_ = count_();
    if (total_ >= 0) {
        const int percent = total_ > 0 ? int(std::min<qint64>(100, qint64(copied_) * 100 / total_)) : 0;
        if (percent != shownPercent_) {
            shownPercent_ = percent;
            window->setLabel経過Caption(QString::number(percent) + QStringLiteral("%"));
        }
    }
    window->setProgressBar値(float(shownPercent_) / 100.0F);  // lets pending events run
}

void C進捗表示::copyEnded() {
    count_ = nullptr;  // it reads the copy's own query
    refreshed_ = kNever;
    if (!copying_) return;
    copying_ = false;
    if (!window_) return;
    window_->キャンセルボタンクリック.disconnectAll();
    window_->hide();
    window_->unload();
}
