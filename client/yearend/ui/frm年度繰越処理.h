#pragma once

#include <QString>

#include "client/yearend/ui/HiddenWindows.h"
#include "runtime/forms/Form.h"

class QProgressBar;
namespace forms {
class Label;
class TextBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}

// The year-end screen: proposes the next 決算期 and period; 実行 hides the other screens, runs the
// closing year's statements and makes and registers the next year's file (client/yearend), then
// shows the screens again and closes on success, or stays open after the failure's message.
// キャンセル and any other close show the hidden screens again. The buttons are disabled while a
// run works, and a press that arrives while it yields starts nothing.
class frm年度繰越処理 : public forms::Form {
public:
    explicit frm年度繰越処理(const QString& programFolder, QWidget* parent = nullptr);

    void FormControlInit();
    garvent::ControlCmdButton* button(int index) const { return index == 1 ? run_ : cancel_; }
    forms::TextBox* term() const { return term_; }
    forms::Label* fileLabel() const { return file_; }
    ravisco::ControlSPOption* taxOption() const { return tax_; }

protected:
    void formLoad() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void runClicked();

    QString programFolder_;
    HiddenWindows hidden_;
    bool running_ = false;
    forms::TextBox* term_ = nullptr;
    forms::Label* period_ = nullptr;
    forms::Label* file_ = nullptr;
    ravisco::ControlSPOption* tax_ = nullptr;
    QProgressBar* progress_ = nullptr;
    garvent::ControlCmdButton* run_ = nullptr;
    garvent::ControlCmdButton* cancel_ = nullptr;
};
