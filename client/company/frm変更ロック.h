#pragma once

#include <array>

#include "client/company/M月ロック.h"
#include "runtime/forms/Form.h"

namespace forms {
class Label;
}
namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}

// The month-lock screen: fifteen check boxes (期首, the twelve months of the fiscal year from its
// start month, 決算月 and, for a company that closes an interim period, 中間決算月) and 登録 and
// キャンセル. It reads the row of T_月ロック at its first activation; 登録 writes every box into the
// row and, only once the file has taken it, into the flags the program holds (`locks`), then closes.
// The shell creates one per opening (the caller shows it with showForm()).
class frm変更ロック : public forms::Form {
public:
    explicit frm変更ロック(monthlock::Flags& locks, QWidget* parent = nullptr);

    // Sets the focus-order Tags; the interim box is hidden and out of the order unless the company
    // closes an interim period.
    QString sfSetTag();
    // Captions and values of the boxes from the company's start month and the stored row.
    void FormControlInit();
    // Stores the boxes; the empty text, or the failure chain (nothing in memory changed then).
    QString sf登録();

    fennick::ControlSPCheck* box(int index) const { return boxes_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buttonClicked(int index);

    monthlock::Flags& locks_;
    std::array<fennick::ControlSPCheck*, 15> boxes_{};
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
    std::array<int, 15> columns_{};
    forms::Label* label_ = nullptr;
    bool activated_ = false;
    bool rowRead_ = false;
};
