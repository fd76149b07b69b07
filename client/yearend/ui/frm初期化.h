#pragma once

#include <array>

#include "runtime/forms/Form.h"

namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}

// Clearing the open company: every slip and/or every balance, in one transaction (client/yearend).
// Deleting the slips asks first, naming the company and its 決算期, and is refused while a slip
// entry screen is open. A cleared box is unticked, so a second 実行 only says "処理終了".
class frm初期化 : public forms::Form {
public:
    explicit frm初期化(QWidget* parent = nullptr);

    fennick::ControlSPCheck* box(int index) const { return boxes_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }

protected:
    void formLoad() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void runClicked();

    std::array<fennick::ControlSPCheck*, 2> boxes_{};
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
};
