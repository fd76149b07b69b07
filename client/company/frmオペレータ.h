#pragma once

#include <array>
#include <memory>

#include "client/company/CB社員.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Event.h"

class frm検索;
namespace forms {
class Label;
class TextBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace hollin {
class ControlSakujyo;
}
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}

// The operator screen: one operator of T_社員 at a time in 順番 order, with the command bar
// << < > >> 新規 編集 保存 中止 削除 検索 行追削 終了 (F1-F12), its states and masks, and the checks
// that keep at least one administrator and protect operators who entered slips. The password box
// is masked and never shows the stored value; left blank it keeps the stored password. The shell
// creates it with the logged-in operator's administration value and shows it with showForm().
class frmオペレータ : public forms::Form, public I社員画面 {
public:
    explicit frmオペレータ(int16_t 入力者権限管理, QWidget* parent = nullptr);
    ~frmオペレータ() override;

    // I社員画面: the option groups of the three rights.
    forms::Form* form() override { return this; }
    void set入力(int16_t value) override;
    void set資料(int16_t value) override;
    void set管理(int16_t value) override;
    QString typedPassword() const override;

    QString sfSetTag();
    void updateButtons(const vb::Variant& lock = vb::Variant::missing());
    void navigateButtons(const QString& mask);
    void lockTheControls(bool lock);

    int state() const { return state_; }
    QString statusText() const;
    lumeno::SuperTB* box(int index) const { return boxes_[index]; }
    ravisco::ControlSPOption* rights(int index) const { return rights_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    hollin::ControlSakujyo* deletedMark() const { return deleted_; }
    forms::Label* changedLabel() const { return changed_; }

    vb::Event<> 終了;

protected:
    void formLoad() override;
    void formActivate() override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;
    void formResize() override;

private:
    void build();
    void buttonClicked(int index);
    void runCommand(int index);
    void navigate(const QString& kind);
    void newOperator();
    void save();
    void cancelEdit();
    void deleteOperator();
    void openSearch();
    void searchEnded(int32_t number);
    void showStatus();
    void boxLeft(int index);
    void boxEntered(int index);
    void rightTextChanged(int index);
    bool warn(const QString& result, const QString& label = QString());
    bool isLastAdministratorShown();

    int16_t 入力者権限管理_;
    std::unique_ptr<CB社員> business_;
    std::unique_ptr<frm検索> search_;
    vb::CollectionPtr searchRows_;
    std::array<lumeno::SuperTB*, 6> boxes_{};
    std::array<ravisco::ControlSPOption*, 3> rights_{};
    std::array<garvent::ControlCmdButton*, 13> buttons_{};
    forms::TextBox* id_ = nullptr;
    forms::Label* changed_ = nullptr;
    forms::Label* status_ = nullptr;
    hollin::ControlSakujyo* deleted_ = nullptr;
    int state_ = 0;
    bool running_ = false;
    bool searchOpen_ = false;
};
