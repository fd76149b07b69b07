#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>

#include "client/slips/ui/frm仕訳伝票.h"
#include "runtime/forms/Form.h"

class IProxy;
class TemplateChooser;
namespace forms {
class ListBox;
}
namespace garvent {
class ControlCmdButton;
}
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}

// The template list ("自動仕訳　登録"): every template by number and comment, by number or by
// comment; 登録・編集 opens the template editor on the chosen template (without moving it when none
// is chosen) and closes the list; キャンセル closes it.
class frm自動仕訳登録 : public forms::Form {
public:
    explicit frm自動仕訳登録(SlipOperator op, QWidget* parent = nullptr);
    ~frm自動仕訳登録() override;

    // The slip type the editor takes when the list opens it: 3 once 登録・編集 was pressed, else 0.
    int16_t 起動伝票タイプ() const { return 起動伝票タイプ_; }
    QString sfGetListData(bool 番号順);

    // ---- Parts, for the tests ----
    ravisco::ControlSPOption* ControlSPOption1() const;
    lumeno::SuperTB* SuperTB1() const;
    forms::ListBox* List1() const;
    garvent::ControlCmdButton* ControlCmdButton1(int index) const { return buttons_.at(size_t(index)); }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void openEditor();

    SlipOperator operator_;
    int16_t 起動伝票タイプ_ = 0;
    std::shared_ptr<IProxy> proxy_;
    std::unique_ptr<TemplateChooser> chooser_;
    std::array<garvent::ControlCmdButton*, 2> buttons_{};
    bool activated_ = false;
};

// The open template list; null while it is closed.
extern QPointer<frm自動仕訳登録> gfrm自動仕訳登録;

// The main menu's 自動仕訳登録: shows the list (created when absent).
frm自動仕訳登録* open自動仕訳登録(const SlipOperator& op);
