/*
 * Counts the open scopes in one global depth and queues actions that arrive while it is above
 * zero. Closing the outermost scope starts a zero-delay timer, which drains the queue from the
 * event loop.
 */
#include "runtime/forms/Yield.h"

#include <QCoreApplication>
#include <QTimer>
#include <deque>

namespace forms {

namespace {

int g_depth = 0;
std::deque<std::function<void()>> g_pending;

void armSettling() {
    if (g_pending.empty() || !QCoreApplication::instance()) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { settlePending(); });
}

}  // namespace

YieldScope::YieldScope() { ++g_depth; }

YieldScope::~YieldScope() {
    if (--g_depth == 0) armSettling();
}

bool isYielding() { return g_depth > 0; }

void doEvents() {
    YieldScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void runWhenSettled(std::function<void()> action) {
    if (!isYielding()) {
        action();
        return;
    }
    g_pending.push_back(std::move(action));
}

void settlePending() {
    while (!isYielding() && !g_pending.empty()) {
        // Taken off the queue before it runs, so a nested drain cannot run it twice.
        auto action = std::move(g_pending.front());
        g_pending.pop_front();
        action();
    }
}

}  // namespace forms
