#include "client/journal/C進捗表示.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <utility>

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
// While a copy's statement works without a row, events cannot run, so the window could not be
// drawn again should it need it: it is painted as it stands once this long has passed since events
// last ran (any paint then due was made) or since it was last painted so.
constexpr qint64 kBusyPaintMs = 200;

C進捗表示::Clock& injectedClock() {
    static C進捗表示::Clock clock;
    return clock;
}

qint64 steadyMs() {
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start.elapsed();
}

qint64 nowMs() { return injectedClock() ? injectedClock()() : steadyMs(); }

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

C進捗表示::~C進捗表示() {
    copyEnded();
    closeWindow();
}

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
    // A window held up since the last copy shows this one too.
    const bool up = shown_ && window_;
    if (!up) window_ = windowForCopy();
    frmキャンセル* window = window_;
    window->キャンセルボタンクリック.connect([this] { cancel_ = true; });
    window->setCaption(QStringLiteral("データ読込中"));
    window->setLabel経過Caption(QStringLiteral("0%"));
    copying_ = true;  // a キャンセル while the window is being shown counts
    shown_ = true;
    if (!up) window->showPainted();
    started_ = nowMs();
    refresh();
}

bool C進捗表示::copyProgress(int32_t copied) {
    copied_ = copied;
    if (refreshed_ != kNever && nowMs() - refreshed_ >= kRefreshMs) refresh();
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
    drawn_ = nowMs();
}

void C進捗表示::copyBusy() {
    if (!shown_ || !window_ || !window_->isVisible()) return;
    const qint64 now = nowMs();
    if (drawn_ != kNever && now - drawn_ < kBusyPaintMs) return;
    drawn_ = now;
    window_->repaint();  // paints, without letting any event run
}

void C進捗表示::copyEnded() {
    count_ = nullptr;  // it reads the copy's own query
    refreshed_ = kNever;
    if (!copying_) return;
    copying_ = false;
    if (window_) window_->キャンセルボタンクリック.disconnectAll();
    if (!held_) closeWindow();
}

void C進捗表示::holdCopyWindow() { held_ = true; }

void C進捗表示::releaseCopyWindow() {
    held_ = false;
    if (!copying_) closeWindow();
}

void C進捗表示::closeWindow() {
    if (!std::exchange(shown_, false) || !window_) return;
    window_->hide();
    window_->unload();
}
