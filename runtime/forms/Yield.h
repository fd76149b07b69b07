#pragma once

#include <functional>

// Letting pending events run in the middle of work (a copy, an export, a focus change), and keeping
// what those events ask for from pulling the ground from under the work that yielded.
namespace forms {

// Runs every pending event, then returns. Counts as yielding while it runs.
void doEvents();

// Marks the program as yielding for its lifetime: modal message boxes and dialogs open one, so do
// doEvents() and long operations that call it repeatedly.
class YieldScope {
public:
    YieldScope();
    ~YieldScope();
    YieldScope(const YieldScope&) = delete;
    YieldScope& operator=(const YieldScope&) = delete;
};

// True while any YieldScope is open.
bool isYielding();

// Runs the action at once when the program is not yielding; otherwise once it is back in its main
// event loop with nothing yielding. Unloading a form goes through here, so that a screen is never
// torn down while code further up the stack is still working on it.
void runWhenSettled(std::function<void()> action);

// Runs the deferred actions now if nothing yields; for tests that drive the event loop by hand.
void settlePending();

}  // namespace forms
