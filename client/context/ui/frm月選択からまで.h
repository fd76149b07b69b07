#pragma once

#include <array>

#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

namespace forms {
class Frame;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// The month-range dialog: two rows of twelve month buttons (開始月 and 終了月, from the fiscal start
// month on) that move the input period (g入力期間開始日, g入力期間終了日) directly, and 決定, 通年
// and キャンセル. 決定 (with a start not after the end) and 通年 raise 月決定 with the two globals
// and close; キャンセル, and closing the window in any other way, put back the period held when
// the dialog opened.
class frm月選択からまで : public forms::Form {
public:
    explicit frm月選択からまで(QWidget* parent = nullptr);

    // Writes the month captions of the 24 buttons.
    void Set月();

    // The chosen range: the input-period globals themselves.
    vb::Event<vb::Variant&, vb::Variant&> 月決定;

    garvent::ControlCmdButton* monthButton(int index) const { return months_[index]; }
    garvent::ControlCmdButton* commandButton(int index) const { return commands_[index]; }
    forms::Label* rangeLabel() const { return label_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void monthPressed(int index);
    void confirm();
    void wholeYear();
    void finish(bool raise);
    void showRange();
    garvent::ControlCmdButton* buttonOfMonth(int firstIndex, const vb::Variant& date) const;

    std::array<forms::Frame*, 2> frames_{};
    std::array<garvent::ControlCmdButton*, 24> months_{};
    std::array<garvent::ControlCmdButton*, 3> commands_{};
    forms::Label* label_ = nullptr;
    vb::Variant savedStart_;
    vb::Variant savedEnd_;
    bool activated_ = false;
    bool decided_ = false;
};
