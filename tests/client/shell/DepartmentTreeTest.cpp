// The department tree as the main menu opens it: what is saved there reaches every screen at once.
#include <QMenu>
#include <QPointer>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/departments/frmTreeView.h"
#include "client/departments/frmTreeViewSub.h"
#include "client/shell/CBMain.h"
#include "client/shell/DepartmentTrees.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Error.h"
#include "tests/client/departments/ScreenFixture.h"

namespace {

// Opens the department editor through the same call the main menu uses, registers departments by
// mouse and keyboard, and then looks at the global collections the slip lines read.
class DepartmentTree : public DepartmentScreenFixture {
protected:
    void SetUp() override {
        DepartmentScreenFixture::SetUp();
        // Departments are switched on in the data file before the two calls that load the
        // company's settings and the collections, so that both start from the changed setting.
        company.execute(QStringLiteral("UPDATE T_会社情報 SET 部門設定 = 1"));
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
    }
    void TearDown() override {
        if (editor && editor->isLoaded()) editor->unload();
    }
    // The opening call hands back no pointer, so the editor is searched for among the visible
    // top-level windows.
    static frmTreeView* shownEditor() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* tree = dynamic_cast<frmTreeView*>(w); tree && tree->isVisible()) return tree;
        return nullptr;
    }
    // The right button on the root, 登録, then the number and name in the node dialog and its 登録.
    void registerUnderRoot(const QString& number, const QString& name) {
        // The root is found by its key, and its centre is computed in viewport coordinates, which
        // is why the click goes to the viewport and not to the tree itself.
        forms::TreeNode* root = editor->tree()->nodes().find(QStringLiteral("0 ID"));
        const QPoint centre = editor->tree()->visualItemRect(root).center();
        QTest::mouseClick(editor->tree()->viewport(), Qt::RightButton, {}, centre);
        QApplication::processEvents();
        // The entry is picked by its text and clicked at its own rectangle, so its position in the
        // menu does not matter.
        QMenu* menu = editor->nodeMenu();
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("登録"))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QApplication::processEvents();
        frmTreeViewSub* dialog = editor->openDialog();
        ASSERT_NE(dialog, nullptr);
        type(dialog->numberBox(), number);
        type(dialog->nameBox(), name);
        click(dialog->button(0));
    }
    // Whether the slip lines find the account of a department by its key.
    static bool linesFind(const vb::CollectionPtr& list, int department, int account) {
        try {
            // The key is department * 10000 + account: department 2 with account 600 gives
            // "20600". It is passed as text because a VB collection takes a number as a position,
            // not a key. A missing key raises vb::Error, which becomes false.
            list->item(vb::Variant(QString::number(department * 10000 + account)));
            return true;
        } catch (const vb::Error&) {
            return false;
        }
    }
    // Turns null by itself when the editor is destroyed, so the checks after saving and in
    // TearDown never touch a deleted window.
    QPointer<frmTreeView> editor;
};

TEST_F(DepartmentTree, DepartmentsSavedInTheEditorAreKnownToTheSlipLinesAtOnce) {
    CBMain business;
    openDepartmentTree(business);
    editor = shownEditor();
    ASSERT_NE(editor, nullptr);
    registerUnderRoot(QStringLiteral("1"), QStringLiteral("本店"));
    registerUnderRoot(QStringLiteral("2"), QStringLiteral("支店"));
    click(editor->saveButton());
    // Passes whether the save destroyed the editor or merely unloaded it.
    EXPECT_FALSE(editor && editor->isLoaded());
    EXPECT_EQ(prompts(), QStringList());
    // Nothing is reloaded by the test between the save and these checks, so the editor's own save
    // must have refreshed the collections. Keys 10100, 10600, 20100 and 20600 are looked up.
    EXPECT_EQ(gCol部門->count(), 2);
    for (int department : {1, 2})
        for (int account : {100, 600}) {
            EXPECT_TRUE(linesFind(gCol主科目残高, department, account)) << department << " " << account;
        }
}

}  // namespace
