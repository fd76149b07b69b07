#include "runtime/report/LayoutProgress.h"

#include "runtime/ado/ReadSteps.h"
#include "runtime/vb/Clock.h"

namespace report {

namespace {

LayoutProgressMaker& maker() {
    static LayoutProgressMaker make;
    return make;
}

// The watch of the LayoutCommand open; none when there is none.
std::weak_ptr<LongLayoutWatch>& commandWatch() {
    static std::weak_ptr<LongLayoutWatch> watch;
    return watch;
}

constexpr qint64 kQuietMs = 1000;
// How often a progress shown is told: often enough for the bar and the cancel button to answer.
constexpr qint64 kTellMs = 50;
// The clock is read on every so many calls only: a call comes with every row laid out.
constexpr int kCallsPerLook = 16;

}  // namespace

void setLayoutProgress(LayoutProgressMaker make) { maker() = std::move(make); }

LayoutCommand::LayoutCommand(const QString& caption, Reading reading) : watch_(commandWatch().lock()) {
    if (watch_) return;
    watch_ = std::make_shared<LongLayoutWatch>(caption);
    commandWatch() = watch_;
    const bool shown = reading == Reading::WholeWork;
    steps_ = std::make_unique<ado::ReadSteps>(
        [watch = watch_, shown](double fraction) { return watch->look(shown ? fraction : 0); });
}

LayoutCommand::~LayoutCommand() {
    if (steps_) commandWatch().reset();
}

bool LayoutCommand::cancelled() const { return watch_->cancelled(); }

void commandStep() {
    if (const std::shared_ptr<LongLayoutWatch> watch = commandWatch().lock()) watch->look(0);
}

LongLayoutWatch::LongLayoutWatch(QString caption) : caption_(std::move(caption)), start_(vb::Clock::now()) {}

std::shared_ptr<LongLayoutWatch> LongLayoutWatch::forLayout(const QString& caption) {
    if (std::shared_ptr<LongLayoutWatch> watch = commandWatch().lock()) return watch;
    return std::make_shared<LongLayoutWatch>(caption);
}

bool LongLayoutWatch::operator()(double fraction) {
    // A キャンセル pressed before the layout (while its rows were copied) stops it at its first row.
    if (cancelled_) return false;
    if (++calls_ % kCallsPerLook != 0) return true;
    return look(fraction);
}

bool LongLayoutWatch::look(double fraction) {
    const QDateTime now = vb::Clock::now();
    if (!progress_) {
        if (!maker() || start_.msecsTo(now) < kQuietMs) return true;
        progress_ = maker()(caption_);
        if (!progress_) return true;
    } else if (told_.msecsTo(now) < kTellMs) {
        return !cancelled_;
    }
    told_ = now;
    cancelled_ = !progress_->advance(fraction);
    return !cancelled_;
}

}  // namespace report
