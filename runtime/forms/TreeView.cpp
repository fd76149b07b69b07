/*
 * Builds a tree control of keyed nodes on QTreeWidget. The node collection checks arguments,
 * creates and places nodes and maintains the key index, while the widget's items hold the
 * hierarchy itself. Each level has its own sorted flag, kept on the parent node or, for the root
 * level, on the tree; adding or renaming a node on a sorted level restores its order. Reordering
 * goes through placeAt, which mutes the tree's signals so that a move does not reach Expand and
 * Collapse. Images must be registered with the tree before a node names them.
 */
#include "runtime/forms/TreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>

#include "runtime/forms/KeyTranslation.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

namespace {
constexpr int kNotFound = 35601;
constexpr int kNotUnique = 35602;
constexpr int kInvalidKey = 35603;
constexpr int kInvalidRelative = 35606;

vb::Error notFound() { return vb::Error(kNotFound, QStringLiteral("Element not found")); }

// Nodes sort by their texts, compared without regard to case.
bool textBefore(const QTreeWidgetItem& a, const QTreeWidgetItem& b) {
    return a.text(0).compare(b.text(0), Qt::CaseInsensitive) < 0;
}
}  // namespace

// ---- Nodes --------------------------------------------------------------------------------------------

TreeNode::TreeNode(TreeView& tree, const QString& key) : tree_(tree), key_(key) {
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void TreeNode::setText(const QString& text) {
    QTreeWidgetItem::setText(0, text);
    // A top-level node has no parent item, so the tree's flag decides for it, and the null parent
    // tells sortLevel to take the root level.
    if (QTreeWidgetItem* parent = QTreeWidgetItem::parent();
        parent ? static_cast<TreeNode*>(parent)->sorted_ : tree_.sorted_)
        tree_.sortLevel(parent);
}

void TreeNode::setImage(const QString& imageKey) {
    // The key is checked before anything changes, so a failed call leaves the old image in place.
    // An empty key removes the image.
    if (!imageKey.isEmpty() && !tree_.hasImage(imageKey)) throw notFound();
    image_ = imageKey;
    setIcon(0, imageKey.isEmpty() ? QIcon() : tree_.image(imageKey));
}

// The cast relies on the tree holding TreeNode items only, which is what TreeNodes::add inserts. A
// top-level node gives null.
TreeNode* TreeNode::parentNode() const { return static_cast<TreeNode*>(QTreeWidgetItem::parent()); }

TreeNode* TreeNode::childAt(int index) const { return static_cast<TreeNode*>(child(index)); }

std::vector<TreeNode*> TreeNode::children() const {
    std::vector<TreeNode*> nodes;
    for (int i = 0; i < childCount(); ++i) nodes.push_back(childAt(i));
    return nodes;
}

void TreeNode::setSorted(bool sorted) {
    sorted_ = sorted;
    // Only the direct children are ordered; deeper levels follow their own flags. Clearing the
    // flag leaves the present order as it is.
    if (sorted) tree_.sortLevel(this);
}

void TreeNode::setShowsExpander(bool shows) {
    // Set, the expander shows even on a node without children; cleared, it shows only while there
    // are some.
    setChildIndicatorPolicy(shows ? QTreeWidgetItem::ShowIndicator
                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// ---- The Nodes collection -------------------------------------------------------------------------------

void TreeNodes::checkKey(const QString& key) const {
    // Nodes without a key are not indexed, so any number of them may exist.
    if (key.isEmpty()) return;
    bool numeric = false;
    // A key that reads as a number is refused, surrounding blanks or not: "12" and " 3.5 " fail,
    // "n12" passes.
    key.trimmed().toDouble(&numeric);
    if (numeric) throw vb::Error(kInvalidKey, QStringLiteral("Invalid key"));
    if (byKey_.contains(key)) throw vb::Error(kNotUnique, QStringLiteral("Key is not unique in collection"));
}

TreeNode* TreeNodes::add(const QString& key, const QString& text, const QString& image) {
    return add(nullptr, tvw::Last, key, text, image);
}

TreeNode* TreeNodes::add(TreeNode* relative, int16_t relationship, const QString& key, const QString& text,
                         const QString& image) {
    if (relative && &relative->tree_ != &tree_)
        throw vb::Error(kInvalidRelative, QStringLiteral("Invalid relative"));
    if (relationship < tvw::First || relationship > tvw::Child)
        throw vb::Error(5, QStringLiteral("Invalid procedure call or argument"));
    checkKey(key);
    // setImage would throw for an unknown image as well, but by then the node would be allocated
    // and owned by nobody. All checks therefore come before the new.
    if (!image.isEmpty() && !tree_.hasImage(image)) throw notFound();
    auto* node = new TreeNode(tree_, key);
    // The base class's setText is called on purpose: the node has no parent yet, so
    // TreeNode::setText would take it for a top-level one and might sort the root level.
    node->QTreeWidgetItem::setText(0, text);
    node->setImage(image);

    QTreeWidgetItem* parent = tree_.invisibleRootItem();
    // Without a relative the node goes to the end of the root level, whatever the relationship
    // says.
    int place = parent->childCount();
    if (relative && relationship == tvw::Child) {
        parent = relative;
        place = relative->childCount();
    } else if (relative) {
        // Qt reports no parent for a top-level item, in which case the invisible root chosen above
        // stays.
        if (relative->QTreeWidgetItem::parent()) parent = relative->QTreeWidgetItem::parent();
        const int at = parent->indexOfChild(relative);
        // The place is counted among the relative's siblings. For B in A, B, C, at is 1: First
        // gives 0, Last 3, Next 2 and Previous 1.
        place = relationship == tvw::First      ? 0
                : relationship == tvw::Last     ? parent->childCount()
                : relationship == tvw::Next     ? at + 1
                : relationship == tvw::Previous ? at
                                                : parent->childCount();
    }
    parent->insertChild(place, node);
    if (!key.isEmpty()) byKey_.insert(key, node);
    const bool keepsOrder =
        parent == tree_.invisibleRootItem() ? tree_.sorted_ : static_cast<TreeNode*>(parent)->sorted_;
    // On a sorted level the text overrides the place asked for.
    if (keepsOrder) tree_.placeSorted(parent, node);
    return node;
}

int TreeNodes::count() const {
    int n = 0;
    // Walks the whole tree, closed branches included, so each call costs time in proportion to the
    // number of nodes.
    for (QTreeWidgetItemIterator it(&tree_); *it; ++it) ++n;
    return n;
}

TreeNode* TreeNodes::item(const QString& key) const {
    TreeNode* node = find(key);
    if (!node) throw notFound();
    return node;
}

void TreeNodes::forget(TreeNode* node) {
    if (!node->key_.isEmpty()) byKey_.remove(node->key_);
    // Deleting a node deletes its children too, so their keys must leave the index as well or it
    // would keep pointers to deleted nodes.
    for (TreeNode* child : node->children()) forget(child);
}

void TreeNodes::remove(const QString& key) {
    TreeNode* node = item(key);
    // Must come before the delete, since it reads the node's key and children.
    forget(node);
    delete node;
}

void TreeNodes::rekey(TreeNode* node, const QString& key) {
    // Without this, checkKey would find the node's own entry and report its unchanged key as a
    // duplicate.
    if (key == node->key_) return;
    // Throws before the index is touched, so a refused key leaves the old one working.
    checkKey(key);
    if (!node->key_.isEmpty()) byKey_.remove(node->key_);
    node->key_ = key;
    if (!key.isEmpty()) byKey_.insert(key, node);
}

void TreeNodes::clear() {
    byKey_.clear();
    tree_.QTreeWidget::clear();
}

// ---- The tree ---------------------------------------------------------------------------------------------

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent), Control(this) {
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    // Lets the view measure one row and use its height for all, so the rows must not differ in
    // height.
    setUniformRowHeights(true);
    setIconSize(QSize(13, 13));
    // Qt emits these signals for changes made by code as well as by the user.
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { Expand.raise(nodeOf(item)); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { Collapse.raise(nodeOf(item)); });
}

const MemberTable& TreeView::memberTable() const {
    using Self = TreeView;
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Self>(Control::memberTable())
            .property(
                "Sorted", [](Self& self, const Args&) { return V(self.sorted_); },
                [](Self& self, const V& v, const Args&) { self.setSorted(vb::CBool(v)); });
    return table;
}

TreeView::~TreeView() = default;

void TreeView::addImage(const QString& key, const QIcon& image) { images_.insert(key, image); }

void TreeView::setSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted) sortLevel(nullptr);
}

// Orders the children of one node (the root level for nullptr) by text; the expanded nodes and the
// selection stay as they were.
void TreeView::sortLevel(QTreeWidgetItem* parent) {
    QTreeWidgetItem* level = parent ? parent : invisibleRootItem();
    std::vector<TreeNode*> order;
    for (int i = 0; i < level->childCount(); ++i) order.push_back(nodeOf(level->child(i)));
    // The stable sort keeps nodes with equal texts in their present order.
    std::stable_sort(order.begin(), order.end(),
                     [](const TreeNode* a, const TreeNode* b) { return textBefore(*a, *b); });
    for (int i = 0; i < int(order.size()); ++i) {
        // Places before i are already final, so the node is found at i or later. For C, A, B: A
        // moves from 1 to 0, then B from 2 to 1, and C is in place. A level already in order moves
        // nothing.
        const int at = level->indexOfChild(order[i]);
        if (at != i) placeAt(level, order[i], i);
    }
}

void TreeView::placeSorted(QTreeWidgetItem* parent, TreeNode* node) {
    // Finds the first sibling that sorts after the node, skipping the node itself, so it lands
    // behind equal texts.
    int place = 0;
    while (place < parent->childCount() &&
           (parent->child(place) == node || !textBefore(*node, *parent->child(place))))
        ++place;
    const int at = parent->indexOfChild(node);
    // Taking the node out shifts later siblings down by one. For B, A, C with B to be placed, the
    // search stops at 2 and the target becomes 1, giving A, B, C.
    if (place > at) --place;
    if (place != at) placeAt(parent, node, place);
}

// Moves a node among its siblings, keeping it and its children open or closed as they were.
void TreeView::placeAt(QTreeWidgetItem* level, TreeNode* node, int place) {
    // The view forgets which items are open once they are taken out, so this is noted first. The
    // iterator runs on past the node's subtree, hence the isBelow test that ends the loop.
    std::vector<std::pair<QTreeWidgetItem*, bool>> open;
    for (QTreeWidgetItemIterator it(node); *it && (*it == node || isBelow(*it, node)); ++it)
        open.emplace_back(*it, (*it)->isExpanded());
    const bool wasCurrent = currentItem() == node;
    // Without the blocker, reopening the nodes below would raise Expand although nobody opened
    // anything.
    const QSignalBlocker quiet(this);
    level->takeChild(level->indexOfChild(node));
    // The place counts the siblings without the node, which has just been taken out.
    level->insertChild(place, node);
    // Items can be opened only once they are back in the tree.
    for (const auto& [item, expanded] : open) item->setExpanded(expanded);
    if (wasCurrent) setCurrentItem(node);
}

bool TreeView::isBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

TreeNode* TreeView::selectedItem() const {
    QTreeWidgetItem* item = currentItem();
    return item ? nodeOf(item) : nullptr;
}

void TreeView::setSelectedItem(TreeNode* node) {
    setCurrentItem(node);
    if (node) scrollToItem(node);
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    KeyHandlers handlers;
    handlers.keyDown = [this](int16_t& keyCode, int16_t& shift) { KeyDown.raise(keyCode, shift); };
    if (translateKeyPress(*event, handlers).swallowed) {
        event->accept();
        return;
    }
    // NodeClick follows a key only if it moved the current item; arrow down on the last node
    // raises nothing.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() && currentItem() != before) NodeClick.raise(nodeOf(currentItem()));
}

// A press on a node's image or text selects it and raises NodeClick; a press on its expander only
// opens or closes it.
void TreeView::mousePressEvent(QMouseEvent* event) {
    // Looked up before the base class handles the press, since opening or closing a branch can put
    // another row under the pointer.
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // The item's rectangle begins after the indentation, which leaves the expander out.
    const bool onNode = item && visualItemRect(item).contains(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
    if (onNode && event->button() == Qt::LeftButton) NodeClick.raise(nodeOf(item));
}

// ---- Images
// ------------------------------------------------------------------------------------------------

namespace {

QIcon drawn(const std::function<void(QPainter&)>& draw) {
    // Matches the icon size set in the tree's constructor, so the pictures are shown unscaled.
    QPixmap picture(13, 13);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    draw(painter);
    return QIcon(picture);
}

}  // namespace

void addFolderImages(TreeView& tree) {
    const QColor outline(128, 96, 0);
    tree.addImage(QStringLiteral("closed"), drawn([&](QPainter& p) {
                      p.setPen(outline);
                      p.setBrush(QColor(240, 200, 80));
                      // A one-pixel outline reaches one pixel beyond the given size: width 12 from
                      // 0 covers columns 0 to 12, the full 13.
                      p.drawRect(0, 3, 12, 8);
                      p.drawRect(0, 1, 5, 2);
                  }));
    tree.addImage(QStringLiteral("open"), drawn([&](QPainter& p) {
                      p.setPen(outline);
                      p.setBrush(QColor(240, 200, 80));
                      p.drawRect(0, 1, 10, 10);
                      p.setBrush(QColor(255, 232, 150));
                      const QPoint front[4] = {{2, 5}, {12, 5}, {10, 11}, {0, 11}};
                      p.drawPolygon(front, 4);
                  }));
    tree.addImage(QStringLiteral("leaf"), drawn([&](QPainter& p) {
                      p.setPen(QColor(64, 64, 64));
                      p.setBrush(Qt::white);
                      p.drawRect(2, 0, 8, 12);
                      p.drawLine(4, 3, 8, 3);
                      p.drawLine(4, 6, 8, 6);
                      p.drawLine(4, 9, 8, 9);
                  }));
}

}  // namespace forms
