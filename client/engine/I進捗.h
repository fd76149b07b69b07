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
    // The copy has ended (done, cancelled or failed): close the window.
    virtual void copyEnded() = 0;
};
