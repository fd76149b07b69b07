#include "runtime/report/LayoutProgress.h"

#include <optional>

#include "runtime/vb/Clock.h"

namespace report {

namespace {

LayoutProgressMaker& maker() {
    static LayoutProgressMaker make;
    return make;
}

// The start of the LayoutCommand open; none when there is none.
std::optional<QDateTime>& commandStart() {
    static std::optional<QDateTime> start;
    return start;
}

constexpr qint64 kQuietMs = 1000;
// How often a progress shown is told: often enough for the bar and the cancel button to answer.
constexpr qint64 kTellMs = 50;
// The clock is read on every so many calls only: a call comes with every row laid out.
constexpr int kCallsPerLook = 16;

}  // namespace

void setLayoutProgress(LayoutProgressMaker make) { maker() = std::move(make); }

LayoutCommand::LayoutCommand() : outermost_(!commandStart()) {
    if (outermost_) commandStart() = vb::Clock::now();
}

LayoutCommand::~LayoutCommand() {
    if (outermost_) commandStart().reset();
}

LongLayoutWatch::LongLayoutWatch(QString caption)
    : caption_(std::move(caption)), start_(commandStart().value_or(vb::Clock::now())) {}

bool LongLayoutWatch::operator()(double fraction) {
    if (++calls_ % kCallsPerLook != 0) return true;
    const QDateTime now = vb::Clock::now();
    if (!progress_) {
        if (!maker() || start_.msecsTo(now) < kQuietMs) return true;
        progress_ = maker()(caption_);
        if (!progress_) return true;
    } else if (told_.msecsTo(now) < kTellMs) {
        return true;
    }
    told_ = now;
    return progress_->advance(fraction);
}

}  // namespace report
