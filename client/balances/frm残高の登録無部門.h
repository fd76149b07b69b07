#pragma once

#include <array>
#include <memory>

#include "client/balances/BalanceScreenParts.h"
#include "client/balances/CB残高の登録無部門.h"
#include "runtime/forms/Form.h"

class CDisplay;
class QFrame;
namespace forms {
class ComboBox;
class DataGrid;
class Label;
class TextBox;
}  // namespace forms
namespace lumeno {
class SuperTB;
}
namespace repeater {
class DataRepeater;
}

// The opening balances of a company without departments: the account list in a grid, one main
// account at a time with its balance, its use and its sub-account rows, and the company's debit and
// credit totals. Command bar << < > >> 編集 保存 中止 検索 終了 (F1-F12); states 1 browsing, 2
// editing, 6 no account. Editing needs the right to enter or to administer.
class frm残高の登録無部門 : public forms::Form, public I残高の登録無部門Host {
public:
    frm残高の登録無部門(int16_t 入力者権限入力, int16_t 入力者権限管理, QWidget* parent = nullptr);
    ~frm残高の登録無部門() override;

    // I残高の登録無部門Host
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                          const std::shared_ptr<ado::Recordset>& rows) override;
    QString sfSetDataToFieldFromControl(IProxy& proxy) override;

    int32_t Form状態() const { return state_; }
    void LabelData_Change(int16_t index);
    QString 合計表示();

    garvent::ControlCmdButton* button(int index) const { return buttons_[size_t(index)]; }
    forms::DataGrid* grid() const { return grid_; }
    lumeno::SuperTB* balanceBox() const { return balance_; }
    forms::ComboBox* useList() const { return use_; }
    forms::Label* LabelData(int index) const { return labels_[size_t(index)]; }
    repeater::DataRepeater* rows() const { return rows_; }
    const TotalsView& totals() const { return totals_; }
    QString statusText() const;
    CB残高の登録無部門& business() const { return *business_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buildTotals();
    QString sfSetTag();
    void setUseLists();
    bool load();
    bool stop(const QString& result, const QString& context);
    void updateButtons(const vb::Variant& lock = vb::Variant::missing());
    void lockTheControls(bool lock);
    void updateStatusBar();
    void buttonClicked(int index);
    void runCommand(int index);
    void navigate(int index);
    void followAccount();
    void edit();
    void save();
    void cancel();
    void gridRowChanged();
    void rowsLoaded();
    void comboKey(int16_t& keyCode, int16_t shift);
    bool warn(const QString& result);

    int16_t 権限入力_;
    int16_t 権限管理_;
    std::unique_ptr<CB残高の登録無部門> business_;
    std::unique_ptr<CDisplay> display_;
    BalanceCommandBar buttons_{};
    std::array<forms::Label*, 5> labels_{};
    forms::DataGrid* grid_ = nullptr;
    lumeno::SuperTB* balance_ = nullptr;
    forms::ComboBox* use_ = nullptr;
    forms::ComboBox* gridUse_ = nullptr;
    repeater::DataRepeater* rows_ = nullptr;
    forms::Label* totalsCaption_ = nullptr;
    TotalsView totals_;
    forms::Label* status_ = nullptr;
    QFrame* parking_ = nullptr;
    int32_t state_ = 0;
    bool running_ = false;
    bool moving_ = false;
    bool activated_ = false;
};
