#pragma once

#include <QPointer>
#include <QProgressBar>
#include <functional>

#include "client/engine/I進捗.h"
#include "common/ui/frmキャンセル.h"

// The report engine's progress on screen: the condition screen's own bar for the steps, and the
// window "データ読込中" with its percentage and キャンセル button while result rows are copied.
// The program keeps one such window, made with the first progress (by the screen that owns it) and
// loaded and unloaded for each copy of every screen: a copy shows a window already built and painted
// before instead of building and destroying one. The style keeps its pictures of the window's button
// under the button's own palette, so only a window kept from copy to copy finds them again.
class C進捗表示 : public I進捗 {
public:
    // The bar may be nullptr (no steps shown); it is not owned.
    explicit C進捗表示(QProgressBar* bar = nullptr);
    ~C進捗表示() override;
    C進捗表示(const C進捗表示&) = delete;
    C進捗表示& operator=(const C進捗表示&) = delete;

    void SetValue(int32_t step) override;
    void copyStarted(std::function<int32_t()> count) override;
    bool copyProgress(int32_t copied) override;
    void copyEnded() override;
    void copyBusy() override;
    void holdCopyWindow() override;
    void releaseCopyWindow() override;

    // The window of the copy running now; nullptr between copies.
    frmキャンセル* window() const { return copying_ ? window_.data() : nullptr; }

    // Milliseconds from any fixed start: what the progress reads to decide when to paint, refresh
    // and count. The steady clock unless one is set; tests set their own to drive the timing.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);  // nullptr: the steady clock again

private:
    // Shows the fraction done (once the rows are counted) and lets pending events run.
    void refresh();
    // The window for a copy about to start: the one kept, unless it is still loaded (another copy
    // shows it, or its unload waits for the events running now to end) or gone; then a new one, kept
    // from now on.
    static frmキャンセル* windowForCopy();
    // Takes the window down, when it is up.
    void closeWindow();

    QPointer<QProgressBar> bar_;
    QPointer<frmキャンセル> window_;  // the window of the copy running now or last run
    bool copying_ = false;
    bool held_ = false;   // between holdCopyWindow() and releaseCopyWindow()
    bool shown_ = false;  // the window is up: during a copy, or held between copies
    bool cancel_ = false;
    std::function<int32_t()> count_;  // the copy's count, until it is asked
    int32_t total_ = -1;              // -1 until counted
    int32_t copied_ = 0;
    int shownPercent_ = 0;
    static constexpr qint64 kNever = -1;
    qint64 started_ = kNever;     // when the copy began
    qint64 refreshed_ = kNever;   // when the window was last refreshed, during a copy
    qint64 drawn_ = kNever;       // when events last ran, or the window was last painted, while it is up
    qint64 barPainted_ = kNever;  // when a step was last painted at once
};
