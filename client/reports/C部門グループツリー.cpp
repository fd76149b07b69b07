/*
 * Shows departments and their groups as a tree and keeps the IDs of the departments chosen in it.
 * sfLoad must run first: it fills the loader, builds the nodes and makes the top node the choice.
 * A click, or takeSelected, has sf選択部門設定 derive chosenIDs_ from chosen_, and 部門リスト turns those IDs
 * into order numbers. chosenIDs_ without a value means that no particular departments are chosen,
 * as for the top node, and makes 部門リスト raise an error.
 */
#include "client/reports/C部門グループツリー.h"

#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kTop = QStringLiteral("Top");
const QString kGroup = QStringLiteral("グループ");
const QString kDepartment = QStringLiteral("部門");

// The order number of the department (T_部門.ID) a department entry stands for, if registered.
std::optional<int32_t> departmentNumberOf(int32_t departmentID) {
    vb::Variant found;
    if (!gCol部門 || !dfSearchCollectionByVal(gCol部門, 1, departmentID, found)) return std::nullopt;
    return vb::CLng(found(0));
}

}  // namespace

C部門グループツリー::C部門グループツリー(QWidget* parent, bool checkDepartments)
    : checkDepartments_(checkDepartments) {
    tree_ = new forms::TreeView(parent);
    tree_->setName(QStringLiteral("TreeView部"));
    tree_->setTag(QStringLiteral(";CTLNameTreeView部;DTstr;"));
    forms::addFolderImages(*tree_);
    label_ = new forms::Label(parent);
    label_->setName(QStringLiteral("Label1"));
    tree_->Expand.connect([this](forms::TreeNode* node) { expanded(node); });
    tree_->NodeClick.connect([this](forms::TreeNode* node) { clicked(node); });
    loader_.setPulas(true);
}

int32_t C部門グループツリー::numberOf(const forms::TreeNode* node) {
    if (!node || node->tag() == kTop) return 0;
    // Keys look like 12番, and Val reads only the leading digits, giving 12.
    return int32_t(vb::Val(node->key()));
}

forms::TreeNode* C部門グループツリー::addNode(forms::TreeNode* parent, const TreeEntry& entry) {
    const bool group = entry.グループ == 1;
    // The number in the text is padded to four places, so 12 gets two spaces in front and a sort
    // by text follows the numbers up to 9999.
    forms::TreeNode* node = tree_->nodes().add(parent, forms::tvw::Child, QString::number(entry.順番) + u'番',
                                               QStringLiteral("%1 ").arg(entry.順番, 4) + entry.名,
                                               group ? u"closed"_qs : u"leaf"_qs);
    node->setTag(group ? kGroup : kDepartment);
    // A group shows its expander even while it has no children, as they can still be added when it
    // opens.
    node->setShowsExpander(group);
    return node;
}

QString C部門グループツリー::sfLoad() {
    // Cleared before loading, so a failed load leaves no old choice behind.
    chosenIDs_.reset();
    const QString loaded = loader_.sfSet部門(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo,
                                             QStringLiteral("SELECT * From T_グループ;"));
    if (!loaded.isEmpty()) return loaded;
    tree_->setSorted(true);
    forms::TreeNode* top = tree_->nodes().add(u"0 ID"_qs, u"  全て"_qs, u"closed"_qs);
    top->setTag(kTop);
    chosen_ = top;
    // The collection gets a root entry if it has none under 0. The loops that add nodes skip it,
    // because the top node already stands for it.
    if (!loader_.cle部門().contains(u"0"_qs)) {
        TreeEntry root;
        root.ID = 0;
        root.名 = QStringLiteral("全て");
        root.グループ = 1;
        loader_.cle部門().add(root);
    }
    // The loader keeps parents before their children, so every parent node is there in time.
    return vb::trap(QStringLiteral("sfLoad "), [&] {
        for (const TreeEntry& e : loader_.cle部門()) {
            if (e.ID == 0 || (e.グループ != 0 && e.グループ != 1)) continue;
            // A parent number below 1 means the top node. An entry whose parent is not in the tree
            // is left out.
            forms::TreeNode* parent =
                e.親の順番 >= 1 ? tree_->nodes().find(QString::number(e.親の順番) + u'番') : top;
            if (parent) addNode(parent, e);
        }
        top->setSorted(true);
        top->setExpanded(true);
        return QString();
    });
}

bool C部門グループツリー::sf子ノード追加(forms::TreeNode* node, int32_t number) {
    // With children present nothing is added, and 展開済み順番_ keeps its value.
    if (node->childCount() > 0) return false;
    for (const TreeEntry& e : loader_.cle部門()) {
        if (e.ID == 0 || e.親の順番 != number || (e.グループ != 0 && e.グループ != 1)) continue;
        try {
            addNode(node, e);
        } catch (const vb::Error&) {
            continue;  // the node is in the tree already
        }
    }
    展開済み順番_ = number;
    return true;
}

void C部門グループツリー::expanded(forms::TreeNode* node) {
    try {
        if (node->tag() == kGroup || node->tag() == kTop) {
            node->setImage(u"open"_qs);
            node->setSorted(true);
        }
        if (node->tag() == kGroup && numberOf(node) != 展開済み順番_) sf子ノード追加(node, numberOf(node));
        node->setSorted(true);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

void C部門グループツリー::clicked(forms::TreeNode* node) {
    try {
        if (node->tag() == kGroup && numberOf(node) != 展開済み順番_) sf子ノード追加(node, numberOf(node));
        node->setSorted(true);
        chosen_ = node;
        sf選択部門設定();
    } catch (const vb::Error&) {
        // A node that cannot be read leaves the choice as it was.
    }
}

void C部門グループツリー::takeSelected() {
    // Without a selection in the tree the last choice stands, which after sfLoad is the top node.
    if (forms::TreeNode* selected = tree_->selectedItem()) chosen_ = selected;
    if (chosen_) sf選択部門設定();
}

// Depth first in list order; a group met again (a group placed below itself) is not walked twice.
void C部門グループツリー::sf部門収集(int32_t number, std::vector<int32_t>& ids,
                                     std::vector<int32_t>& visited) const {
    if (std::find(visited.begin(), visited.end(), number) != visited.end()) return;
    visited.push_back(number);
    for (const TreeEntry& e : loader_.cle部門()) {
        // Number 0 is the root entry, which must not be taken for a child.
        if (e.親の順番 != number || e.順番 == 0) continue;
        if (e.グループ == 1)
            sf部門収集(e.順番, ids, visited);
        else if (e.ID)
            ids.push_back(*e.ID);
    }
}

void C部門グループツリー::sf選択部門設定() {
    chosenIDs_.reset();
    label_->setText(chosen_->text());
    const int32_t number = numberOf(chosen_);
    // Group 10 with department 11 and group 12, which holds department 13, gives the IDs of 11 and
    // 13. A group with no departments leaves chosenIDs_ without a value, like the top node.
    if (chosen_->tag() == kGroup) {
        std::vector<int32_t> ids, visited;
        sf部門収集(number, ids, visited);
        if (!ids.empty()) chosenIDs_ = std::move(ids);
        return;
    }
    if (chosen_->tag() == kTop) return;
    std::vector<int32_t> ids;
    for (const TreeEntry& e : loader_.cle部門())
        if (e.順番 == number && e.グループ != 1 && e.ID) {
            ids.push_back(*e.ID);
            break;
        }
    // Set even when no entry matched: an empty list still has a value, so 部門リスト does not raise for
    // it.
    chosenIDs_ = ids;
    if (!checkDepartments_) return;
    for (const int32_t id : ids) {
        const TreeEntry* entry = nullptr;
        for (const TreeEntry& e : loader_.cle部門())
            if (e.ID == id) entry = &e;
        // This only warns; chosenIDs_ stays set. A missing PulasID is searched for as 0.
        if (entry && !departmentNumberOf(entry->PulasID.value_or(0)))
            forms::msgBox(QStringLiteral("グループを選択して下さい [dfGet配列=False]"), forms::mb::OKOnly);
    }
}

std::vector<vb::Variant> C部門グループツリー::部門リスト() const {
    if (!chosenIDs_) throw vb::Error(13, QStringLiteral("型が一致しません。"));
    // One element more than there are IDs: two departments give three, and the last keeps its
    // default value.
    std::vector<vb::Variant> list(chosenIDs_->size() + 1);
    for (size_t i = 0; i < chosenIDs_->size(); ++i) {
        for (const TreeEntry& e : loader_.cle部門()) {
            if (e.ID != (*chosenIDs_)[i]) continue;
            // A department that is not registered leaves its element at the default, so the
            // positions still match chosenIDs_.
            if (const auto number = departmentNumberOf(e.PulasID.value_or(0))) list[i] = *number;
            break;
        }
    }
    return list;
}
