#pragma once

#include <array>
#include <memory>

#include "client/payables/CB支払方法.h"
#include "client/payables/CRecordForm.h"

namespace forms {
class ComboBox;
class Frame;
class TextBox;
}  // namespace forms
namespace fennick {
class ControlSPCheck;
}

// The payment-method screen (支払方法): one row of T_支払方法 on the record-form pattern. The kind
// 振込送金 shows the company bank account and the transfer-fee table and hides the fixed fee; the
// other kinds show only the fixed fee. The bank-kana fields take what the input method gives and
// keep it in the characters of a transfer record. The shell creates it and calls showForm().
class frm支払方法 : public CRecordForm {
public:
    explicit frm支払方法(QWidget* parent = nullptr);
    ~frm支払方法() override;

    QString sfSetTag();

    lumeno::SuperTB* field(int index) const { return fields_[index]; }
    forms::ComboBox* combo(int index) const { return combos_[index]; }
    forms::TextBox* idField() const { return id_; }
    forms::Frame* bankFrame() const { return bankFrame_; }
    forms::Frame* feeFrame() const { return feeFrame_; }
    CB支払方法& methods() { return *methods_; }

protected:
    void formLoad() override;
    void formUnload(int16_t& cancel) override;
    IRecordBusiness& business() override;
    vb::Variant currentID() override;
    void setDefaults() override;
    QString checkBeforeSave() override;
    void deleteRecord() override;

private:
    class Records;
    void build();
    void kindChosen();
    void fieldGotFocus(int index);
    void fieldLostFocus(int index);
    QString loadRecords();

    std::unique_ptr<CB支払方法> methods_;
    std::unique_ptr<Records> records_;
    std::array<lumeno::SuperTB*, 34> fields_{};
    std::array<forms::ComboBox*, 3> combos_{};
    forms::TextBox* id_ = nullptr;
    fennick::ControlSPCheck* check_ = nullptr;
    forms::Frame* bankFrame_ = nullptr;
    forms::Frame* feeFrame_ = nullptr;
};
