/*
 * Gives the current time, or a fixed moment while one is set. The moment is shared by the whole
 * process, and each method holds the same mutex while it touches it.
 */
#include "runtime/vb/Clock.h"

#include <mutex>
#include <optional>

namespace vb {

namespace {

std::mutex& clockMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers must hold clockMutex, because this hands out a reference to the shared moment itself.
std::optional<QDateTime>& fixedMoment() {
    static std::optional<QDateTime> moment;
    return moment;
}

}  // namespace

QDateTime Clock::now() {
    std::lock_guard lock(clockMutex());
    return fixedMoment() ? *fixedMoment() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& moment) {
    std::lock_guard lock(clockMutex());
    fixedMoment() = moment;
}

void Clock::reset() {
    std::lock_guard lock(clockMutex());
    fixedMoment().reset();
}

bool Clock::isFixed() {
    std::lock_guard lock(clockMutex());
    return fixedMoment().has_value();
}

}  // namespace vb
