#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "client/context/ui/frm月選択からまで.h"
#include "client/engine/counter/C相手科目集計作成.h"
#include "client/engine/counter/I相手科目問い合わせ.h"
#include "client/engine/transition/C推移表作成.h"
#include "runtime/forms/Form.h"

class CBTreeView;
class QProgressBar;
namespace fennick {
class ControlSPCheck;
}
namespace forms {
class Frame;
class Label;
class ListBox;
class TreeNode;
class TreeView;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}
namespace sorvik {
class ControlHizuke;
}

// The inquiry screen of two modes, given once through キャプション before it is shown:
// "推移表問い合わせ" (the transition table per month or period, or its debit/credit list, on
// frm推移表) and "相手科目集計" (the chosen accounts' totals per counter account over a date range, on
// frm相手科目集計表). The operator chooses the scope (全社, departments from the list, or a node of
// the department tree built from T_グループ), the accounts and the tax basis; the screen answers the
// runs' questions through I相手科目問い合わせ. Its values and its window place are kept per mode.
class frm問い合わせ : public forms::Form, public I相手科目問い合わせ {
public:
    static inline const QString k推移表 = QStringLiteral("推移表問い合わせ");
    static inline const QString k相手科目 = QStringLiteral("相手科目集計");

    explicit frm問い合わせ(QWidget* parent = nullptr);
    ~frm問い合わせ() override;

    // The mode: loads the screen, then sets the captions and the mode's controls.
    void キャプション(const QString& mode);

    // ---- The choices (I相手科目問い合わせ) ----
    int16_t 集計対象() const override;
    int16_t 主科目副科目() const override;
    int16_t 期間ごとに集計する() const override;
    int16_t 税処理() const override;
    std::vector<int32_t> 選択部門() const override;
    std::vector<int32_t> 選択主科目() const override;
    std::vector<int32_t> 選択副科目() const override;
    std::optional<std::vector<int32_t>> 部門IDリスト() const override { return 部門IDリスト_; }
    QDate 日付から() const override;
    QDate 日付まで() const override;
    void SetProgressMax(int32_t max) override;
    void SetProgressValue(int32_t value) override;

    // ---- For the tests: the controls by their form names, the tree state and the runs ----
    forms::Label* labelキャプション() const { return labelCaption_; }
    forms::Frame* frame対象期間() const { return framePeriod_; }
    ravisco::ControlSPOption* option(int i) const { return options_.at(size_t(i)); }
    fennick::ControlSPCheck* check(int i) const { return checks_.at(size_t(i)); }
    forms::ListBox* list(int i) const { return lists_.at(size_t(i)); }
    sorvik::ControlHizuke* date(int i) const { return dates_[size_t(i)]; }
    garvent::ControlCmdButton* button(int i) const { return buttons_[size_t(i)]; }
    forms::TreeView* tree() const { return tree_; }
    forms::Label* treeLabel() const { return label1_; }
    QProgressBar* progress() const { return progress_; }
    frm月選択からまで* monthPicker() const { return monthPicker_; }
    forms::TreeNode* 選択ノード() const { return 選択ノード_; }
    bool グループ選択中() const { return グループ選択中_; }
    const C相手科目集計作成& counterRun() const { return counter_; }

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;

private:
    void build();
    void buildLists();
    void buildPeriod();
    void buildCommands();
    QString sfSetTag();
    void FormControlInit();
    void optionChanged(int index);
    void showAccountLevel();
    void listClicked(int index);
    void listKeyDown(int index, int16_t& key);
    void buttonClicked(int index);
    QString choiceRefusal() const;
    void run推移表(bool debitCredit);
    void run相手科目();
    void openMonthPicker();

    // The department tree (frm問い合わせ_Tree.cpp).
    void loadTree();
    forms::TreeNode* addNode(forms::TreeNode* parent, const struct TreeEntry& entry);
    bool df子ノード追加(forms::TreeNode* node, int32_t parent);
    void グループ内部門収集(int32_t parent, std::vector<int32_t>& ids) const;
    void nodeClicked(forms::TreeNode* node);
    void nodeExpanded(forms::TreeNode* node);
    void ノード選択反映();

    // The account lists (frm問い合わせ_Lists.cpp).
    QString 主科目副科目なしListDataSet();
    QString 主科目副科目ありListDataSet();
    QString 副科目ListDataSet();
    void fillMainAccounts(forms::ListBox* list, bool withSubAccounts);
    std::optional<int32_t> chosenDepartment() const;
    void refillLists();

    QString mode_;
    bool 初回済_ = false;
    std::unique_ptr<CBTreeView> treeBusiness_;
    forms::TreeNode* 選択ノード_ = nullptr;
    std::optional<std::vector<int32_t>> 部門IDリスト_;
    bool グループ選択中_ = false;
    int32_t 展開済グループ_ = 0;
    C推移表作成 transition_{*this};
    C相手科目集計作成 counter_{*this};
    // A run is going: the events it lets run between its reads start no other run on the same
    // engines and work tables.
    bool running_ = false;
    QPointer<frm月選択からまで> monthPicker_;

    forms::Label* labelCaption_ = nullptr;
    forms::Frame* framePeriod_ = nullptr;
    forms::Frame* frameJournal_ = nullptr;
    std::array<ravisco::ControlSPOption*, 11> options_{};
    std::array<fennick::ControlSPCheck*, 3> checks_{};
    std::array<forms::ListBox*, 7> lists_{};
    std::array<sorvik::ControlHizuke*, 2> dates_{};
    std::array<garvent::ControlCmdButton*, 4> buttons_{};
    forms::Label* label4_ = nullptr;
    forms::Label* label1_ = nullptr;
    forms::Label* label10_ = nullptr;
    forms::Label* label18_ = nullptr;
    forms::TreeView* tree_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
