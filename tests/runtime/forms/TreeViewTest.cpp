/*
 * Drives a tree view through its node collection, its events and real mouse and key input. The
 * fixture shows a form holding a line edit and the tree, records the keys of clicked and expanded
 * nodes, and fills an empty group from the Expand event. Most tests begin with company(), which
 * builds a root with three children, and then compare node order, counts, selection and the
 * recorded events. The expected counts and orders rest on that small tree.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Error.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A department tree as the department screens build it: the company at the root, groups that
// fill themselves when first opened, departments as leaves.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        form = std::make_unique<QWidget>();
        form->resize(260, 300);
        outside = new QLineEdit(form.get());
        outside->setGeometry(4, 4, 100, 22);
        tree = new forms::TreeView(form.get());
        tree->setGeometry(4, 30, 250, 260);
        // The images must be there before nodes are added, because naming an unknown image is
        // refused with error 35601.
        forms::addFolderImages(*tree);
        form->show();
        QApplication::setActiveWindow(form.get());
        // Focus and key tests need an active window, so the set-up waits for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        tree->NodeClick.connect([this](forms::TreeNode* node) { clicked << node->key(); });
        tree->Expand.connect([this](forms::TreeNode* node) {
            expanded << node->key();
            // The check for children makes the filling happen once; a second run would add the
            // same keys again, which the collection refuses.
            if (node->tag() == QStringLiteral("グループ") && node->childCount() == 0) fillGroup(node);
        });
    }
    // The form owns the tree and the line edit, so this deletes them too, and the plain pointers
    // must not be used afterwards.
    void TearDown() override { form.reset(); }

    // Numbers in the texts are padded with blanks to one width, so text order is number order: "
    // 3" comes before "  12" because a blank sorts before 1. The keys end in 番 since a purely
    // numeric key is refused.
    forms::TreeNode* company() {
        tree->setSorted(true);
        auto* root =
            tree->nodes().add(QStringLiteral("0 ID"), QStringLiteral("   全社"), QStringLiteral("closed"));
        root->setTag(QStringLiteral("Top"));
        root->setSorted(true);
        add(root, QStringLiteral("  12 営業部"), QStringLiteral("12番"), QStringLiteral("部門"));
        add(root, QStringLiteral("   3 本社"), QStringLiteral("3番"), QStringLiteral("グループ"));
        add(root, QStringLiteral("   5 工場"), QStringLiteral("5番"), QStringLiteral("部門"));
        // Raises Expand for the root, so the list of expanded keys already holds "0 ID" when this
        // returns. The root's tag is not the group tag, so nothing is filled.
        root->setExpanded(true);
        return root;
    }
    forms::TreeNode* add(forms::TreeNode* parent, const QString& text, const QString& key,
                         const QString& tag) {
        const bool group = tag == QStringLiteral("グループ");
        auto* node = tree->nodes().add(parent, forms::tvw::Child, key, text,
                                       group ? QStringLiteral("closed") : QStringLiteral("leaf"));
        node->setTag(tag);
        // A group starts without children, so it has to show its expander regardless, or the user
        // could not open it to fill it.
        node->setShowsExpander(group);
        return node;
    }
    void fillGroup(forms::TreeNode* group) {
        add(group, QStringLiteral("   7 総務"), QStringLiteral("7番"), QStringLiteral("部門"));
        add(group, QStringLiteral("   4 経理"), QStringLiteral("4番"), QStringLiteral("部門"));
        // Sorting is switched on after both nodes are in, so it has to reorder existing children:
        // 7 was added first, but 4 comes out on top.
        group->setSorted(true);
    }
    static QStringList texts(const std::vector<forms::TreeNode*>& nodes) {
        QStringList out;
        for (const auto* node : nodes) out << node->text().trimmed();
        return out;
    }
    QPoint centreOf(forms::TreeNode* node) const { return tree->visualItemRect(node).center(); }

    std::unique_ptr<QWidget> form;
    QLineEdit* outside = nullptr;
    forms::TreeView* tree = nullptr;
    QStringList clicked, expanded;
};

TEST_F(TreeViewTest, NodesArePlacedRelativeToOthersAndFoundByKey) {
    auto* root = company();
    auto& nodes = tree->nodes();
    auto* office = nodes.item(QStringLiteral("3番"));
    nodes.add(office, forms::tvw::Next, QStringLiteral("6番"), QStringLiteral("after"));
    nodes.add(office, forms::tvw::Previous, QStringLiteral("2番"), QStringLiteral("before"));
    nodes.add(office, forms::tvw::First, QStringLiteral("1番"), QStringLiteral("first"));
    nodes.add(office, forms::tvw::Last, QStringLiteral("9番"), QStringLiteral("last"));
    root->setSorted(false);
    // The root and its three children from company() plus the four placed here.
    EXPECT_EQ(nodes.count(), 8);
    // Last places the node beside its relative and not below it, so its parent is the root.
    EXPECT_EQ(nodes.item(QStringLiteral("9番"))->parentNode(), root);
    EXPECT_EQ(nodes.find(QStringLiteral("なし")), nullptr);
    EXPECT_EQ(nodes.item(QStringLiteral("12番"))->tag(), QStringLiteral("部門"));
    EXPECT_EQ(nodes.item(QStringLiteral("12番"))->image(), QStringLiteral("leaf"));

    // Removing a node forgets its children's keys too.
    fillGroup(office);
    EXPECT_NE(nodes.find(QStringLiteral("7番")), nullptr);
    nodes.remove(QStringLiteral("3番"));
    EXPECT_EQ(nodes.find(QStringLiteral("7番")), nullptr);
    // Eight nodes and the two from fillGroup make ten; removing the group takes it and those two
    // away.
    EXPECT_EQ(nodes.count(), 7);
    nodes.clear();
    EXPECT_EQ(nodes.count(), 0);
    EXPECT_EQ(nodes.find(QStringLiteral("0 ID")), nullptr);
}

TEST_F(TreeViewTest, BadKeysImagesAndRelativesAreRefusedWithTheirErrors) {
    auto* root = company();
    struct Case {
        const char* what;
        std::function<void()> add;
        int error;
    };
    // Must live as long as the cases, since its node serves as the foreign relative in the last
    // one.
    forms::TreeView other;
    auto* stranger = other.nodes().add(QStringLiteral("x"), QStringLiteral("x"));
    const Case cases[] = {
        {"key twice", [&] { tree->nodes().add(root, forms::tvw::Child, QStringLiteral("5番"), "x"); }, 35602},
        {"numeric key", [&] { tree->nodes().add(root, forms::tvw::Child, QStringLiteral("12"), "x"); },
         35603},
        {"missing key", [&] { tree->nodes().item(QStringLiteral("99番")); }, 35601},
        {"missing image",
         [&] {
             tree->nodes().add(root, forms::tvw::Child, QStringLiteral("8番"), "x", QStringLiteral("tea"));
         },
         35601},
        {"relative of another tree",
         [&] { tree->nodes().add(stranger, forms::tvw::Child, QStringLiteral("8番"), "x"); }, 35606},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each call has to throw; one that returns reaches the failure line and is reported under
        // the case's name.
        try {
            c.add();
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    EXPECT_EQ(tree->nodes().count(), 4);  // nothing was added by a refused call
}

TEST_F(TreeViewTest, SortedLevelsKeepTheirTextOrderAlsoForNodesAddedLater) {
    auto* root = company();
    EXPECT_EQ(texts(root->children()), (QStringList{"3 本社", "5 工場", "12 営業部"}));
    add(root, QStringLiteral("   1 役員"), QStringLiteral("1番"), QStringLiteral("部門"));
    EXPECT_EQ(texts(root->children()).first(), QStringLiteral("1 役員"));
    // Added in the reverse of their text order, to a top level that company() made sorted, so each
    // must find its place on insertion.
    tree->nodes().add(QStringLiteral("z"), QStringLiteral("  ABC"));
    tree->nodes().add(QStringLiteral("y"), QStringLiteral("  abb"));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("   全社"));  // blanks sort first
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("  abb"));    // case does not count

    // A new text moves its node; an open group stays open and selected through the move.
    auto* office = tree->nodes().item(QStringLiteral("3番"));
    // Opening the group runs the fixture's handler, which gives it two children, so the node that
    // moves below is a filled one.
    office->setExpanded(true);
    tree->setSelectedItem(office);
    // The number goes from 3 to 20, past 12, so the node moves from the first place to the last.
    office->setText(QStringLiteral("  20 本社"));
    EXPECT_EQ(texts(root->children()).last(), QStringLiteral("20 本社"));
    EXPECT_TRUE(office->expanded());
    EXPECT_EQ(tree->selectedItem(), office);
}

TEST_F(TreeViewTest, ClicksAndArrowKeysRaiseNodeClickAndAGroupFillsItselfWhenFirstOpened) {
    auto* root = company();
    EXPECT_EQ(expanded, QStringList{"0 ID"});  // opened by code
    expanded.clear();
    auto* office = tree->nodes().item(QStringLiteral("3番"));
    EXPECT_EQ(office->childCount(), 0);

    // A click on the text selects the node and raises NodeClick, but leaves the group closed.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centreOf(office));
    EXPECT_EQ(clicked, QStringList{"3番"});
    EXPECT_EQ(tree->selectedItem(), office);
    EXPECT_TRUE(expanded.isEmpty());

    // The expander opens the group without clicking it; its members come sorted.
    const QRect rect = tree->visualItemRect(office);
    // The expander stands in the indentation left of the item's rectangle, so half an indentation
    // further left hits it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() - tree->indentation() / 2, rect.center().y()));
    EXPECT_EQ(expanded, QStringList{"3番"});
    EXPECT_EQ(clicked, QStringList{"3番"});
    EXPECT_EQ(texts(office->children()), (QStringList{"4 経理", "7 総務"}));

    clicked.clear();
    tree->setFocus();
    // The group is selected and open, so Down goes to its first child, which after sorting is 4番.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(clicked, QStringList{"4番"});
    // Code that selects a node raises nothing.
    tree->setSelectedItem(root);
    EXPECT_EQ(clicked, QStringList{"4番"});

    // Opening the group again adds nothing twice.
    office->setExpanded(false);
    office->setExpanded(true);
    EXPECT_EQ(office->childCount(), 2);
    const QImage picture = screenshot::save(*form, QStringLiteral("treeview_departments"));
    // The group's image and its text both show.
    const QRect shown =
        tree->visualItemRect(office).translated(tree->viewport()->mapTo(form.get(), QPoint()));
    // The background colour is taken from the row's top right corner, clear of image and text;
    // what differs from it counts as ink.
    const QRect ink =
        screenshot::inkBounds(picture, shown, picture.pixelColor(shown.right() - 2, shown.top() + 1));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.width(), 40);
}

TEST_F(TreeViewTest, KeyDownSeesKeysFirstAndMaySwallowThem) {
    company();
    auto* office = tree->nodes().item(QStringLiteral("3番"));
    tree->setSelectedItem(office);
    tree->setFocus();
    QList<int16_t> seen;
    tree->KeyDown.connect([&](int16_t& keyCode, int16_t&) {
        seen << keyCode;
        if (keyCode == forms::keys::Right) {
            // The code is passed by reference, and setting it to 0 tells the tree that the key is
            // used up.
            keyCode = 0;
            // Moves the focus away while the tree is still handling the key, and the focus must
            // stay where the handler put it.
            outside->setFocus();
        }
    });
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_FALSE(office->expanded());  // the tree did not act on the key
    EXPECT_TRUE(outside->hasFocus());
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(seen, (QList<int16_t>{forms::keys::Right, forms::keys::Up}));
    // The handler left Up alone, so the tree acts on it: 3番 is the root's first child, and the row
    // above it is the root.
    EXPECT_EQ(tree->selectedItem()->key(), QStringLiteral("0 ID"));
    // Neither the selection made by code nor the swallowed key added a click.
    EXPECT_EQ(clicked, QStringList{"0 ID"});
}

}  // namespace
