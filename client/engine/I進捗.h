#pragma once

#include <cstdint>

// What the report engine shows while it works, and how the operator stops it: a screen hands the
// engine one of these in place of a progress bar, so the engine itself needs no widgets.
class I進捗 {
public:
    virtual ~I進捗() = default;
    // The caller's progress bar: the number of the step the run has reached.
    virtual void SetValue(int32_t step) = 0;
    // A copy of result rows begins: show the window with "データ読込中" and 0%.
    virtual void copyStarted(int32_t total) = 0;
    // After each row: show the fraction done and let pending events run. False once the operator
    // has pressed キャンセル.
    virtual bool copyProgress(int32_t copied, int32_t total) = 0;
    // The copy has ended (done, cancelled or failed): close the window.
    virtual void copyEnded() = 0;
};
