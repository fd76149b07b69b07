#pragma once

#include "runtime/forms/Form.h"

namespace forms {
class Label;
class TextBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// The backup copy of the open company file: proposes the remembered name; 実行 asks about a name
// not ending in "mdb" and about replacing an existing file, copies (VACUUM INTO and rename,
// client/yearend), remembers the name and closes. An empty name, a No or a failed copy (its reason
// shown) keep the screen open and store nothing.
class frmバックアップ : public forms::Form {
public:
    explicit frmバックアップ(QWidget* parent = nullptr);

    void FormControlInit();
    forms::TextBox* fileName() const { return fileName_; }
    garvent::ControlCmdButton* button(int index) const { return index == 0 ? run_ : cancel_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void runClicked();

    bool activated_ = false;
    forms::Label* title_ = nullptr;
    forms::Label* source_ = nullptr;
    forms::TextBox* fileName_ = nullptr;
    garvent::ControlCmdButton* browse_ = nullptr;
    garvent::ControlCmdButton* run_ = nullptr;
    garvent::ControlCmdButton* cancel_ = nullptr;
};
