#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/vb/Variant.h"

class IProxy;
namespace forms {
class DataGrid;
}
namespace ado {
class Recordset;
}

// The company-wide balance screen as the class sees it.
class I残高の登録無部門Host {
public:
    virtual ~I残高の登録無部門Host() = default;
    // Shows the header row of the dataset "T_主科目" and its sub-account rows.
    virtual QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                                  const std::shared_ptr<ado::Recordset>& rows) = 0;
    // Copies the Tag-bound controls of "T_主科目" (balance, use) into the proxy's header row.
    virtual QString sfSetDataToFieldFromControl(IProxy& proxy) = 0;
};

// The opening balances of a company without departments, kept in the chart of accounts itself
// (期首残高 and Enabled of T_主科目 and T_副科目): the account list, one main account at a time
// with its sub-accounts, the totals, saving and undo, and the journal-use checks.
class CB残高の登録無部門 {
public:
    CB残高の登録無部門();
    ~CB残高の登録無部門();
    CB残高の登録無部門(const CB残高の登録無部門&) = delete;
    CB残高の登録無部門& operator=(const CB残高の登録無部門&) = delete;

    const std::shared_ptr<IProxy>& ProxyHS() const { return proxyHS_; }
    const std::shared_ptr<IProxy>& ProxyAll() const { return proxyAll_; }
    int32_t データ件数() const { return データ件数_; }
    void setデータ件数(int32_t count) { データ件数_ = count; }
    void setHost(I残高の登録無部門Host* host) { host_ = host; }

    QString sfSetDBPath(int16_t mdbOrSql, const QString& strDBPath);
    // 命令 "先頭", "次", "前", "最後", or another text for the account of 順番; without an account:
    // データ件数 0, 状態 6 (unless 8) and "Recordset is Empty".
    QString sfHSMainTable表示(const QString& 命令, const vb::Variant& 順番, int32_t& 状態);
    // The account list (順番, 科目名, 貸借区分, 副科目設定, 期首残高, 使用); classifications up to 38
    // unless 業種区分 is 1.
    QString sfLoad無部門主科目(int16_t 業種区分);
    std::shared_ptr<ado::Recordset> accountList() const;
    // The grid over the account list: 順番, 科目名, 貸借区分, 期首残高 and 使用, read-only.
    QString sfSetGridTo無部門(forms::DataGrid& grid);
    // As the per-department class's, on the list column 使用.
    QString sfDataGrid主科目編集(const vb::Variant& ID, vb::Variant& 期首残高, const vb::Variant& 使用,
                                 const vb::Variant& 副科目, vb::Variant& 借方合計, vb::Variant& 貸方合計);
    // Writes 期首残高 and Enabled of the account (and of its sub-accounts unless SubData is 2).
    QString sfDatasetSave(const QString& 命令, int16_t SubData);
    QString sfDatasetUndo();
    // Whether journal lines use the loaded account / one of its sub-accounts; a failure to ask is
    // reported, never taken as "not used".
    QString dfInspect_主科目不使用(int32_t 主科目ID, bool& used);
    QString dfInspect_副科目不使用(int32_t 主科目ID, bool All, QString& 副科目名);
    QString 明細MoveNext();
    QString 明細MovePrevious(bool& aboveFirst);

private:
    QString show(const QString& name);

    I残高の登録無部門Host* host_ = nullptr;
    std::shared_ptr<IProxy> proxyHS_;
    std::shared_ptr<IProxy> proxyAll_;
    int32_t データ件数_ = 0;
    bool accountCreated_ = false;
    bool listCreated_ = false;
};
