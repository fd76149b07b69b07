#pragma once

#include "runtime/forms/Form.h"

class QPlainTextEdit;
namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}

// The company memo "備忘メモ": one free text per company file (T_会社情報.メモ) and whether it opens
// by itself after the login (メモ表示 = 1). 保存 stores both and closes; a save that fails keeps the
// window open with the text. 閉じる closes without saving.
class frmメモ : public forms::Form {
public:
    explicit frmメモ(QWidget* parent = nullptr);

    // Reads the memo, once per window (the first activation).
    void readOnce();
    QString sfGetMemo();
    QString sfSaveMemo();

    QPlainTextEdit* memoBox() const { return text_; }
    fennick::ControlSPCheck* autoShowBox() const { return autoShow_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void save();

    QPlainTextEdit* text_ = nullptr;
    fennick::ControlSPCheck* autoShow_ = nullptr;
    garvent::ControlCmdButton* buttons_[2] = {};
    bool activated_ = false;
};

// Shows the memo's single window (a new one reads the memo again).
void showMemo();
// The open memo window, nullptr when none is open.
frmメモ* openMemo();
