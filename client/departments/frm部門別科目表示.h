#pragma once

#include <memory>
#include <vector>

#include "client/balances/CB残高の登録部門別.h"
#include "client/departments/AccountListScreen.h"
#include "runtime/vb/Collection.h"

class ChapterRows;
namespace forms {
class TreeNode;
class TreeView;
}  // namespace forms
namespace ado {
class Recordset;
}

// The account lists of a company that keeps departments (caption "部門別科目表示", document
// "部門科目印刷"): for the whole company, a group of departments or one department chosen in the
// tree (the program's department list), the main accounts with their opening balances, or the main
// accounts that carry sub-accounts, each with its sub-accounts. A group or the company sums the
// balances in use of its departments (nested groups included, depth first); one department lists the
// rows it uses. The balances come from the opening-balance class, which this screen drives.
class frm部門別科目表示 : public AccountListScreen, public I残高の登録部門別Host {
public:
    explicit frm部門別科目表示(vb::CollectionPtr 部門一覧, QWidget* parent = nullptr);
    ~frm部門別科目表示() override;

    QString sfRst印刷データ設定() override;
    // The ledger purpose also hides Frame主副 (the option group and its check boxes).
    void set目的(bool value) override;

    // What the opening-balance class asks of its screen.
    void LabelData_Change(int16_t) override {}
    void setProxyAllRstSubNoグループ(int16_t) override {}
    void setProxyAllRstSubNo項目(int16_t) override {}
    void setProxyAllRstSubNo全部門合計(int16_t) override {}
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>&,
                          const std::shared_ptr<ado::Recordset>&) override {
        return {};
    }
    QString sfSetDataToFieldFromControl(IProxy&) override { return {}; }

    forms::TreeView* tree() const { return tree_; }
    forms::Label* departmentCaption() const { return caption_; }
    const std::vector<int32_t>& departmentList() const { return 部門リスト_; }
    CB残高の登録部門別& business() const { return *business_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload(int16_t& cancel) override;
    void optionChanged() override;
    void mainListClicked() override;
    bool refusedChoice() override;
    void bindMain(Report主科目一覧& report) override;
    void bindSub(Report副科目一覧& report) override;

private:
    bool groupMode() const { return business_->Bumon種類() == 1; }
    void buildTree();
    forms::TreeNode* addNode(forms::TreeNode* parent, const class C部門データタイプ& entry);
    bool addChildNodes(forms::TreeNode* node, int32_t number);
    void nodeExpanded(forms::TreeNode* node);
    void nodeClicked(forms::TreeNode* node);
    bool firstLoad();
    bool failed(const QString& result, const QString& context, bool emptyIsFine = false);
    QString 主科目ListDataSet();
    QString 副科目ListDataSet();
    std::vector<vb::Variant> chosenIds() const;
    QString GetDataShape項目();
    QString GetDataShapeグループ();

    vb::CollectionPtr 部門一覧_;
    std::unique_ptr<CB残高の登録部門別> business_;
    std::vector<int32_t> 部門リスト_;
    forms::TreeView* tree_ = nullptr;
    forms::Label* caption_ = nullptr;
    forms::TreeNode* current_ = nullptr;
    int32_t 展開済番号_ = 0;
    bool activated_ = false;
    bool loadStopped_ = false;
    int32_t state_ = 0;
    std::shared_ptr<ado::Recordset> rst印刷主科目_;
    std::shared_ptr<const ChapterRows> rstShape_;
    QString chapter_;
};
