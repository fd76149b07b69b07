#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/departments/CBTreeView.h"
#include "runtime/vb/Variant.h"

class QWidget;
namespace forms {
class Label;
class TreeNode;
class TreeView;
}  // namespace forms

// The department and group tree of the report condition screens (trial balance, statements,
// ledgers): the groups of T_グループ with their sub-groups and the department entries placed in
// them, under one top node "  全て", and a label with the chosen node's text. Choosing a node fixes
// the chosen node and the T_グループ IDs of the department entries below it (depth first, in list
// order); the condition check turns those into the department list of the report condition.
//
// Node keys are 順番 followed by "番" ("0 ID" for the top node), texts the 順番 right-aligned in four
// places, a blank and the name, so that the sorted tree orders siblings by number. Group nodes take
// their children when they are first expanded or clicked, so entries the first fill could not place
// still appear. Texts are never edited.
class C部門グループツリー {
public:
    // Creates the tree control (TreeView部) and the label (Label1) in `parent`. With checkDepartments,
    // choosing a department entry whose department is gone says so ("グループを選択して下さい …").
    C部門グループツリー(QWidget* parent, bool checkDepartments);

    forms::TreeView* tree() const { return tree_; }
    forms::Label* label() const { return label_; }

    // Loads T_グループ of the open company and fills the tree; "" or the loader's error text (the
    // tree then stays empty).
    QString sfLoad();

    // Takes the tree's selected node as the chosen one (the top node when none) and sets the chosen
    // entries from it: the screens call it once at their first activation.
    void takeSelected();
    forms::TreeNode* 選択ノード() const { return chosen_; }
    // The T_グループ IDs of the chosen department entries; none ("Null") for the top node and for a
    // group without department entries.
    const std::optional<std::vector<int32_t>>& 選択グループID() const { return chosenIDs_; }
    // The numeric value of a node key (0 for the top node).
    static int32_t numberOf(const forms::TreeNode* node);

    // The department order numbers the chosen entries stand for, one element per chosen ID and an
    // Empty element after them; an entry whose department is not registered leaves its element
    // Empty. Raises vb::Error 13 when nothing is chosen (the top node or an empty group), which the
    // condition check answers with False.
    std::vector<vb::Variant> 部門リスト() const;

private:
    forms::TreeNode* addNode(forms::TreeNode* parent, const TreeEntry& entry);
    bool sf子ノード追加(forms::TreeNode* node, int32_t number);
    void sf部門収集(int32_t number, std::vector<int32_t>& ids, std::vector<int32_t>& visited) const;
    void sf選択部門設定();
    void expanded(forms::TreeNode* node);
    void clicked(forms::TreeNode* node);

    forms::TreeView* tree_ = nullptr;
    forms::Label* label_ = nullptr;
    bool checkDepartments_ = true;
    CBTreeView loader_;
    forms::TreeNode* chosen_ = nullptr;
    std::optional<std::vector<int32_t>> chosenIDs_;
    int32_t 展開済み順番_ = 0;
};
