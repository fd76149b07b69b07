#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "client/ledgerentry/CB帳面入力.h"
#include "client/slips/ui/frm仕訳伝票.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Event.h"

class CEvent帳面入力;
class frm検索;
class frm摘要選択;
class QWidget;
namespace forms {
class Label;
}
namespace garvent {
class ControlCmdButton;
}
namespace repeater {
class DataRepeater;
}

// The ledger an entry screen opens on, as the ledger inquiry's 入力 hands it over after its run of
// the ledger display rows: the account (department order with departments, else Null; main-account
// order; sub-account code or Null), whether it is the cash account, the first day shown and the
// balance brought forward to it.
struct 帳面入力の帳面 {
    vb::Variant 部門の順番 = vb::Variant::null();
    vb::Variant 主科目の順番;
    vb::Variant 副科目のコード = vb::Variant::null();
    bool 現金 = false;
    vb::Variant 開始日;
    double 繰越残高 = 0;
};

// Ledger-style entry: one account's ledger lines as rows with their running balance, new rows
// typed among them, and 登録, 行挿入, 行削除, キャンセル. 登録 checks every new row and saves each as
// a one-line slip, then closes; キャンセル and closing the window save nothing. Raises Out when it
// unloads.
class frm帳面入力 : public forms::Form, public I帳面入力Host {
public:
    explicit frm帳面入力(SlipOperator op, QWidget* parent = nullptr);
    ~frm帳面入力() override;

    // ---- Properties the opener sets (繰越残高 loads the screen) ----
    bool 現金() const { return cash_; }
    void 現金(bool cash) { cash_ = cash; }
    const vb::Variant& 開始日() const { return start_; }
    void 開始日(const vb::Variant& date);
    vb::Currency 繰越残高() const { return brought_; }
    void 繰越残高(vb::Currency amount);
    const vb::Variant& 部門の順番() const { return department_; }
    void 部門の順番(const vb::Variant& order);
    const vb::Variant& 主科目の順番() const { return main_; }
    void 主科目の順番(const vb::Variant& order);
    const vb::Variant& 副科目のコード() const { return sub_; }
    void 副科目のコード(const vb::Variant& code);

    bool frm検索表示中 = false;
    bool frm摘要選択表示中 = false;
    vb::Event<> Out;

    // Runs the command of a button as its click does: 0 登録, 1 行削除, 2 キャンセル, 3 行挿入.
    void ControlCmdButton1_Click(int index);

    // ---- I帳面入力Host ----
    I検索Dialog& frmKensaku() override;
    I摘要選択Dialog& frmTekiyouSentaku() override;
    void setFrm検索表示中(bool shown) override { frm検索表示中 = shown; }
    void setFrm摘要選択表示中(bool shown) override { frm摘要選択表示中 = shown; }

    // ---- Parts, for the tests ----
    garvent::ControlCmdButton* ControlCmdButton1(int index) const { return buttons_.at(size_t(index)); }
    forms::Label* Label科目名() const { return accountName_; }
    forms::Label* Label科目属性() const { return attributes_; }
    forms::Label* Label繰越金額() const { return broughtLabel_; }
    repeater::DataRepeater* DataRepeater1() const { return rows_; }
    QWidget* Frame1() const { return frame_; }
    CB帳面入力* business() const { return business_.get(); }
    frm検索* searchDialog() const { return search_.get(); }
    frm摘要選択* descriptionPicker() const { return descriptions_.get(); }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;
    void formUnload(int16_t& cancel) override;

private:
    class SearchAdapter;
    struct Account;

    void build();
    bool FormControlInit(Account& account);
    void firstActivation();
    void handOver(const Account& account);
    void rowsLoaded();
    void balancePass();
    void searchEnded(int32_t ID, const QString& target);
    void descriptionChosen(const QString& text);
    void registerRows();
    bool loadFailed(const QString& text, const QString& where);
    // Lets go of the row's relay: a row of a closed screen asks nothing more.
    void releaseRelay();

    SlipOperator operator_;
    std::unique_ptr<CB帳面入力> business_;
    std::unique_ptr<frm検索> search_;
    std::unique_ptr<SearchAdapter> searchAdapter_;
    std::unique_ptr<frm摘要選択> descriptions_;
    std::shared_ptr<CEvent帳面入力> relay_;

    forms::Label* accountName_ = nullptr;
    forms::Label* attributes_ = nullptr;
    forms::Label* broughtLabel_ = nullptr;
    repeater::DataRepeater* rows_ = nullptr;
    QWidget* frame_ = nullptr;
    std::array<garvent::ControlCmdButton*, 4> buttons_{};

    bool cash_ = false;
    vb::Variant start_;
    vb::Currency brought_;
    vb::Variant department_ = vb::Variant::null();
    vb::Variant main_;
    vb::Variant sub_ = vb::Variant::null();
    QString sign_;  // the account's 貸借区分, found at the first activation
    bool activated_ = false;
};

// The one ledger-entry screen open at a time.
extern QPointer<frm帳面入力> gfrm帳面入力;

// What the ledger inquiry's 入力 calls once its run has filled the ledger display rows: closes an
// entry screen still open, refills the work table, opens the screen on the ledger for the operator
// and shows it. nullptr when the work table could not be refilled (the reason shown).
frm帳面入力* open帳面入力(const 帳面入力の帳面& ledger, const SlipOperator& op);
