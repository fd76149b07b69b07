#pragma once

#include <array>

#include "client/payables/M支払パスワード.h"
#include "runtime/forms/Form.h"

namespace forms {
class Label;
class TextBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// The payables password screen (支払業務設定): two masked boxes and 登録 and キャンセル. When the
// company is already paired with its payables file, or the file holds no password, a new password
// typed into both boxes is stored in both files; when the file holds a password the company does not
// share, the first box stays locked and the file's password typed into the second pairs them. The
// shell creates one per showing and calls showForm().
class frm支払業務設定 : public forms::Form {
public:
    explicit frm支払業務設定(QWidget* parent = nullptr);

    QString sfSetTag();
    // Reads the stored values and decides whether the first box takes input.
    void FormControlInit();
    QString sfSetパスワード();

    forms::TextBox* box(int index) const { return boxes_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;

private:
    void build();
    void buttonClicked(int index);
    bool offerPayablesFile();

    std::array<forms::TextBox*, 2> boxes_{};
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
    bool activated_ = false;
};
