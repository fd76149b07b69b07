/*
 * Opens the tree editors for departments and groups and lets the rest of the program follow a
 * change to the departments. Each editor is built once and shown again while it lives. Before a
 * deletion the department editor raises TreeView削除許可, which is answered from CBMain through
 * set削除OK; when it raises TreeView終了, the departments, the balance rows and the master lists are
 * brought up to date in that order.
 */
#include "client/shell/DepartmentTrees.h"

#include <QPointer>

#include "client/balances/CB残高の登録部門別.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/departments/frmTreeView.h"
#include "client/shell/CBMain.h"
#include "client/shell/MasterLists.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Error.h"

namespace {

const QString kDepartments = QStringLiteral("SELECT * From T_部門;");

frmTreeView* makeEditor(const QString& caption, const QString& table, bool groups) {
    auto* editor = new frmTreeView;
    editor->setDestroyOnUnload(true);
    editor->setPulas(groups);
    if (groups) editor->setMySQLPulas(kDepartments);
    editor->setMdbOrSql(gDataBase.M_MDBorSQL_Kaimo);
    editor->setMDB_Dir(gDataBase.M_MDB_Dir_Kaimo);
    editor->setMySQL(QStringLiteral("SELECT * From %1;").arg(table));
    editor->setAutoFieldName(QStringLiteral("ID"));
    editor->setIDName(QStringLiteral("ID"));
    editor->setTName(table);
    editor->setAllSQL(QStringLiteral("SELECT * From %1;").arg(table));
    editor->setCaption(caption);
    editor->load();
    editor->setAutoNumberIsMyAutoNumber(true);
    return editor;
}

void askDeletion(CBMain& business, frmTreeView& editor, const vb::Variant& id) {
    // Deletion stays refused unless a branch below allows it, so a check that failed refuses as
    // well, after its message.
    editor.set削除OK(false);
    bool allowed = false;
    const QString result = business.sf部門Deleteの許可(id, allowed);
    // Both results mean that no saved department has this ID, so there is nothing that could be in
    // use and the node may go.
    if (result == QStringLiteral("No ID") || result == QStringLiteral("No Records")) {
        editor.set削除OK(true);
    } else if (!result.isEmpty()) {
        forms::msgBox(result + QStringLiteral(" | Form_Activate Business.sf部門Deleteの許可"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    } else {
        editor.set削除OK(allowed);
    }
}

// The department tree was saved: the balance rows and the lists follow it. The per-department lists
// read the balance rows, so those are made first.
void departmentsSaved() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        QString result = sfSet部門();
        // Each early return restores the pointer itself, before its message, because the last line
        // is not reached.
        if (!result.isEmpty()) {
            forms::setMousePointer(forms::pointer::Default);
            forms::msgBox(result + QStringLiteral(" | Form_Activate Business2.sfSet部門"),
                          forms::mb::OKOnly | forms::mb::Exclamation);
            return;
        }
        if (g会社.部門設定 == 1) CB残高の登録部門別().sfMake残高テーブル();
        result = sfSetCol();
        if (!result.isEmpty()) {
            forms::setMousePointer(forms::pointer::Default);
            forms::msgBox(
                dfSemCreate(QStringLiteral("FormControlInit "), -1, QStringLiteral("sfGetCol Err"), {}));
            return;
        }
        // Raised only when both sfSet部門 and sfSetCol succeeded; an error or an early return leaves
        // the flag as it was.
        g部門変更フラグ = true;
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
    forms::setMousePointer(forms::pointer::Default);
}

}  // namespace

void openDepartmentTree(CBMain& business) {
    if (g会社.部門設定 == 2) {
        forms::msgBox(QStringLiteral("部門は利用しないという設定です"));
        return;
    }
    // The editor is destroyed when it unloads, and QPointer then turns null, so the next call
    // builds a new one. The handlers are connected only at that point, so showing an open editor
    // again does not double them.
    static QPointer<frmTreeView> editor;
    if (!editor) {
        editor = makeEditor(QStringLiteral("部門設定"), QStringLiteral("T_部門"), false);
        frmTreeView* shown = editor;
        // The business object is held by reference and must outlive the editor.
        editor->TreeView削除許可.connect([&business, shown](QString& kind, vb::Variant& id) {
            shown->set削除OK(false);
            if (kind == QStringLiteral("部門設定")) askDeletion(business, *shown, id);
        });
        editor->TreeView終了.connect([] { departmentsSaved(); });
    }
    editor->showForm();
}

void openGroupTree() {
    if (g会社.部門設定 == 2) {
        forms::msgBox(QStringLiteral("部門が登録できないとグループも登録できません"));
        return;
    }
    if (!gCol部門 || gCol部門->count() == 0) {
        forms::msgBox(QStringLiteral("部門の登録がないとグループは登録できません。"));
        return;
    }
    static QPointer<frmTreeView> editor;
    if (!editor) editor = makeEditor(QStringLiteral("グループ設定"), QStringLiteral("T_グループ"), true);
    editor->showForm();
}
