#pragma once

#include <QString>

#include "client/yearend/ui/HiddenWindows.h"
#include "runtime/forms/Form.h"

class QProgressBar;
namespace forms {
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace lumeno {
class SuperTB;
}
namespace sorvik {
class ControlHizuke;
}
namespace ravisco {
class ControlSPOption;
}

// The year-end screen: proposes the next 決算期 and period (the dates shown in the chosen western or era
// form, never read back); 実行 hides the other screens, runs the
// closing year's statements and makes and registers the next year's file (client/yearend), then
// shows the screens again and closes on success, or stays open after the failure's message.
// キャンセル and any other close show the hidden screens again. The buttons are disabled while a
// run works, and a press that arrives while it yields starts nothing.
class frm年度繰越処理 : public forms::Form {
public:
    explicit frm年度繰越処理(const QString& programFolder, QWidget* parent = nullptr);

    void FormControlInit();
    garvent::ControlCmdButton* button(int index) const { return index == 1 ? run_ : cancel_; }
    lumeno::SuperTB* term() const { return term_; }
    sorvik::ControlHizuke* date(int index) const { return dates_[index]; }
    forms::Label* fileLabel() const { return file_; }
    ravisco::ControlSPOption* dateFormatOption() const { return dateFormat_; }
    ravisco::ControlSPOption* taxOption() const { return tax_; }

protected:
    void formLoad() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buildPeriod();
    void applyDateFormat();
    void runClicked();

    QString programFolder_;
    HiddenWindows hidden_;
    bool running_ = false;
    lumeno::SuperTB* term_ = nullptr;
    sorvik::ControlHizuke* dates_[2] = {};
    forms::Label* file_ = nullptr;
    ravisco::ControlSPOption* dateFormat_ = nullptr;
    ravisco::ControlSPOption* tax_ = nullptr;
    QProgressBar* progress_ = nullptr;
    garvent::ControlCmdButton* run_ = nullptr;
    garvent::ControlCmdButton* cancel_ = nullptr;
};
