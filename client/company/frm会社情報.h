#pragma once

#include <array>
#include <memory>

#include "client/company/CB会社情報.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"

namespace forms {
class ComboBox;
class Label;
class TextBox;
}  // namespace forms
namespace fennick {
class ControlSPCheck;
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
namespace sorvik {
class ControlHizuke;
}

// The company information screen: the single row of T_会社情報 (name and address, date format,
// fiscal period and 決算期, representative and telephone numbers, approvers, industry and
// tax-payer kind, departments, interim settlement, payables file and password, transfer folder,
// currency) with 登録, キャンセル, 終了 and 消費税. Once slips exist the period, the industry and
// tax-payer kinds and the department setting are locked. The eight consumption-tax settings are held
// in hidden boxes that the tax settings screen reads and writes through the properties below.
//
// The payables password box is masked and never shows the stored value: a typed password must
// open the payables file named beside it (its stored password is then written), a blank box keeps
// the stored value. The business category reaches the accounts only while no slip exists and only
// when the company's category changed.
//
// The shell creates it and shows it with showForm(); it raises メニュー更新 where the main menu's
// labels are to be refreshed, 消費税基本登録要求 to open the tax settings screen, and 終了 as it
// unloads (the tax settings it opened close with it).
class frm会社情報 : public forms::Form {
public:
    explicit frm会社情報(QWidget* parent = nullptr);
    ~frm会社情報() override;

    void set消費税基本登録(bool opened) { taxScreenOpen_ = opened; }
    // The eight tax settings, in the order of their columns.
    enum Tax {
        税計算方法,
        控除方法,
        事業区分,
        売上の消費税積上計算,
        仕入の消費税積上計算,
        税処理,
        端数計算,
        消費税率
    };
    int16_t tax(Tax which) const { return tax_[which]; }
    void setTax(Tax which, int16_t value);
    QString sf事業区分変更();

    lumeno::SuperTB* box(int index) const { return boxes_[index]; }
    sorvik::ControlHizuke* date(int index) const { return dates_[index]; }
    ravisco::ControlSPOption* option(int index) const { return options_[index]; }
    forms::ComboBox* approver(int index) const { return approvers_[index]; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    forms::Label* slipMessage() const { return slipMessage_; }

    vb::Event<> メニュー更新;
    vb::Event<> 消費税基本登録要求;
    vb::Event<> 終了;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    QString sfSetTag();
    void applySlipLock();
    void applyDateFormat();
    void startDateChanged();
    void buttonClicked(int index);
    void save();
    QString inspect();
    bool interimSlipsExist();
    bool payablesPassword(QString& stored);
    void chooseFile();
    void chooseFolder();

    std::unique_ptr<CB会社情報> business_;
    std::array<lumeno::SuperTB*, 14> boxes_{};
    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<ravisco::ControlSPOption*, 7> options_{};
    std::array<forms::ComboBox*, 2> approvers_{};
    std::array<forms::TextBox*, 9> texts_{};
    std::array<garvent::ControlCmdButton*, 6> buttons_{};
    std::array<int16_t, 8> tax_{};
    fennick::ControlSPCheck* multiDigit_ = nullptr;
    forms::Label* slipMessage_ = nullptr;
    int16_t loaded事業区分_ = 0;
    bool activated_ = false;
    bool taxScreenOpen_ = false;
};
