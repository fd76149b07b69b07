#pragma once

#include <cstdint>
#include <functional>

// What the report engine shows while it works, and how the operator stops it: a screen hands the
// engine one of these in place of a progress bar, so the engine itself needs no widgets.
class I進捗 {
public:
    virtual ~I進捗() = default;
    // The caller's progress bar: the number of the step the run has reached.
    virtual void SetValue(int32_t step) = 0;
    // A copy of result rows begins: show the window with "データ読込中" and 0%. `count` answers the
    // number of rows the copy writes by a query of its own: ask it once at most, and only when the
    // fraction done is to be shown.
    virtual void copyStarted(std::function<int32_t()> count) = 0;
    // After the first row, then from time to time, with the number of rows copied so far: show the
    // fraction done and let pending events run. False once キャンセル is pressed: the copy ends there.
    virtual bool copyProgress(int32_t copied) = 0;
    // The copy has ended (done, cancelled or failed): close the window, unless it is held.
    virtual void copyEnded() = 0;
    // A copy, or its count, works inside the database without a row for a while (a grouping, a
    // sort, lines a condition passes over): called again and again, a tenth of a millisecond or so
    // apart, until the next row. No event may run and no database be used here; the window may be
    // painted as it stands.
    virtual void copyBusy() {}
    // The copies that follow, until releaseCopyWindow(), show one window: shown by the first of them
    // that shows it, it stays up between them and closes on the release, so that a run of several
    // copies does not take it down and show it again for each.
    virtual void holdCopyWindow() {}
    virtual void releaseCopyWindow() {}
};

// A progress's copy window held over a scope (nothing without a progress).
class HeldCopyWindow {
public:
    explicit HeldCopyWindow(I進捗* progress) : progress_(progress) {
        if (progress_) progress_->holdCopyWindow();
    }
    ~HeldCopyWindow() {
        if (progress_) progress_->releaseCopyWindow();
    }
    HeldCopyWindow(const HeldCopyWindow&) = delete;
    HeldCopyWindow& operator=(const HeldCopyWindow&) = delete;

private:
    I進捗* progress_;
};
