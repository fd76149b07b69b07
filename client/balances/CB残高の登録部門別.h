#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class IProxy;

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

    // Hands the switch and path to the three proxies; the first refusal answers
    // "Proxy勘定科目.sfSetDBPath Err".
    QString sfSetDBPath(int16_t mdbOrSql, const QString& strDBPath);

    // The rebuild on a connection of its own to the company file (gDataBase, gDBPassword); needs no
    // sfSetDBPath. An empty gCol主科目 refuses with "col主科目.Count <= 0" and touches nothing.
    QString sfMake残高テーブル();
    // The same rebuild through ProxyAll's transaction series; needs sfSetDBPath. A file without main
    // accounts answers "Recordset is Empty" and changes nothing.
    QString sfMake残高テーブル2();

private:
    std::shared_ptr<IProxy> proxyHSグループ_;
    std::shared_ptr<IProxy> proxyHS項目_;
    std::shared_ptr<IProxy> proxyAll_;
    int16_t proxyAllRstSubNo_[10] = {};
};
