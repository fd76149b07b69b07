#pragma once

#include "runtime/forms/Form.h"

namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}

// Compaction of the company file or the payables file, after the operator confirms nobody uses
// it; a file open elsewhere is refused (client/yearend) and the reason shown. Each activation
// selects 会計データベース.
class frm最適化 : public forms::Form {
public:
    explicit frm最適化(QWidget* parent = nullptr);

    ravisco::ControlSPOption* choice() const { return choice_; }
    garvent::ControlCmdButton* runButton() const { return run_; }

protected:
    void formActivate() override;
    void formResize() override;

private:
    void runClicked();

    ravisco::ControlSPOption* choice_ = nullptr;
    garvent::ControlCmdButton* run_ = nullptr;
};
