#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "client/balances/BalanceScreenParts.h"
#include "client/balances/CB残高の登録部門別.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Collection.h"

class CDisplay;
class C部門データタイプ;
class QFrame;
namespace forms {
class ComboBox;
class DataGrid;
class Label;
class TextBox;
class TreeNode;
class TreeView;
}  // namespace forms
namespace lumeno {
class SuperTB;
}
namespace repeater {
class DataRepeater;
}

// The opening balances per department: the department tree (the company at the root, groups and
// departments below), the main accounts of the chosen node in a grid, the current account with its
// balance, its use and its sub-accounts, the node's totals and the company's. The company and a
// group show sums, read only; a department's rows are edited. Command bar << < > >> 編集 保存 中止
// 検索 印刷 終了 (F1-F12), the bulk buttons 全て使用 / 全て不使用 for the main accounts and for the
// current account's sub-accounts; states 0 not ready, 1 browsing, 2 editing, 6 no account. Editing,
// saving and the bulk buttons need the right to enter or to administer.
//
// The departments come from the main menu's list (C部門データタイプ by 順番); the tree shows the
// members of a group once the group is opened or clicked.
class frm残高の登録部門別 : public forms::Form, public I残高の登録部門別Host {
public:
    frm残高の登録部門別(int16_t 入力者権限入力, int16_t 入力者権限管理, vb::CollectionPtr 部門一覧,
                        QWidget* parent = nullptr);
    ~frm残高の登録部門別() override;

    // 印刷 opens the printed account lists, which live above this library: the menu hands the way
    // there (the argument tells the company-wide list from the one by department).
    void set科目一覧(std::function<void(bool 無部門)> open) { open科目一覧_ = std::move(open); }

    // I残高の登録部門別Host
    void LabelData_Change(int16_t index) override;
    void setProxyAllRstSubNoグループ(int16_t no) override { subNoグループ_ = no; }
    void setProxyAllRstSubNo項目(int16_t no) override { subNo項目_ = no; }
    void setProxyAllRstSubNo全部門合計(int16_t no) override { subNo全部門合計_ = no; }
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                          const std::shared_ptr<ado::Recordset>& rows) override;
    QString sfSetDataToFieldFromControl(IProxy& proxy) override;
    int16_t ProxyAllRstSubNoグループ() const { return subNoグループ_; }
    int16_t ProxyAllRstSubNo項目() const { return subNo項目_; }
    int16_t ProxyAllRstSubNo全部門合計() const { return subNo全部門合計_; }

    int32_t Form状態() const { return state_; }
    QString statusText() const;
    QString 合計表示();
    QString 全部門合計表示();
    // Selects the node and shows its departments (reloading once the screen has been shown).
    void TreeView部_NodeClick(forms::TreeNode* node);

    garvent::ControlCmdButton* button(int index) const { return buttons_[size_t(index)]; }
    garvent::ControlCmdButton* bulkButton(int index) const { return bulk_[size_t(index)]; }
    forms::TreeView* tree() const { return tree_; }
    forms::DataGrid* groupGrid() const { return groupGrid_; }
    forms::DataGrid* departmentGrid() const { return departmentGrid_; }
    forms::DataGrid* groupSubGrid() const { return groupSubGrid_; }
    repeater::DataRepeater* rows() const { return rows_; }
    lumeno::SuperTB* balanceBox() const { return balance_; }
    forms::ComboBox* useList() const { return use_; }
    forms::Label* LabelData(int index) const { return labels_[size_t(index)]; }
    forms::Label* departmentName() const { return departmentName_; }
    forms::Label* groupMark() const { return groupMark_; }
    const TotalsView& totals() const { return totals_; }
    const TotalsView& companyTotals() const { return companyTotals_; }
    CB残高の登録部門別& business() const { return *business_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formKeyDown(int16_t& keyCode, int16_t& shift) override;
    void queryUnload(int16_t& cancel, int16_t unloadMode) override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buildAccountArea();
    void buildTotals();
    void buildButtons();
    QString sfSetTag();
    void sfSetCombo使用();
    bool loadBusiness();
    void buildTree();
    bool activate();
    bool failed(const QString& result, const QString& context);
    void updateButtons(const vb::Variant& lock = vb::Variant::missing());
    void lockTheControls(bool lock);
    void updateStatus();

    void buttonClicked(int index);
    bool runCommand(int index);
    void moveToEnd(int index);
    void step(int index);
    void followAccount();
    void edit();
    bool save();
    bool cancel();
    void print();
    void bulkClicked(int index);
    void bulkChange(int index);

    bool selectNode(forms::TreeNode* node);
    bool reloadNode(bool group);
    void nodeExpanded(forms::TreeNode* node);
    bool addChildNodes(forms::TreeNode* node, int32_t 順番);
    forms::TreeNode* addNode(forms::TreeNode* parent, const C部門データタイプ& entry);
    void treeKey(int16_t& keyCode);
    void gridRowChanged(forms::DataGrid* grid);
    void subGridKey(int16_t& keyCode, int16_t shift);
    void rowsLoaded();
    void applyGridFormats();
    forms::DataGrid* accountGrid() const;
    bool groupMode() const;
    bool warn(const QString& result);
    bool mayEdit();

    int16_t 権限入力_;
    int16_t 権限管理_;
    vb::CollectionPtr 部門一覧_;
    std::function<void(bool 無部門)> open科目一覧_;
    std::unique_ptr<CB残高の登録部門別> business_;
    std::unique_ptr<CDisplay> display_;
    BalanceCommandBar buttons_{};
    std::array<garvent::ControlCmdButton*, 4> bulk_{};
    std::array<forms::Label*, 6> labels_{};
    forms::TreeView* tree_ = nullptr;
    forms::DataGrid* groupGrid_ = nullptr;
    forms::DataGrid* departmentGrid_ = nullptr;
    forms::DataGrid* groupSubGrid_ = nullptr;
    repeater::DataRepeater* rows_ = nullptr;
    lumeno::SuperTB* balance_ = nullptr;
    forms::ComboBox* use_ = nullptr;
    forms::ComboBox* gridUse_ = nullptr;
    forms::Label* departmentName_ = nullptr;
    forms::Label* groupMark_ = nullptr;
    forms::Label* status_ = nullptr;
    QFrame* parking_ = nullptr;
    TotalsView totals_;
    TotalsView companyTotals_;

    int32_t state_ = 0;
    bool running_ = false;                // m_処理中
    bool moving_ = false;                 // m_移動中
    bool reshow_ = false;                 // m_再表示
    bool shown_ = false;                  // m_表示済み
    forms::TreeNode* current_ = nullptr;  // m_現在ノード
    int32_t expandedNumber_ = -1;         // m_展開済み順番
    std::vector<int32_t> 部門リスト_;
    int16_t subNoグループ_ = 0;
    int16_t subNo項目_ = 0;
    int16_t subNo全部門合計_ = 0;
};
