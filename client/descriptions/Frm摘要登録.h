#pragma once

#include <array>
#include <memory>

#include "client/descriptions/CB摘要登録.h"
#include "client/descriptions/frm摘要選択.h"
#include "runtime/forms/Form.h"

class CDisplay;
namespace forms {
class ComboBox;
class Frame;
class ListBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace lumeno {
class SuperTB;
}

// The description registration screen: the company's numbered descriptions (T_摘要) and their
// assignment to a main account, one of its sub-accounts or all of them as debit, credit or common
// (T_摘要登録). Lists on the left choose the account; the number and text fields show and take one
// description; 登録 saves it and, when asked, assigns it to the chosen account; 削除 removes it with
// its assignments. Every change rebuilds the program's description lists at once. Changes need the
// data-entry or administration right of the operator who opened the screen.
class Frm摘要登録 : public forms::Form, public I摘要登録Host, public I摘要登録画面 {
public:
    Frm摘要登録(int16_t 入力者権限入力, int16_t 入力者権限管理, QWidget* parent = nullptr);
    ~Frm摘要登録() override;

    // I摘要登録画面
    void setMyCaption(const QString& caption) override { setCaption(caption); }
    void showForm() override { forms::Form::showForm(); }

    // I摘要登録Host
    void setRst全摘要No(int16_t number) override { rst全摘要No_ = number; }
    void setRst全摘要登録No(int16_t number) override { rst全摘要登録No_ = number; }
    QString sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) override;
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header, const QString& dataset) override;

    int16_t Rst全摘要No() const { return rst全摘要No_; }
    int16_t Rst全摘要登録No() const { return rst全摘要登録No_; }

    forms::ListBox* list(int index) const { return lists_[index]; }
    lumeno::SuperTB* box(int index) const { return boxes_[index]; }
    forms::ComboBox* combo() const { return combo_; }
    garvent::ControlCmdButton* button(int index) const { return buttons_[index]; }
    CB摘要登録* business() const { return business_.get(); }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    QString sfSetTag();
    bool loadStep(const QString& result, const char* label, bool emptyIsFine = false);
    void listClicked(int index);
    void listKey(int index, int16_t& key);
    void SetList4();
    void SetList5();
    void numberChanged();
    void boxKey(int index, int16_t& key);
    void comboKey(int16_t& key, int16_t shift);
    void comboLeft();
    void clicked(int index);
    bool mayChange();
    void register摘要();
    bool saveDescription();
    void assign();
    void deleteDescription();
    void deleteAssignment();
    void refreshCollections();
    double typedNumber() const;
    int32_t selectedData(int list) const;

    int16_t 入力者権限入力_;
    int16_t 入力者権限管理_;
    std::unique_ptr<CB摘要登録> business_;
    std::unique_ptr<CDisplay> display_;
    forms::Frame* frame_ = nullptr;
    std::array<forms::ListBox*, 5> lists_{};
    std::array<lumeno::SuperTB*, 2> boxes_{};
    forms::ComboBox* combo_ = nullptr;
    std::array<garvent::ControlCmdButton*, 4> buttons_{};
    int16_t rst全摘要No_ = 0;
    int16_t rst全摘要登録No_ = 0;
    bool activated_ = false;
    bool showing_ = false;
};
