#pragma once

#include <QTimer>

#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

class ILoginCheck;
namespace lumeno {
class SuperTB;
}
namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}

// The operator login: name, password, "保存する" (remember the name) and OK / キャンセル. With an
// operator check the name and password must log an operator in; without one any name is taken.
// The outcome goes to gLoginOK, gLoginCancel, gLoginOtherData and g入力者名 (and the operator's ID
// to loggedInId()), and Out is raised as the dialog unloads. A remembered name is filled in; OK is
// pressed by itself one second later only for an operator without a password.
class frmLogin : public forms::Form {
public:
    explicit frmLogin(QWidget* parent = nullptr);

    void setTimerOff(bool off) { timerOff_ = off; }
    // The company's operators; none (nullptr) means the dialog takes any name.
    void setOperators(const ILoginCheck* check) { check_ = check; }

    int32_t loggedInId() const { return loggedInId_; }
    bool automaticOkPending() const { return timer_.isActive(); }

    vb::Event<bool&> Out;

    lumeno::SuperTB* nameBox() const { return name_; }
    lumeno::SuperTB* passwordBox() const { return password_; }
    fennick::ControlSPCheck* rememberBox() const { return remember_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();
    void ok();
    void cancel();
    void leave(forms::Control* control, int16_t keyCode);
    void stopTimer();
    void finish(bool accepted);

    lumeno::SuperTB* name_ = nullptr;
    lumeno::SuperTB* password_ = nullptr;
    fennick::ControlSPCheck* remember_ = nullptr;
    garvent::ControlCmdButton* buttons_[2] = {};
    QTimer timer_;
    const ILoginCheck* check_ = nullptr;
    bool timerOff_ = false;
    bool activated_ = false;
    bool result_ = false;
    int32_t loggedInId_ = 0;
};
