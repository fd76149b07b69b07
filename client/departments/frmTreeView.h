#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "client/departments/frmTreeViewSub.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

class CBTreeView;
class QLabel;
class QMenu;
class QStatusBar;
namespace forms {
class TreeNode;
class TreeView;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// The editor of the department tree (T_部門, caption "部門設定") and of the group tree (T_グループ,
// `Pulas`, caption "グループ設定"). The caller sets the properties and the caption, then shows it.
// The rows are loaded into the entry list of a CBTreeView and shown under the root "  全て"; nodes
// are registered, edited and deleted through the node dialogs (right button on a node); 保存 writes
// the whole list back and raises TreeView終了; キャンセル and the close box drop every change; 全て削除
// (group tree) asks first, then empties T_グループ at once.
//
// A load that failed or stopped part way withholds 保存, which would delete the rows not loaded.
// Renumbering a folder carries its children's parent number. Before a node is deleted the editor
// raises TreeView削除許可 with its caption and the entry's ID (Empty for a node registered since the
// load); the holder answers through 削除OK. Closing the editor closes an open node dialog with it.
class frmTreeView : public forms::Form, public ITreeViewAnswers {
public:
    explicit frmTreeView(QWidget* parent = nullptr);
    ~frmTreeView() override;

    void setMdbOrSql(int16_t value) { mdbOrSql_ = value; }
    void setMDB_Dir(const QString& value) { mdbDir_ = value; }
    void setMySQL(const QString& value) { mySQL_ = value; }
    void setMySQLPulas(const QString& value) { mySQLPulas_ = value; }
    void setAutoFieldName(const QString& value) { autoFieldName_ = value; }
    void setIDName(const QString& value) { idName_ = value; }
    void setTName(const QString& value) { tName_ = value; }
    void setAllSQL(const QString& value) { allSQL_ = value; }
    bool Pulas() const { return pulas_; }
    void setPulas(bool value) { pulas_ = value; }
    bool AutoNumberIsMyAutoNumber() const;
    void setAutoNumberIsMyAutoNumber(bool value);
    bool 削除OK() const { return 削除OK_; }
    void set削除OK(bool value) { 削除OK_ = value; }

    void set登録(bool value) override { 登録_ = value; }
    void set種類(int16_t value) override { 種類_ = value; }
    void set番号(int16_t value) override { 番号_ = value; }
    void set名前(const QString& value) override { 名前_ = value; }
    void setPulasID(int32_t value) override { pulasId_ = value; }

    vb::Event<> TreeView終了;
    vb::Event<QString&, vb::Variant&> TreeView削除許可;  // 種類 (the caption), the entry's ID

    // The node commands, on the selected node.
    void mnu部門登録();
    void mnu部門削除();
    void mnu部門編集();
    void cmd保存();
    void cmdキャンセル();
    void cmd全て削除();

    forms::TreeView* tree() const { return tree_; }
    CBTreeView& business() const { return *business_; }
    garvent::ControlCmdButton* saveButton() const { return buttons_[0]; }
    garvent::ControlCmdButton* cancelButton() const { return buttons_[1]; }
    garvent::ControlCmdButton* deleteAllButton() const { return buttons_[2]; }
    QMenu* nodeMenu() const { return menu_; }
    frmTreeViewSub* openDialog() const { return dialog_; }
    QString statusText() const;

protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formUnload(int16_t& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QString loadEntries();
    void buildTree();
    forms::TreeNode* addNode(forms::TreeNode* parent, int32_t number, const QString& name, bool folder);
    bool fillFolder(forms::TreeNode* node, int32_t number);
    void nodeExpanded(forms::TreeNode* node);
    void nodeClicked(forms::TreeNode* node);
    void showStatus(forms::TreeNode* node);
    void openNodeDialog(int16_t state);
    void dialogClosed(int16_t mode);
    void applyRegistration(forms::TreeNode* node);
    void applyDeletion(forms::TreeNode* node);
    void applyEdit(forms::TreeNode* node);

    int16_t mdbOrSql_ = 0;
    QString mdbDir_, mySQL_, mySQLPulas_, autoFieldName_, idName_, tName_, allSQL_;
    bool pulas_ = false;
    bool 削除OK_ = false;
    bool 登録_ = false;
    int16_t 種類_ = 0;
    int16_t 番号_ = 0;
    QString 名前_;
    int32_t pulasId_ = 0;
    int32_t 編集前番号_ = 0;
    int32_t 展開済番号_ = 0;
    bool loaded_ = false;
    bool closing_ = false;
    QString commandNodeKey_;
    std::unique_ptr<CBTreeView> business_;
    QPointer<frmTreeViewSub> dialog_;
    forms::TreeView* tree_ = nullptr;
    garvent::ControlCmdButton* buttons_[3] = {};
    QStatusBar* statusBar_ = nullptr;
    QLabel* status_ = nullptr;
    QMenu* menu_ = nullptr;
};
