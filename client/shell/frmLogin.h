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

    void setTimerOff(bool off) { m_timerOff = off; }
    // The company's operators; none (nullptr) means the dialog takes any name.
    void setOperators(const ILoginCheck* check) { m_check = check; }

    int32_t loggedInId() const { return m_loggedInId; }
    bool automaticOkPending() const { return m_timer.isActive(); }

    vb::Event<bool&> Out;

    lumeno::SuperTB* nameBox() const { return m_name; }
    lumeno::SuperTB* passwordBox() const { return m_password; }
    fennick::ControlSPCheck* rememberBox() const { return m_remember; }
    garvent::ControlCmdButton* button(int index) const { return m_buttons[index]; }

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

    lumeno::SuperTB* m_name = nullptr;
    lumeno::SuperTB* m_password = nullptr;
    fennick::ControlSPCheck* m_remember = nullptr;
    garvent::ControlCmdButton* m_buttons[2] = {};
    QTimer m_timer;
    const ILoginCheck* m_check = nullptr;
    bool m_timerOff = false;
    bool m_activated = false;
    bool m_result = false;
    int32_t m_loggedInId = 0;
};
