/*
 * Runs the tree editor against a company file, from loading a table to writing it back. A test
 * first writes its rows, then open() loads the department or group tree, command() picks an entry
 * from a node's menu and answer() fills in the dialog that follows. Node changes stay in the
 * editor until the save button is pressed, and cancel drops them, so tests read the table back
 * through company.rows(). Those strings hold ID, number, name, group flag and parent number,
 * followed for T_グループ by the department ID.
 */
#include <QMenu>

#include "client/departments/CBTreeView.h"
#include "client/departments/frmTreeView.h"
#include "runtime/forms/TreeView.h"
#include "tests/client/departments/ScreenFixture.h"

namespace {

class TreeEditor : public DepartmentScreenFixture {
protected:
    // Saving and cancelling already unload the editor; this covers the tests that leave it open.
    void TearDown() override {
        if (editor && editor->isLoaded()) editor->unload();
        editor.reset();
    }
    // The editor as the main menu opens it for the department tree or the group tree.
    void open(bool groups) {
        // A second call within a test replaces the editor, which makes it read again what the
        // first one saved.
        editor = std::make_unique<frmTreeView>();
        const QString table = groups ? QStringLiteral("T_グループ") : QStringLiteral("T_部門");
        editor->setPulas(groups);
        // The group tree needs a second query, because its items refer to departments by ID.
        if (groups) editor->setMySQLPulas(QStringLiteral("SELECT * From T_部門;"));
        editor->setMdbOrSql(0);
        editor->setMDB_Dir(company.path());
        editor->setMySQL(QStringLiteral("SELECT * From %1;").arg(table));
        editor->setAutoFieldName(QStringLiteral("ID"));
        editor->setIDName(QStringLiteral("ID"));
        editor->setTName(table);
        editor->setAllSQL(QStringLiteral("SELECT * From %1;").arg(table));
        editor->setCaption(groups ? QStringLiteral("グループ設定") : QStringLiteral("部門設定"));
        editor->load();
        editor->setAutoNumberIsMyAutoNumber(true);
        show(*editor);
    }
    // The root is "0 ID" and other nodes are their number plus 番, so a node's key changes when it
    // is renumbered. A missing node gives nullptr, which the deletion tests rely on.
    forms::TreeNode* node(const QString& key) { return editor->tree()->nodes().find(key); }
    QStringList childTexts(forms::TreeNode* parent) {
        QStringList out;
        for (forms::TreeNode* child : parent->children()) out << child->text();
        return out;
    }
    // In viewport coordinates, so the node must be scrolled into view and its parents expanded.
    QPoint centreOf(forms::TreeNode* n) { return editor->tree()->visualItemRect(n).center(); }
    void clickNode(forms::TreeNode* n) {
        QTest::mouseClick(editor->tree()->viewport(), Qt::LeftButton, {}, centreOf(n));
        QApplication::processEvents();
    }
    // The right button on the node, then the menu entry (登録, 削除 or 編集).
    void command(forms::TreeNode* n, const QString& entry) {
        // Without scrolling, a node outside the visible part would put the right click beside the
        // tree's viewport.
        editor->tree()->scrollToItem(n);
        QTest::mouseClick(editor->tree()->viewport(), Qt::RightButton, {}, centreOf(n));
        QApplication::processEvents();
        QMenu* menu = editor->nodeMenu();
        ASSERT_TRUE(menu->isVisible());
        // Entries are matched by their text. If none matches, nothing is clicked and the caller
        // notices it by the dialog that does not open.
        for (QAction* action : menu->actions())
            if (action->text() == entry)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QApplication::processEvents();
    }
    // Fills the open node dialog and presses 登録 (or 削除).
    void answer(const QString& number = {}, const QString& name = {}) {
        // Null when the menu command opened no dialog, in which case the assertion ends this
        // helper.
        frmTreeViewSub* dialog = editor->openDialog();
        ASSERT_NE(dialog, nullptr);
        QApplication::setActiveWindow(dialog);
        QApplication::processEvents();
        // An empty argument leaves the box as the dialog filled it. answer() therefore just
        // presses the button, as for a deletion, and answer("7") changes the number but keeps the
        // name.
        if (!number.isEmpty()) type(dialog->numberBox(), number);
        if (!name.isEmpty()) type(dialog->nameBox(), name);
        click(dialog->button(0));
    }
    std::unique_ptr<frmTreeView> editor;
};

TEST_F(TreeEditor, AnEmptyTableShowsOnlyTheRoot) {
    open(false);
    // The root is there without any row in the table, and its text carries no number.
    ASSERT_EQ(editor->tree()->nodes().count(), 1);
    EXPECT_EQ(node(QStringLiteral("0 ID"))->text(), QStringLiteral("  全て"));
    EXPECT_FALSE(editor->deleteAllButton()->isVisible());
    screenshot::save(*editor, QStringLiteral("tree_editor_empty"));
}

TEST_F(TreeEditor, NodesShowTheirNumbersRightAlignedInNumberOrder) {
    company.department(1, 100, QStringLiteral("開発"));
    company.department(2, 3, QStringLiteral("総務"));
    company.department(3, 12, QStringLiteral("営業"));
    open(false);
    // Written as 100, 3, 12 and shown as 3, 12, 100: neither the order of the rows nor that of
    // their IDs counts.
    EXPECT_EQ(childTexts(node(QStringLiteral("0 ID"))), (QStringList{"   3 総務", "  12 営業", " 100 開発"}));
    const QImage picture = screenshot::save(*editor, QStringLiteral("tree_editor_departments"));
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_GT(picture.height(), 200);
}

TEST_F(TreeEditor, RegisteringUnderTheRootAndSaving) {
    company.department(1, 3, QStringLiteral("総務"));
    open(false);
    command(node(QStringLiteral("0 ID")), QStringLiteral("登録"));
    // Saving is held back while the node dialog is open and released once it has been answered.
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    answer(QStringLiteral("7"), QStringLiteral("製造"));
    ASSERT_NE(node(QStringLiteral("7番")), nullptr);
    EXPECT_EQ(node(QStringLiteral("7番"))->text(), QStringLiteral("   7 製造"));
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    bool ended = false;
    // Connected before the click, since the event comes while the save is closing the editor.
    editor->TreeView終了.connect([&] { ended = true; });
    click(editor->saveButton());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(editor->isLoaded());
    // The new row receives the next ID, 2, and parent 0, because it was registered under the root.
    EXPECT_EQ(company.rows(QStringLiteral("T_部門")), (QStringList{"1/3/総務/0/0", "2/7/製造/0/0"}));
}

TEST_F(TreeEditor, RegisteringUnderAnItemDoesNothing) {
    company.department(1, 3, QStringLiteral("総務"));
    open(false);
    command(node(QStringLiteral("3番")), QStringLiteral("登録"));
    // An item cannot hold children, so the command opens no dialog and saving stays possible.
    EXPECT_EQ(editor->openDialog(), nullptr);
    EXPECT_TRUE(editor->saveButton()->isEnabled());
}

TEST_F(TreeEditor, AFolderWithChildrenCannotBeDeleted) {
    company.department(1, 5, QStringLiteral("営業部"), 1);
    company.department(2, 6, QStringLiteral("一課"), 0, 5);
    open(false);
    bool asked = false;
    // The refusal has to come before the holder is asked; this handler would reveal a question put
    // too early.
    editor->TreeView削除許可.connect([&](QString&, vb::Variant&) { asked = true; });
    command(node(QStringLiteral("5番")), QStringLiteral("削除"));
    answer();
    EXPECT_EQ(prompts(), QStringList{"グループ又は部門のあるグループは、削除できません"});
    EXPECT_FALSE(asked);
    EXPECT_NE(node(QStringLiteral("5番")), nullptr);
    // The entries are keyed by the bare number "5", the tree nodes by "5番"; both must still be
    // there.
    EXPECT_TRUE(editor->business().cle部門().contains(QStringLiteral("5")));
}

// The holder is asked with the entry's ID (the number may have changed since the load) and may refuse.
TEST_F(TreeEditor, DeletionAsksTheHolderWithTheEntrysId) {
    // IDs 4 and 9 differ from numbers 3 and 8, so passing the number by mistake would show in the
    // list of questions.
    company.department(4, 3, QStringLiteral("総務"));
    company.department(9, 8, QStringLiteral("倉庫"));
    open(false);
    std::vector<int> asked;
    editor->TreeView削除許可.connect([&](QString& kind, vb::Variant& id) {
        EXPECT_EQ(kind, QStringLiteral("部門設定"));
        asked.push_back(vb::CLng(id));
        // The holder answers by calling back into the editor while the event is running. It
        // refuses ID 4 and allows 9, so 総務 stays and 倉庫 goes.
        editor->set削除OK(vb::CLng(id) != 4);
    });
    command(node(QStringLiteral("3番")), QStringLiteral("削除"));
    answer();
    EXPECT_NE(node(QStringLiteral("3番")), nullptr);
    command(node(QStringLiteral("8番")), QStringLiteral("削除"));
    answer();
    EXPECT_EQ(node(QStringLiteral("8番")), nullptr);
    EXPECT_FALSE(editor->business().cle部門().contains(QStringLiteral("8")));
    EXPECT_EQ(asked, (std::vector<int>{4, 9}));
}

TEST_F(TreeEditor, RenumberingAFolderCarriesItsChildrenThroughASave) {
    company.department(1, 5, QStringLiteral("営業部"), 1);
    company.department(2, 6, QStringLiteral("一課"), 0, 5);
    company.department(3, 9, QStringLiteral("二課"), 0, 5);
    open(false);
    command(node(QStringLiteral("5番")), QStringLiteral("編集"));
    // Children store their parent's number, not its ID. Changing 5 to 7 must therefore also turn
    // the parent of 一課 and 二課 from 5 to 7, or they would point to a folder that no longer exists.
    answer(QStringLiteral("7"));
    ASSERT_NE(node(QStringLiteral("7番")), nullptr);
    EXPECT_EQ(node(QStringLiteral("5番")), nullptr);
    EXPECT_EQ(childTexts(node(QStringLiteral("7番"))), (QStringList{"   6 一課", "   9 二課"}));
    screenshot::save(*editor, QStringLiteral("tree_editor_renumbered"));
    click(editor->saveButton());
    EXPECT_EQ(company.rows(QStringLiteral("T_部門")),
              (QStringList{"1/7/営業部/1/0", "2/6/一課/0/7", "3/9/二課/0/7"}));
    // Loads the saved table afresh, to show that the children are found under the new number from
    // the rows alone.
    open(false);
    EXPECT_EQ(childTexts(node(QStringLiteral("7番"))), (QStringList{"   6 一課", "   9 二課"}));
}

TEST_F(TreeEditor, CancelLeavesTheTableAsLoaded) {
    company.department(1, 3, QStringLiteral("総務"));
    open(false);
    command(node(QStringLiteral("3番")), QStringLiteral("削除"));
    answer();
    // The node is gone from the tree with no handler connected, so a deletion goes ahead unless
    // the holder refuses it.
    EXPECT_EQ(node(QStringLiteral("3番")), nullptr);
    click(editor->cancelButton());
    EXPECT_FALSE(editor->isLoaded());
    EXPECT_EQ(company.rows(QStringLiteral("T_部門")), QStringList{"1/3/総務/0/0"});
}

TEST_F(TreeEditor, DeleteAllAsksFirstThenEmptiesTheGroups) {
    company.department(8, 2, QStringLiteral("製造"));
    company.group(1, 1, QStringLiteral("本社"), 1, 0, 0);
    company.group(2, 2, QStringLiteral("製造"), 0, 1, 8);
    open(true);
    EXPECT_TRUE(editor->deleteAllButton()->isVisible());
    screenshot::save(*editor, QStringLiteral("tree_editor_groups"));
    // With No, nothing changes and the editor stays open. With Yes, the table is emptied and the
    // editor closes without the save button being pressed.
    messages.answers = {forms::answer::No};
    click(editor->deleteAllButton());
    EXPECT_TRUE(editor->isLoaded());
    EXPECT_EQ(company.rows(QStringLiteral("T_グループ")).size(), 2);
    messages.answers = {forms::answer::Yes};
    click(editor->deleteAllButton());
    EXPECT_FALSE(editor->isLoaded());
    EXPECT_TRUE(company.rows(QStringLiteral("T_グループ")).isEmpty());
}

TEST_F(TreeEditor, AGroupItemEditedWithoutANewChoiceKeepsItsDepartment) {
    company.department(8, 2, QStringLiteral("製造"));
    company.group(1, 1, QStringLiteral("本社"), 1, 0, 0);
    company.group(2, 2, QStringLiteral("製造"), 0, 1, 8);
    open(true);
    clickNode(node(QStringLiteral("1番")));
    // The item lies inside the folder, which has to be expanded before a click can reach it.
    node(QStringLiteral("1番"))->setExpanded(true);
    QApplication::processEvents();
    command(node(QStringLiteral("2番")), QStringLiteral("編集"));
    answer(QStringLiteral("3"));
    click(editor->saveButton());
    // The number went from 2 to 3, while the last field still holds department ID 8.
    EXPECT_EQ(company.rows(QStringLiteral("T_グループ")), (QStringList{"1/1/本社/1/0/0", "2/3/製造/0/1/8"}));
}

TEST_F(TreeEditor, ClosingTheEditorClosesItsOpenDialog) {
    open(false);
    command(node(QStringLiteral("0 ID")), QStringLiteral("登録"));
    // A QPointer turns null if the dialog is destroyed together with the editor, so the last check
    // can accept either a destroyed or an unloaded dialog without touching freed memory.
    QPointer<frmTreeViewSub> dialog = editor->openDialog();
    ASSERT_TRUE(dialog);
    click(editor->cancelButton());
    EXPECT_FALSE(editor->isLoaded());
    EXPECT_TRUE(!dialog || !dialog->isLoaded());
}

TEST_F(TreeEditor, AnEntryWithoutItsParentWithholdsSave) {
    company.department(1, 3, QStringLiteral("総務"));
    // Parent 5 is not in the table, so 一課 has no place in the tree. Loading reports this once and
    // leaves the save button disabled.
    company.department(2, 6, QStringLiteral("一課"), 0, 5);
    open(false);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
}

}  // namespace
