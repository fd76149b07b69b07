// The department tree of the inquiry screen: the groups and departments of T_グループ under the root
// "  全て"; a click chooses the root (all departments), a group (the departments below it, depth
// first) or a department.
#include <QApplication>
#include <QStyle>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/departments/CBTreeView.h"
#include "client/reports/inquiry/frm問い合わせ.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Convert.h"

namespace {

// Val reads 0 from this key, and nodeKey ends its keys in 番, so the root never shares a key with a
// row, not even one numbered 0.
const QString kRootKey = QStringLiteral("0 ID");

// Node keys carry the 順番, not the ID: row 12 becomes "12番", which keyNumber reads back as 12.
QString nodeKey(int32_t number) { return QString::number(number) + QStringLiteral("番"); }

// The number right-aligned in four characters, a blank and the name.
QString nodeText(const TreeEntry& entry) { return QStringLiteral("%1 %2").arg(entry.順番, 4).arg(entry.名); }

int32_t keyNumber(const forms::TreeNode* node) { return int32_t(vb::Val(node->key())); }

}  // namespace

void frm問い合わせ::loadTree() {
    // No list at all means every department, the choice that goes with the root; an empty list
    // would mean none.
    部門IDリスト_.reset();
    sfSetColグループ();
    treeBusiness_ = std::make_unique<CBTreeView>();
    treeBusiness_->setPulas(true);
    if (const QString r = treeBusiness_->sfSet部門(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo,
                                                   QStringLiteral("SELECT * From T_グループ;"));
        !r.isEmpty()) {
        forms::msgBox(r + QStringLiteral(" | ") +
                      dfSemCreate(QStringLiteral("Form_Load "), -1,
                                  QStringLiteral("TreeViewBusiness.sfSet部門の呼び出しエラー"), QString()));
        return;
    }
    QStyle* style = QApplication::style();
    tree_->addImage(QStringLiteral("closed"), style->standardIcon(QStyle::SP_DirClosedIcon));
    tree_->addImage(QStringLiteral("open"), style->standardIcon(QStyle::SP_DirOpenIcon));
    tree_->addImage(QStringLiteral("leaf"), style->standardIcon(QStyle::SP_FileIcon));
    // Sorting goes by the node text. The padding in nodeText makes that the numeric order up to
    // four digits: "   2" comes before "  10".
    tree_->setSorted(true);
    forms::TreeNode* root = tree_->nodes().add(kRootKey, QStringLiteral("  全て"), QStringLiteral("closed"));
    root->setTag(QStringLiteral("Top"));
    選択ノード_ = root;
    tree_->setSelectedItem(root);
    TreeEntries& entries = treeBusiness_->cle部門();
    if (!entries.contains(QStringLiteral("0")))
        entries.add(TreeEntry{0, 0, QStringLiteral("全て"), 1, 0, false, std::nullopt});
    // The business object keeps every parent before its children, so one pass places them all; a
    // row whose parent is no group of the table is left out.
    for (const TreeEntry& entry : entries) {
        // The row with ID 0 is the root, already placed. グループ must be 1 (a group) or 0 (a
        // department).
        if (entry.ID == 0 || entry.親の順番 < 0 || (entry.グループ != 0 && entry.グループ != 1)) continue;
        // A row numbered 12 whose 親の順番 is 3 hangs under the node "3番"; with 親の順番 0 it hangs under
        // the root.
        forms::TreeNode* parent = entry.親の順番 == 0 ? root : tree_->nodes().find(nodeKey(entry.親の順番));
        // When two rows carry the same 順番, the first one keeps the node.
        if (parent && !tree_->nodes().find(nodeKey(entry.順番))) addNode(parent, entry);
    }
    root->setSorted(true);
    root->setExpanded(true);
}

forms::TreeNode* frm問い合わせ::addNode(forms::TreeNode* parent, const TreeEntry& entry) {
    const bool group = entry.グループ == 1;
    forms::TreeNode* node =
        tree_->nodes().add(parent, forms::tvw::Child, nodeKey(entry.順番), nodeText(entry),
                           group ? QStringLiteral("closed") : QStringLiteral("leaf"));
    // The later handlers tell groups from departments by this tag alone.
    node->setTag(group ? QStringLiteral("グループ") : QStringLiteral("部門"));
    if (group) node->setSorted(true);
    return node;
}

// Fills a node that has no children yet and returns false for one that has. Rows already somewhere
// in the tree are passed over, as a second node with the same key must not arise. The group's
// number is noted even when no row was found, so the next click or expansion of it skips the
// search.
bool frm問い合わせ::df子ノード追加(forms::TreeNode* node, int32_t parent) {
    if (node->childCount() > 0) return false;
    for (const TreeEntry& entry : treeBusiness_->cle部門())
        if (entry.ID != 0 && entry.親の順番 == parent && (entry.グループ == 0 || entry.グループ == 1) &&
            !tree_->nodes().find(nodeKey(entry.順番)))
            addNode(node, entry);
    展開済グループ_ = parent;
    return true;
}

// The departments below a group, depth first in row order: their T_部門 IDs.
void frm問い合わせ::グループ内部門収集(int32_t parent, std::vector<int32_t>& ids) const {
    for (const TreeEntry& entry : treeBusiness_->cle部門()) {
        if (entry.順番 == 0 || entry.親の順番 != parent) continue;
        if (entry.グループ == 1) {
            // The recursion puts a subgroup's departments where the subgroup stands: a department
            // with PulasID 40 followed by a group holding 41 and 42 gives 40, 41, 42.
            グループ内部門収集(entry.順番, ids);
        } else if (entry.PulasID.value_or(0) > 0) {
            // A department without a positive PulasID has no ID to ask for and is left out.
            ids.push_back(*entry.PulasID);
        }
    }
}

void frm問い合わせ::nodeExpanded(forms::TreeNode* node) {
    if (node->tag() == QStringLiteral("グループ") || node->tag() == QStringLiteral("Top"))
        node->setImage(QStringLiteral("open"));
    if (node->tag() == QStringLiteral("グループ") && keyNumber(node) != 展開済グループ_)
        df子ノード追加(node, keyNumber(node));
}

// グループ選択中_ is up only while ノード選択反映 refills the account list, where it makes fillMainAccounts
// offer the whole company's accounts; it is down again when the click ends.
void frm問い合わせ::nodeClicked(forms::TreeNode* node) {
    if (!treeBusiness_) return;
    if (node->tag() == QStringLiteral("グループ") && keyNumber(node) != 展開済グループ_)
        df子ノード追加(node, keyNumber(node));
    選択ノード_ = node;
    ノード選択反映();
    グループ選択中_ = false;
}

void frm問い合わせ::ノード選択反映() {
    部門IDリスト_.reset();
    if (!選択ノード_ || !treeBusiness_) return;
    label1_->setText(選択ノード_->text());
    グループ選択中_ = false;
    if (選択ノード_->tag() == QStringLiteral("グループ")) {
        std::vector<int32_t> ids;
        グループ内部門収集(keyNumber(選択ノード_), ids);
        // A group without departments stands for none, which the runs refuse.
        部門IDリスト_ = ids;
        グループ選択中_ = true;
    } else if (選択ノード_->tag() != QStringLiteral("Top")) {
        // A department gives a list of one ID, or an empty list when its PulasID is missing or not
        // positive.
        std::vector<int32_t> ids;
        for (const TreeEntry& entry : treeBusiness_->cle部門())
            if (entry.順番 == keyNumber(選択ノード_) && entry.グループ != 1) {
                if (entry.PulasID.value_or(0) > 0) ids.push_back(*entry.PulasID);
                break;
            }
        部門IDリスト_ = ids;
    }
    // Comes last because fillMainAccounts reads グループ選択中_, which is settled above.
    主科目副科目なしListDataSet();
}
