#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/vb/Variant.h"

class IProxy;
namespace forms {
class DataGrid;
}
namespace ado {
class Recordset;
}

// The screen as the class sees it: the per-department balance screen and the department account
// list implement it.
class I残高の登録部門別Host {
public:
    virtual ~I残高の登録部門別Host() = default;
    // The kind of the chosen node changed (the screen's label array handler, with index 1).
    virtual void LabelData_Change(int16_t index) = 0;
    // The set numbers of ProxyAll's account lists, read by the screen as ProxyAll.rstSub(no).
    virtual void setProxyAllRstSubNoグループ(int16_t no) = 0;
    virtual void setProxyAllRstSubNo項目(int16_t no) = 0;
    virtual void setProxyAllRstSubNo全部門合計(int16_t no) = 0;
    // Shows the header row of the dataset "T_主科目残高" and its sub-account rows.
    virtual QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                                  const std::shared_ptr<ado::Recordset>& rows) = 0;
    // Copies the Tag-bound controls of "T_主科目残高" (balance, use) into the proxy's header row.
    virtual QString sfSetDataToFieldFromControl(IProxy& proxy) = 0;
};

// The opening balances of every main account and sub-account per department (T_主科目残高,
// T_副科目残高): the business class of the per-department balance screen and of the department
// account list.
//
// The rebuild brings both tables in line with the departments (T_部門 rows with グループ 0), main
// accounts and sub-accounts of the file: it deletes the rows of departments, folders and accounts that
// are gone and inserts each missing (department, account) row with balances 0 and Enabled 1; rows that
// exist keep their balance and flag. Every step runs in one transaction: a failure keeps nothing of the
// run. Both forms answer "" on success, else the toolkit's error text.
class CB残高の登録部門別 {
public:
    CB残高の登録部門別();
    ~CB残高の登録部門別();
    CB残高の登録部門別(const CB残高の登録部門別&) = delete;
    CB残高の登録部門別& operator=(const CB残高の登録部門別&) = delete;

    const std::shared_ptr<IProxy>& ProxyHSグループ() const { return proxyHSグループ_; }
    const std::shared_ptr<IProxy>& ProxyHS項目() const { return proxyHS項目_; }
    const std::shared_ptr<IProxy>& ProxyAll() const { return proxyAll_; }

    void setHost(I残高の登録部門別Host* host) { host_ = host; }

    void set全て使用不使用(int16_t value) { 全て使用不使用_ = value; }
    // The department IDs of the chosen node: every department under a group, or the one department.
    void setSelect部門リスト(std::vector<int32_t> ids) { 部門リスト_ = std::move(ids); }
    void setSelect部門数(int16_t count) { 部門数_ = count; }
    int16_t Bumon種類() const { return bumon種類_; }
    // 1: a group of departments (sums); any other value: one department. Tells the host.
    void setBumon種類(int16_t kind);
    void setBumon番号(int16_t number) { bumon番号_ = number; }
    void setBumon名前(const QString& name) { bumon名前_ = name; }
    int32_t データ件数() const { return データ件数_; }
    void setデータ件数(int32_t count) { データ件数_ = count; }

    // Hands the switch and path to the three proxies; the first refusal answers
    // "Proxy勘定科目.sfSetDBPath Err".
    QString sfSetDBPath(int16_t mdbOrSql, const QString& strDBPath);

    // The rebuild on a connection of its own to the company file (gDataBase, gDBPassword); needs no
    // sfSetDBPath. An empty gCol主科目 refuses with "col主科目.Count <= 0" and touches nothing.
    QString sfMake残高テーブル();
    // The same rebuild through ProxyAll's transaction series; needs sfSetDBPath. A file without main
    // accounts answers "Recordset is Empty" and changes nothing.
    QString sfMake残高テーブル2();

    // The grids of the group list and the department list (順番, 科目名, 貸借区分, 期首残高, and 使用 in the
    // department list), read-only; the group's sub-account grid is kept and, when HsOnly is 0, set
    // over the group dataset's sub-account sums.
    QString sfSetGridTo部門別(forms::DataGrid& group, forms::DataGrid& department, forms::DataGrid& groupSubs,
                              int16_t HsOnly);
    // A grid over the department's sub-account rows, balance and use editable.
    QString sfSetDataGrid副科目項目(forms::DataGrid& grid, int16_t ColNo);

    // The account lists of ProxyAll: summed over the chosen departments, of one department, and the
    // company's balances in use per 貸借区分. "Recordset is Empty" when there is no row; a group without
    // departments has none.
    QString sfLoad部門別主科目グループ();
    QString sfLoad部門別主科目項目();
    QString sfLoad全部門合計();
    // 命令 "先頭", "次", "前", "最後", or another text for the account of 順番 (主科目の順番). Moves the
    // group dataset (Bumon種類 1) or the department dataset; without an account: データ件数 0, 状態 6
    // (unless 8) and "Recordset is Empty".
    QString sfHSMainTable表示(const QString& 命令, const vb::Variant& 順番, int32_t& 状態);
    QString sfHSMainTable表示グループ(const QString& 命令, const vb::Variant& 順番, int32_t& 状態);
    QString sfHSMainTable表示項目(const QString& 命令, const vb::Variant& 順番, int32_t& 状態);

    // The edited account: with sub-accounts (副科目 1) its balance becomes the sum of those in use (all
    // 0 when 使用 is 2); the balance and flag go into the account list of the mode; the list is summed
    // into 借方合計 ("借+", "貸-") and 貸方合計 (the rest), rows out of use counting 0. An empty list
    // leaves the totals as they came.
    QString sfDataGrid主科目編集(const vb::Variant& ID, vb::Variant& 期首残高, const vb::Variant& 使用,
                                 const vb::Variant& 副科目, vb::Variant& 借方合計, vb::Variant& 貸方合計);

    // The sub-account rows of the department dataset: the next row (nothing while 全て使用不使用 is
    // set) and the previous one; true when the move above the first row asks the host for the focus.
    QString 明細MoveNext();
    QString 明細MovePrevious(bool& aboveFirst);

    // Saves the department dataset: its T_主科目残高 row, and its T_副科目残高 rows unless SubData is 2
    // (no sub-accounts); 命令 "新規" inserts, "編集" updates. Undo puts back the values of the last load.
    QString sfDatasetSave(const QString& 命令, int16_t SubData);
    QString sfDatasetUndo();
    // 指示 0: every main account of the department into use; 1: everything of it out of use (balances
    // 0); 2: the sub-accounts of one main account into use; 3: that main account and its
    // sub-accounts out of use. One transaction; another 指示 answers "Case_No Err"; group mode does
    // nothing.
    QString sf全て使用不使用(int16_t 指示, int32_t 部門ID, int32_t 主科目ID);
    // Whether journal lines of the department use the loaded main account / one of its sub-accounts
    // (every one when All, else those marked out of use; the first one's name). A failure to ask is
    // reported, never taken as "not used".
    QString dfInspect_部門主科目不使用(int32_t 部門ID, int32_t 主科目ID, bool& used);
    QString dfInspect_部門副科目不使用(int32_t 部門ID, int32_t 主科目ID, bool All, QString& 副科目名);

    std::shared_ptr<ado::Recordset> groupList() const;
    std::shared_ptr<ado::Recordset> departmentList() const;
    std::shared_ptr<ado::Recordset> companyTotals() const;

private:
    QString loadList(const QString& name, int slot, bool& created, const QString& createSql,
                     const QString& sql);
    QString moveDataset(const QString& name, IProxy& proxy, bool& created, const QString& headSql,
                        const QString& detailCreateSql, const QString& detailSql, const vb::Variant& keys,
                        int32_t& 状態);
    QString showDepartment(const QString& name);
    QString departmentsIn() const;
    QString department() const;
    bool groupMode() const { return bumon種類_ == 1; }

    I残高の登録部門別Host* host_ = nullptr;
    forms::DataGrid* groupSubs_ = nullptr;
    int16_t 全て使用不使用_ = 0;
    std::vector<int32_t> 部門リスト_;
    int16_t 部門数_ = 0;
    int16_t bumon種類_ = 0;
    int16_t bumon番号_ = 0;
    QString bumon名前_;
    int32_t データ件数_ = 0;
    bool groupListCreated_ = false;
    bool departmentListCreated_ = false;
    bool totalsCreated_ = false;
    bool groupCreated_ = false;
    bool departmentCreated_ = false;
    std::shared_ptr<IProxy> proxyHSグループ_;
    std::shared_ptr<IProxy> proxyHS項目_;
    std::shared_ptr<IProxy> proxyAll_;
    int16_t proxyAllRstSubNo_[10] = {};
};
