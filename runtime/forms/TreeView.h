#pragma once

#include <QHash>
#include <QIcon>
#include <QTreeWidget>
#include <cstdint>
#include <vector>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The tree of nodes the department screens show. Every node has a text, a key (unique in the tree,
// never purely numeric; empty for none), a tag and an image named by its key in the tree's image
// list. Nodes are added through the Nodes collection relative to another node (as its first or
// last sibling, the sibling after or before it, or its last child) and found by key.
//
// A node whose children are Sorted keeps them ordered by text (compared without regard to case),
// also those added later; the tree's own Sorted does the same for the root level. A node may show an
// expander before it has children, so that its children can be added when it is first expanded.
//
// Events: NodeClick when a node is clicked or the keyboard makes another node the selected one
// (never when code sets SelectedItem); Expand and Collapse when a node opens or closes, by the
// user or by code; KeyDown before the tree acts on a key (a handler that sets the code to 0 keeps
// the key from the tree). Texts are never edited in place.
//
// Errors: 35601 "Element not found" for a key or image that is not there, 35602 "Key is not unique
// in collection", 35603 "Invalid key" for a purely numeric key, 35606 for a relative node of
// another tree or none where one is needed.
namespace forms {

// Where Nodes.add places a node, relative to the given one.
namespace tvw {
inline constexpr int16_t First = 0;     // first sibling of the relative
inline constexpr int16_t Last = 1;      // last sibling of the relative
inline constexpr int16_t Next = 2;      // right after the relative
inline constexpr int16_t Previous = 3;  // right before the relative
inline constexpr int16_t Child = 4;     // last child of the relative
}  // namespace tvw

class TreeView;

class TreeNode : public QTreeWidgetItem {
public:
    QString key() const { return key_; }
    QString text() const { return QTreeWidgetItem::text(0); }
    void setText(const QString& text);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    QString image() const { return image_; }
    // The image of that key in the tree's image list (empty for none).
    void setImage(const QString& imageKey);

    TreeNode* parentNode() const;
    int childCount() const { return QTreeWidgetItem::childCount(); }
    TreeNode* childAt(int index) const;
    std::vector<TreeNode*> children() const;

    bool expanded() const { return isExpanded(); }
    // Opens or closes the node; Expand or Collapse follows.
    void setExpanded(bool expanded) { QTreeWidgetItem::setExpanded(expanded); }
    bool sorted() const { return sorted_; }
    // Sorts the children by text now, and keeps them sorted while it is set.
    void setSorted(bool sorted);
    // Shows the expander while the node has no children yet.
    void setShowsExpander(bool shows);

private:
    friend class TreeNodes;
    TreeNode(TreeView& tree, const QString& key);
    TreeView& tree_;
    QString key_;
    QString tag_;
    QString image_;
    bool sorted_ = false;
};

// The nodes of one tree, found by key.
class TreeNodes {
public:
    explicit TreeNodes(TreeView& tree) : tree_(tree) {}

    // A node at the root level, after the others (in text order when the tree is Sorted).
    TreeNode* add(const QString& key, const QString& text, const QString& image = {});
    // A node placed by `relationship` (tvw::) relative to `relative`; Child under a null relative
    // and the sibling relationships of a root node place it at the root level.
    TreeNode* add(TreeNode* relative, int16_t relationship, const QString& key, const QString& text,
                  const QString& image = {});
    int count() const;
    // The node of the key; error 35601 when there is none.
    TreeNode* item(const QString& key) const;
    // The node of the key, or nullptr.
    TreeNode* find(const QString& key) const { return byKey_.value(key, nullptr); }
    // Removes the node with its children; error 35601 when there is none.
    void remove(const QString& key);
    // Gives the node another key (35602 when another node has it, 35603 when it is invalid).
    void rekey(TreeNode* node, const QString& key);
    void clear();

private:
    friend class TreeView;
    void checkKey(const QString& key) const;
    void forget(TreeNode* node);
    TreeView& tree_;
    QHash<QString, TreeNode*> byKey_;
};

class TreeView : public QTreeWidget, public Control {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;
    QString typeName() const override { return QStringLiteral("TreeView"); }

    TreeNodes& nodes() { return nodes_; }
    const TreeNodes& nodes() const { return nodes_; }

    // The image list: images by key.
    void addImage(const QString& key, const QIcon& image);
    bool hasImage(const QString& key) const { return images_.contains(key); }
    QIcon image(const QString& key) const { return images_.value(key); }

    bool sorted() const { return sorted_; }
    // Sorts the root level by text now and keeps it sorted while set.
    void setSorted(bool sorted);

    // The selected node (nullptr when none); setting it raises no NodeClick.
    TreeNode* selectedItem() const;
    void setSelectedItem(TreeNode* node);

    vb::Event<TreeNode*> NodeClick;
    vb::Event<TreeNode*> Expand;
    vb::Event<TreeNode*> Collapse;
    vb::Event<int16_t&, int16_t&> KeyDown;

protected:
    const MemberTable& memberTable() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class TreeNode;
    friend class TreeNodes;
    void sortLevel(QTreeWidgetItem* parent);
    void placeSorted(QTreeWidgetItem* parent, TreeNode* node);
    void placeAt(QTreeWidgetItem* level, TreeNode* node, int place);
    static bool isBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor);
    TreeNode* nodeOf(QTreeWidgetItem* item) const { return static_cast<TreeNode*>(item); }

    TreeNodes nodes_{*this};
    QHash<QString, QIcon> images_;
    bool sorted_ = false;
};

// The three images of the department trees, 13 by 13 pixels: "closed" and "open" folders and the
// "leaf" of a department.
void addFolderImages(TreeView& tree);

}  // namespace forms
