#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/vb/Variant.h"

class IProxy;
namespace ado {
class Recordset;
}

// The account registration screen as its business class sees it: the Tag-bound controls of the
// dataset T_主科目, the account-list grid, the screen state and the sub-account rows.
class I勘定科目Host {
public:
    virtual ~I勘定科目Host() = default;
    virtual int32_t Form状態() const = 0;
    // The Tag-bound controls of the dataset: into the header row, shown from it, emptied.
    virtual QString sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) = 0;
    virtual QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header, const QString& dataset) = 0;
    virtual QString sfSet白紙() = 0;
    // The account list (主科目の順番, 主科目名, 主科目表示, 分類), in number order.
    virtual QString showList(const std::shared_ptr<ado::Recordset>& rows) = 0;
    // The sub-account rows: shown again after a change of the detail set; the control that takes
    // the focus above the first row.
    virtual void refreshRows() = 0;
    virtual void focusAboveRows() = 0;
};

// The chart-of-accounts register: one main account of T_主科目 with its sub-accounts (T_副科目) in
// number order within the classification limit (43 for a manufacturer, else 38), the account list,
// the number index, the blank page, the save with its row check, undo, delete in one transaction,
// the delete checks, the edit lock and the sub-account row operations.
class CB勘定科目の登録 {
public:
    CB勘定科目の登録();
    ~CB勘定科目の登録();
    CB勘定科目の登録(const CB勘定科目の登録&) = delete;
    CB勘定科目の登録& operator=(const CB勘定科目の登録&) = delete;

    // Account numbers the operator may give: the report work tables use 10000 and above.
    static constexpr int32_t k最小番号 = 1;
    static constexpr int32_t k最大番号 = 9999;

    int32_t データ件数() const { return mデータ件数; }
    // Defaults of a new sub-account row: the account's own tax settings as the screen shows them.
    int32_t frm借方税区分 = 0;
    int32_t frm貸方税区分 = 0;
    QString frm借方税区分名;
    QString frm貸方税区分名;
    int16_t frm税処理 = 0;
    int16_t frm端数計算 = 0;
    int16_t frm事業区分 = 0;

    std::shared_ptr<ado::Recordset> header() const;
    std::shared_ptr<ado::Recordset> rows() const;

    QString sfSetDBPath(int16_t mdbOrSql, const QString& path);
    void setHost(I勘定科目Host* host) { mHost = host; }
    // mode: "先頭", "次", "前", "最後" or "GoToZero" (the last three with the number).
    QString sf勘定科目表示(const QString& mode, const vb::Variant& number);
    QString sf科目一覧表示();
    QString sfSet番号Rst();
    // Whether an account other than `id` has the number (asked of the index loaded last).
    bool df番号使用中(int32_t number, const vb::Variant& id) const;
    QString sfSet白紙();

    // 新規編集 "新規" or "編集"; 副科目設定 1 with sub-accounts, 2 without.
    QString sfDatasetSave(const QString& 新規編集, int16_t 副科目設定);
    QString sfDatasetUndo();
    // Sub-accounts and the account in one transaction.
    QString sfDatasetDelete(const vb::Variant& 主科目ID);

    // Journal lines that use the loaded account / the current sub-account (0 or 1); -1 when they
    // cannot be counted. A delete goes ahead only on exactly 0.
    int32_t dfInspect_主科目削除();
    int32_t dfInspect_副科目削除();
    // T_システム科目 rows of the account; -1 when they cannot be counted.
    int32_t dfInspect_システム科目(int32_t 主科目ID);

    bool sf編集前処理(const vb::Variant& 主科目ID);
    bool sf編集後処理(const vb::Variant& 主科目ID);

    // Loads the tax categories not deleted, by コード, for the sub-account rows' lists.
    QString sfSetRstComboSub();
    std::shared_ptr<ado::Recordset> taxCategories() const;

    QString sf行挿入();
    QString sfInspect明細Combo();
    // Appends a row only when the set holds `count` rows: "Done", or "" when nothing was added.
    QString sf行追加(int16_t count);
    QString sf行削除();
    // 38 up, 40 down: "Done".
    QString sf行移動(int16_t key);
    QString sf行数(int16_t& count);
    // Row events of the sub-account rows.
    bool コードの重複検証(int32_t コード, double 順番) const;
    QString 明細MoveNext();
    QString 明細MovePrevious();

private:
    struct SaveCheck {
        int code = 0;  // 0 none, 1 bad name, 3 duplicate code
        int32_t duplicate = 0;
        QString name;
    };
    QString sfInspect_保存(int16_t 副科目設定, int32_t number, SaveCheck& check);
    void renumber();
    void writeDefaults(const std::shared_ptr<ado::Recordset>& row) const;
    QString showSaved(const QString& name);
    // The account's row and its sub-accounts' rows as the file holds them now, the edit mark left out.
    std::vector<std::vector<vb::Variant>> storedAccount() const;
    bool storedAsLoaded() const;

    std::shared_ptr<IProxy> Proxy勘定科目;
    std::shared_ptr<IProxy> Proxy科目一覧;
    std::shared_ptr<IProxy> Proxy番号;
    std::shared_ptr<IProxy> ProxyAll;
    I勘定科目Host* mHost = nullptr;
    int32_t mデータ件数 = 0;
    bool m勘定科目Created = false;
    bool m一覧Created = false;
    bool m番号Created = false;
    bool mAllCreated = false;
    QString mPath;
    std::vector<std::vector<vb::Variant>> mLoaded;  // storedAccount() when the account was shown
};
