#pragma once

#include "client/yearend/ui/HiddenWindows.h"
#include "runtime/forms/Form.h"

class QProgressBar;
namespace forms {
class TextBox;
}
namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}

// The carry screen: the named next-year file is checked, the other screens hidden, the closing
// year's statements run and the balances carried (client/yearend); "繰り越し終了", the screens back
// and the screen closes. A failure shows its message, brings the screens back and keeps the screen
// open. キャンセル and any other close show the hidden screens again; a second 実行 while one works
// starts nothing.
class frm残高を繰越す : public forms::Form {
public:
    explicit frm残高を繰越す(QWidget* parent = nullptr);

    forms::TextBox* fileName() const { return fileName_; }
    fennick::ControlSPCheck* resetBox() const { return reset_; }
    garvent::ControlCmdButton* runButton() const { return run_; }
    garvent::ControlCmdButton* cancelButton() const { return cancel_; }
    garvent::ControlCmdButton* browseButton() const { return browse_; }

protected:
    void formLoad() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void runClicked();

    HiddenWindows hidden_;
    bool running_ = false;
    forms::TextBox* fileName_ = nullptr;
    fennick::ControlSPCheck* reset_ = nullptr;
    QProgressBar* progress_ = nullptr;
    garvent::ControlCmdButton* browse_ = nullptr;
    garvent::ControlCmdButton* run_ = nullptr;
    garvent::ControlCmdButton* cancel_ = nullptr;
};
