#pragma once

#include <array>
#include <memory>

#include "client/payables/CB取引先.h"
#include "client/payables/CRecordForm.h"
#include "runtime/forms/OpenedForm.h"
#include "runtime/vb/Collection.h"

namespace forms {
class ComboBox;
class DataGrid;
class Frame;
class Label;
class TextBox;
}  // namespace forms
namespace fennick {
class ControlSPCheck;
}
namespace garvent {
class ControlCmdButton;
}
namespace hollin {
class ControlSakujyo;
}
namespace ravisco {
class ControlSPOption;
}
class frm検索;
class frm郵便番号検索;
class frm履歴;

// The supplier master screen (取引先登録): one partner of T_名簿 with its contacts on the record-form
// pattern. 削除 only marks a partner out of use (使用しない) and a second 削除 or a click on the
// mark restores it; "使用不可も表示" lets the browse visit partners out of use. Space in a code field
// opens its picker (bank, branch, department, main account, sub-account, postcode); the postcode
// fills the empty address fields and the bank and branch codes show their names. A partner another
// operator is editing is edited only when the operator says so, and its save is refused when the
// stored row changed meanwhile. The shell creates it and calls showForm().
class frm取引先 : public CRecordForm {
public:
    explicit frm取引先(QWidget* parent = nullptr);
    ~frm取引先() override;

    QString sfSetTag();
    void FormControlInit();

    // The pickers' lists, as C検索データタイプ rows; the result strings of the searches.
    QString sfSet部門検索Col(vb::CollectionPtr& list);
    QString sfSet主科目検索Col(vb::CollectionPtr& list);
    QString sfSet副科目検索Col(vb::CollectionPtr& list, int16_t mainAccount);
    QString sfSet銀行名検索Col(vb::CollectionPtr& list);
    QString sfSet銀行支店名検索Col(vb::CollectionPtr& list, const QString& bankCode);

    lumeno::SuperTB* field(int index) const { return fields_[index]; }
    forms::ComboBox* combo(int index) const { return combos_[index]; }
    fennick::ControlSPCheck* check(int index) const { return checks_[index]; }
    forms::TextBox* idField() const { return id_; }
    forms::Label* bankName() const { return bankName_; }
    forms::Label* branchName() const { return branchName_; }
    hollin::ControlSakujyo* mark() const { return mark_; }
    ravisco::ControlSPOption* feeOption() const { return feeOption_; }
    forms::DataGrid* contacts() const { return grid_; }
    forms::ComboBox* printCombo() const { return printCombo_; }
    garvent::ControlCmdButton* historyButton(int index) const { return historyButtons_[index]; }
    frm検索* picker() const { return search_.get(); }
    frm郵便番号検索* postalSearch() const { return postal_.get(); }
    // The expense (0) or payment (1) history window while it is open, else nullptr.
    frm履歴* history(int index) const;
    CB取引先& suppliers() { return *suppliers_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;
    IRecordBusiness& business() override;
    vb::Variant currentID() override;
    void setDefaults() override;
    bool beforeEdit() override;
    void afterCancel(bool wasAdding) override;
    QString checkBeforeSave() override;
    void deleteCommand() override;
    void search() override;
    bool handleFailure(const QString& failure) override;

private:
    class Records;
    class Grid;
    void build();
    void buildTopAndAddress();
    void buildBank();
    void buildPrintAndRelations();
    void buildAccounts();
    void buildOutside();
    lumeno::SuperTB* makeField(QWidget* parent, int index, int left, int top, int width, int captionWidth);
    void fillList(forms::ComboBox* combo, const QString& sql);
    QString display(const QString& word, const vb::Variant& number, const vb::Variant& showAll);
    void showMark();
    bool markOrRestore(bool restore);
    void markClicked();
    void openHistory(int index);
    void fieldGotFocus(int index);
    void fieldLostFocus(int index);
    void placePrintCombo();
    void commitPrintCombo(bool apply);
    void showPrintCombo();
    void addContact();

    // The searches and lookups of the fields.
    void SuperTB1_KeyDown(int index, int16_t& keyCode, int16_t& shift);
    void openPicker(const vb::CollectionPtr& list, const QString& kind);
    void frmKensaku_frm検索終了(int32_t id, const QString& kind);
    void frmYubin_frm検索終了(int32_t result, const QString& postcode);
    void fieldChanged(int index);

    std::unique_ptr<CB取引先> suppliers_;
    std::unique_ptr<Records> records_;
    std::unique_ptr<Grid> gridAdapter_;
    std::unique_ptr<frm検索> search_;
    std::unique_ptr<frm郵便番号検索> postal_;
    std::array<forms::OpenedForm<frm履歴>, 2> histories_;
    std::array<lumeno::SuperTB*, 33> fields_{};
    std::array<forms::ComboBox*, 6> combos_{};
    std::array<fennick::ControlSPCheck*, 12> checks_{};
    std::array<garvent::ControlCmdButton*, 2> historyButtons_{};
    forms::TextBox* id_ = nullptr;
    forms::Label* bankName_ = nullptr;
    forms::Label* branchName_ = nullptr;
    hollin::ControlSakujyo* mark_ = nullptr;
    ravisco::ControlSPOption* feeOption_ = nullptr;
    forms::DataGrid* grid_ = nullptr;
    forms::Frame* printFrame_ = nullptr;
    forms::ComboBox* printCombo_ = nullptr;
    bool displayed_ = false;  // false while a record is being displayed
    bool reload_ = false;
    QString savedNumber_;
    bool lockTaken_ = false;
    bool searching_ = false;
    bool postalOpen_ = false;
    bool firstShown_ = false;
};
