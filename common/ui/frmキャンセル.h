#pragma once

#include <QString>
#include <functional>

#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

class QProgressBar;

namespace forms {
class CommandButton;
class Label;
}  // namespace forms

// The small modeless progress window of long reads: a percentage (Label経過), a free text line
// (Labelサイクル), a progress bar (0 to 100) and the cancel button Command1. Its size is fixed at
// 7245 x 2370 twips. Closing it with the window's close box counts as pressing キャンセル.
class frmキャンセル : public forms::Form {
public:
    frmキャンセル();

    // When set, the window hides itself as soon as it is activated.
    void set非表示(bool hidden) { 非表示_ = hidden; }
    // Sets the bar to fraction x 100, then lets pending events run (a click on キャンセル among them).
    void setProgressBar値(float fraction);
    void setLabel経過Caption(const QString& caption);
    void setLabelサイクルCaption(const QString& caption);
    // Shows the window and paints it whole before returning, once the window manager has mapped it
    // (waited for a fifth of a second at most): work that follows may keep the events from running.
    void showPainted();

    vb::Event<> キャンセルボタンクリック;

    // Restores a window's saved placement; answers a failure text or "". Set once by the program
    // (the placement store belongs to it); none restores nothing.
    static void setPlacementRestorer(std::function<QString(forms::Form&)> restorer);

    forms::Label* Label経過 = nullptr;
    forms::Label* Labelサイクル = nullptr;
    QProgressBar* ProgressBar = nullptr;
    forms::CommandButton* Command1 = nullptr;

protected:
    void formLoad() override;
    void formActivate() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Over the middle of the program's workspace, when it shows: never over the frame's menu bar.
    void centreOnWorkspace();
    // Stacked above the program's frame by the window manager: a click on a screen while the work
    // goes on, or a screen the work brings forward, must not bury the window that stops it.
    void keepAboveFrame();

    bool 非表示_ = false;
};
