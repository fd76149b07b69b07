/*
 * Edits a numbered tree in memory and writes it back as a whole. formLoad reads the rows into the
 * entry list held by business_, and buildTree gives them nodes; after that the node commands
 * change list and tree side by side, and the stored data waits for cmd保存 or cmd全て削除. A node
 * command opens a dialog and remembers its node by key; dialogClosed later applies the answers the
 * dialog has left in this form. List and tree are matched by number but use different keys: "12"
 * in the list, "12番" in the tree.
 */
#include "client/departments/frmTreeView.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/departments/CBTreeView.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TreeView.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace {

const QString kTop = QStringLiteral("Top");
const QString kFolder = QStringLiteral("グループ");
const QString kItem = QStringLiteral("部門");
// nodeKey never returns this form, since nodeKey(0) is "0番". Code looking for parent 0 must
// therefore use the root node directly, as buildTree does.
const QString kRootKey = QStringLiteral("0 ID");

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }
void showWarning(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

QString nodeKey(int32_t number) { return QString::number(number) + QStringLiteral("番"); }
// The number right-aligned in four places (none for five digits or more), a blank, the name.
QString nodeText(int32_t number, const QString& name) {
    // Padding lets text order follow number order when compared character by character: "   2"
    // comes before "  10". The name is put in last, so a "%1" inside a name is not taken for a
    // place marker.
    return QStringLiteral("%1 %2").arg(number, 4).arg(name);
}
// The node's number, read from its key (0 for the root).
int32_t numberOf(const forms::TreeNode* node) {
    return node->key() == kRootKey ? 0 : node->key().section(QStringLiteral("番"), 0, 0).toInt();
}
// Drops the four places and the blank that nodeText puts first: "  12 営業" gives "営業".
QString nameOf(const forms::TreeNode* node) { return node->text().mid(5); }

}  // namespace

frmTreeView::frmTreeView(QWidget* parent) : forms::Form(parent), business_(std::make_unique<CBTreeView>()) {
    setName(QStringLiteral("frmTreeView"));
    setMdiChild(true);
    build();
}

// Defined here because unique_ptr needs the complete CBTreeView to delete it, and the header only
// declares that class.
frmTreeView::~frmTreeView() = default;

bool frmTreeView::AutoNumberIsMyAutoNumber() const { return business_->AutoNumberIsMyAutoNumber(); }
void frmTreeView::setAutoNumberIsMyAutoNumber(bool value) { business_->setAutoNumberIsMyAutoNumber(value); }

QString frmTreeView::statusText() const { return status_->text(); }

void frmTreeView::build() {
    tree_ = new forms::TreeView(this);
    tree_->setName(QStringLiteral("TreeView部"));
    tree_->setTabIndex(0);
    forms::addFolderImages(*tree_);
    // An item view receives its mouse events through the viewport, so a filter on tree_ itself
    // would miss the right button.
    tree_->viewport()->installEventFilter(this);
    tree_->Expand.connect([this](forms::TreeNode* node) { nodeExpanded(node); });
    tree_->NodeClick.connect([this](forms::TreeNode* node) { nodeClicked(node); });

    const char16_t* captions[3] = {u"保存", u"キャンセル", u"全て削除"};
    const char* names[3] = {"cmd保存", "cmdキャンセル", "cmd全て削除"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QString::fromUtf8(names[i]));
        button->setTabIndex(int16_t(1 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        buttons_[i] = button;
    }
    buttons_[0]->Click.connect([this] { cmd保存(); });
    buttons_[1]->Click.connect([this] { cmdキャンセル(); });
    buttons_[2]->Click.connect([this] { cmd全て削除(); });

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    status_ = new QLabel(statusBar_);
    statusBar_->addWidget(status_);

    menu_ = new QMenu(QStringLiteral("部門"), this);
    menu_->addAction(QStringLiteral("登録"), this, [this] { mnu部門登録(); });
    menu_->addAction(QStringLiteral("削除"), this, [this] { mnu部門削除(); });
    menu_->addAction(QStringLiteral("編集"), this, [this] { mnu部門編集(); });
    // Comes last, once every control exists and has its tab index.
    applyTabOrder();
}

// The right button on a node selects it and pops the node menu up.
bool frmTreeView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            QTreeWidgetItem* item = tree_->itemAt(mouse->position().toPoint());
            if (item) {
                // The menu commands act on the selected node, not on the one under the mouse, so
                // the selection has to move before the menu opens.
                tree_->setCurrentItem(item);
                menu_->popup(tree_->viewport()->mapToGlobal(mouse->position().toPoint()));
            }
            // The release is swallowed over empty space too, where no menu opens.
            return true;
        }
    }
    return forms::Form::eventFilter(watched, event);
}

void frmTreeView::formLoad() {
    setHeight(3800);
    setWidth(4700);
    // A position that cannot be restored only brings a warning; loading goes on.
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        showWarning(placed + QStringLiteral(" | Form_Load Business.sfSetDBPathの呼び出しでエラー"));
    business_->setPulas(pulas_);
    // 保存 stays off until buildTree has run to its end.
    buttons_[0]->setEnabled(false);
    buttons_[2]->setVisible(pulas_);
    const QString read = loadEntries();
    // After a failed read not even the root is made, and loaded_ stays false, so openNodeDialog
    // refuses as well.
    if (!read.isEmpty()) {
        showError(read + QStringLiteral(" | ") +
                  dfSemCreate(QStringLiteral("Form_Load "), -1,
                              QStringLiteral("Business.sfSet部門の呼び出しエラー"), {}));
        return;
    }
    buildTree();
}

QString frmTreeView::loadEntries() {
    // Both calls return an error text, empty on success. The second list supplies the departments
    // offered in the group tree's dialog; it is read only if the first load succeeded, so the
    // first failure is the one reported.
    QString r = business_->sfSet部門(mdbOrSql_, mdbDir_, mySQL_);
    if (r.isEmpty() && pulas_) r = business_->sfSetClePulas(mdbOrSql_, mdbDir_, mySQLPulas_);
    return r;
}

void frmTreeView::buildTree() {
    TreeEntries& entries = business_->cle部門();
    try {
        forms::TreeNode* root =
            tree_->nodes().add(kRootKey, QStringLiteral("  全て"), QStringLiteral("closed"));
        root->setTag(kTop);
        tree_->setSorted(true);
        // The root has an entry as well as a node. The loop below passes over that entry through
        // isRoot(), because its node has just been made.
        if (!entries.contains(QStringLiteral("0"))) {
            TreeEntry top;
            top.ID = 0;
            top.名 = QStringLiteral("全て");
            top.グループ = 1;
            entries.add(top);
        }
        for (const TreeEntry& e : entries) {
            if (e.isRoot() || (e.グループ != 0 && e.グループ != 1) || e.親の順番 < 0) continue;
            // The parent's node must exist by now, so the list has to give a folder before its
            // contents.
            forms::TreeNode* parent = e.親の順番 == 0 ? root : tree_->nodes().item(nodeKey(e.親の順番));
            addNode(parent, e.順番, e.名, e.グループ == 1);
        }
        root->setSorted(true);
        root->setExpanded(true);
        tree_->setSelectedItem(root);
        // Reached only if nothing above threw. Otherwise 保存 and the node dialogs stay unavailable
        // for as long as the form is open.
        loaded_ = true;
        buttons_[0]->setEnabled(true);
    } catch (const vb::Error& e) {
        // Part of the list has no node: saving it would delete the rows not shown.
        showError(e.description());
    }
}

forms::TreeNode* frmTreeView::addNode(forms::TreeNode* parent, int32_t number, const QString& name,
                                      bool folder) {
    forms::TreeNode* node =
        tree_->nodes().add(parent, forms::tvw::Child, nodeKey(number), nodeText(number, name),
                           folder ? QStringLiteral("closed") : QStringLiteral("leaf"));
    // The commands tell folder from item by this tag, so it has to agree with the entry's グループ.
    node->setTag(folder ? kFolder : kItem);
    return node;
}

// Adds the direct children of a folder that has none yet. The number is noted even when no child
// was found, so clicking the same empty folder again skips the search. Only the last folder is
// remembered: after filling 5 and then 8, a click on 5 searches again if 5 is still empty.
bool frmTreeView::fillFolder(forms::TreeNode* node, int32_t number) {
    if (node->childCount() > 0) return false;
    for (const TreeEntry& e : business_->cle部門()) {
        if (e.isRoot() || e.親の順番 != number) continue;
        try {
            addNode(node, e.順番, e.名, e.グループ == 1);
        } catch (const vb::Error&) {
            continue;  // a node of that key is there already
        }
    }
    展開済番号_ = number;
    return true;
}

void frmTreeView::nodeExpanded(forms::TreeNode* node) {
    try {
        if (node->tag() == kTop || node->tag() == kFolder) node->setImage(QStringLiteral("open"));
        // The root is left out because buildTree has already filled it. Sorting follows the fill
        // so that new nodes are placed too.
        if (node->tag() == kFolder && numberOf(node) != 展開済番号_) fillFolder(node, numberOf(node));
        node->setSorted(true);
        showStatus(node);
    } catch (const vb::Error& e) {
        showError(e.description());
    }
}

void frmTreeView::nodeClicked(forms::TreeNode* node) {
    try {
        // Fills the folder just as an expansion does but leaves the picture alone, since a click
        // by itself does not unfold the node.
        if (node->tag() == kFolder && numberOf(node) != 展開済番号_) fillFolder(node, numberOf(node));
        node->setSorted(true);
        showStatus(node);
    } catch (const vb::Error& e) {
        showError(e.description());
    }
}

void frmTreeView::showStatus(forms::TreeNode* node) { status_->setText(node->text()); }

void frmTreeView::formActivate() {
    // While a node dialog is open, activating the editor hands the focus back to it. dialog_ is a
    // QPointer, so it turns null by itself once the dialog is deleted.
    if (dialog_) {
        dialog_->activateWindow();
        dialog_->raise();
        return;
    }
    sfFocus(tree_);
}

void frmTreeView::formResize() {
    try {
        // formLoad asks for 3800 by 4700, which is below both minimums, so the first layout raises
        // the form to 4125 by 4845.
        if (heightTwips() < 4125) setHeight(4125);
        if (widthTwips() < 4845) setWidth(4845);
        const int inner = forms::pixelsToTwips(QWidget::height());
        const int wide = forms::pixelsToTwips(QWidget::width());
        // With an inner height of 4000 the tree takes 2800, the buttons run from 3000 to 3495 and
        // the status bar starts at 3625. The 1200 held back covers the buttons, the bar and the
        // gaps.
        const int treeHeight = std::max(inner - 1200, 600);
        placeTwips(tree_, 120, 0, std::max(wide - 240, 600), treeHeight);
        const int top = treeHeight + 200;
        if (pulas_) {
            // The buttons start at 120, 1680 and 3240, which leaves 345 between neighbours.
            for (int i = 0; i < 3; ++i) placeTwips(buttons_[i], 120 + 1560 * i, top, 1215, 495);
        } else {
            placeTwips(buttons_[0], 240, top, 1215, 495);
            placeTwips(buttons_[1], 2640, top, 1215, 495);
        }
        statusBar_->setGeometry(0, QWidget::height() - forms::twipsToPixels(375), QWidget::width(),
                                forms::twipsToPixels(375));
    } catch (const vb::Error&) {
        return;  // a minimised window has no layout
    }
}

// ---- Node commands ---------------------------------------------------------------------------------------

void frmTreeView::mnu部門登録() { openNodeDialog(1); }
void frmTreeView::mnu部門削除() { openNodeDialog(2); }
void frmTreeView::mnu部門編集() { openNodeDialog(3); }

void frmTreeView::openNodeDialog(int16_t state) {
    // One dialog at a time: the fields that receive its answers exist only once.
    if (dialog_ || !loaded_) return;
    forms::TreeNode* node = tree_->selectedItem();
    if (!node) return;
    // Only the root and folders can take children, and the root itself can be neither deleted nor
    // edited.
    if (state == 1 && node->tag() != kTop && node->tag() != kFolder) return;
    if (state != 1 && node->tag() == kTop) return;
    // The dialog answers with the new number only, so applyEdit needs the old one from here.
    if (state == 3) 編集前番号_ = numberOf(node);
    // The answers belong to this node even if the selection moves while the dialog is open.
    commandNodeKey_ = node->key();
    // Cleared beforehand, so a dialog closed by any way other than its OK button changes nothing.
    登録_ = false;
    buttons_[0]->setEnabled(false);
    frmTreeViewSub* dialog =
        pulas_ ? new frmTreeViewSubPulas(parentWidget()) : new frmTreeViewSub(parentWidget());
    dialog->setDestroyOnUnload(true);
    // The dialog gets pointers to the lists held by business_, not copies, and so checks numbers
    // against the current state.
    dialog->setCle部門(&business_->cle部門());
    if (pulas_) dialog->setClePulas(&business_->clePulas());
    const char16_t* verbs[3] = {u"の登録", u"の削除", u"の編集"};
    dialog->setCaption((pulas_ ? QStringLiteral("グループ") : QStringLiteral("部門")) +
                       QString::fromUtf16(verbs[state - 1]));
    dialog->setForm状態(state);
    if (state != 1) {
        dialog->set種類(node->tag() == kFolder ? 1 : 0);
        dialog->set番号(QString::number(numberOf(node)));
        dialog->set名前(nameOf(node));
        const TreeEntry* entry = business_->cle部門().find(QString::number(numberOf(node)));
        if (entry && entry->PulasID) dialog->setPulasID(*entry->PulasID);
    }
    dialog->setParent(this);
    // Connected, and stored in dialog_, before the dialog is shown, because opening and closing
    // both rely on them. All properties are set by then too, as the dialog reads them on its first
    // activation.
    dialog->sub部門終了.connect([this](int16_t& mode) { dialogClosed(mode); });
    dialog_ = dialog;
    dialog->showForm();
}

void frmTreeView::dialogClosed(int16_t mode) {
    dialog_ = nullptr;
    // When the editor itself is closing, its dialog still reports back; nothing may be applied
    // then.
    if (closing_) return;
    if (登録_) {
        try {
            forms::TreeNode* node = tree_->nodes().item(commandNodeKey_);
            if (mode == 1) applyRegistration(node);
            if (mode == 2) applyDeletion(node);
            if (mode == 3) applyEdit(node);
        } catch (const vb::Error& e) {
            showError(e.description());
        }
    }
    // Restores what openNodeDialog switched off, whether or not anything was applied.
    buttons_[0]->setEnabled(loaded_);
}

void frmTreeView::applyRegistration(forms::TreeNode* node) {
    TreeEntry entry;
    entry.順番 = 番号_;
    entry.名 = 名前_;
    entry.グループ = 種類_;
    // Under the root this is 0, the parent number buildTree reads as top level.
    entry.親の順番 = numberOf(node);
    if (pulas_) entry.PulasID = pulasId_;
    // The list comes first: if it throws, no node appears without an entry.
    business_->cle部門().add(entry);
    addNode(node, 番号_, 名前_, 種類_ == 1);
    node->setSorted(true);
    node->setExpanded(true);
}

void frmTreeView::applyDeletion(forms::TreeNode* node) {
    if (node->childCount() > 0) {
        showError(QStringLiteral("グループ又は部門のあるグループは、削除できません"));
        return;
    }
    const QString key = QString::number(numberOf(node));
    const TreeEntry& entry = business_->cle部門().item(key);
    // Deletion is allowed unless a handler of the event calls set削除OK(false), so with no handler
    // it goes ahead.
    削除OK_ = true;
    QString kind = caption();
    vb::Variant id = entry.ID ? vb::Variant(*entry.ID) : vb::Variant();
    TreeView削除許可.raise(kind, id);
    if (!削除OK_) return;
    business_->cle部門().remove(key);
    tree_->nodes().remove(node->key());
}

// Every check comes before the first change: a number taken by another node refuses the edit.
void frmTreeView::applyEdit(forms::TreeNode* node) {
    TreeEntries& entries = business_->cle部門();
    const QString oldKey = QString::number(編集前番号_);
    const QString newKey = QString::number(番号_);
    // List and tree are checked separately, because the list can hold rows that buildTree gave no
    // node.
    if (newKey != oldKey && entries.contains(newKey)) {
        showError(QStringLiteral("既存の番号と重複しますので変更してください"));
        return;
    }
    if (newKey != oldKey && tree_->nodes().find(nodeKey(番号_))) {
        showError(QStringLiteral("既存の番号と重複しますので変更してください"));
        return;
    }
    // Works on a copy of the old entry, so fields the dialog does not return, such as ID, are
    // kept.
    TreeEntry edited = entries.item(oldKey);
    edited.順番 = 番号_;
    edited.名 = 名前_;
    edited.グループ = 種類_;
    if (pulas_) edited.PulasID = pulasId_;
    // The children are copied out first, because replace changes the list that the search is
    // walking through. If folder 5 becomes 8, each entry with parent 5 is put back under its own
    // key with parent 8.
    std::vector<TreeEntry> children;
    for (const TreeEntry& e : entries)
        if (!e.isRoot() && e.親の順番 == 編集前番号_ && e.key() != oldKey) children.push_back(e);
    entries.replace(oldKey, edited);
    for (TreeEntry child : children) {
        const QString key = child.key();
        child.親の順番 = 番号_;
        entries.replace(key, child);
    }
    // The child nodes keep their keys, which come from their own numbers. Tag and picture need no
    // change either, since the dialog does not let an edit alter the kind.
    tree_->nodes().rekey(node, nodeKey(番号_));
    node->setText(nodeText(番号_, 名前_));
    // The number leads the node's text, so a new number can change its place among its siblings.
    if (forms::TreeNode* parent = node->parentNode()) parent->setSorted(true);
    if (展開済番号_ == 編集前番号_) 展開済番号_ = 番号_;
}

void frmTreeView::cmd保存() {
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString saved = business_->sfSave部門(autoFieldName_, idName_, tName_, allSQL_);
    // The pointer is restored before any message appears. After a failure the form stays open with
    // the edits intact.
    forms::setMousePointer(forms::pointer::Default);
    if (!saved.isEmpty()) {
        showError(saved + QStringLiteral(" | ") +
                  dfSemCreate(QStringLiteral("cmd保存_Click "), -1,
                              QStringLiteral("Business.sfSave部門の呼び出しエラー"), {}));
        return;
    }
    // Raised before unload, so the holder's handler runs while the editor is still open.
    TreeView終了.raise();
    unload();
}

void frmTreeView::cmdキャンセル() { unload(); }

void frmTreeView::cmd全て削除() {
    // Anything but Yes leaves the data alone, and the second button is the default. Unlike saving,
    // a completed deletion closes the form without raising TreeView終了.
    if (forms::msgBox(QStringLiteral("全てのグループを削除します。よろしいですか？"),
                      forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2) !=
        forms::answer::Yes)
        return;
    const QString deleted = business_->sfDeleteグループ();
    if (!deleted.isEmpty()) {
        showError(deleted + QStringLiteral(" | ") +
                  dfSemCreate(QStringLiteral("cmd全て削除_Click "), -1,
                              QStringLiteral("Business.sfDeleteグループの呼び出しエラー"), {}));
        return;
    }
    unload();
}

void frmTreeView::formUnload(int16_t&) {
    // Must be set before the dialog is unloaded: that unload raises sub部門終了 and so calls
    // dialogClosed, which would otherwise go on to work on the tree.
    closing_ = true;
    if (dialog_) {
        登録_ = false;
        dialog_->unload();
    }
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        showWarning(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
}
