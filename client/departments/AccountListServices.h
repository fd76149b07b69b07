#pragma once

#include "client/accounts/frm勘定科目の登録.h"
#include "runtime/vb/Collection.h"

// Opens the printed account lists as the account and balance screens do: the company-wide screen
// when the company keeps no departments (無部門), else the screen by department over the program's
// department list. One instance of each at a time, shown modeless; closing it releases it.
void open科目一覧(bool 無部門, const vb::CollectionPtr& 部門一覧);

// What the account screen asks of the department subsystem: the account lists, and the rebuild of the
// opening-balance rows of every department and account.
class 勘定科目Services : public I勘定科目Services {
public:
    explicit 勘定科目Services(vb::CollectionPtr 部門一覧) : 部門一覧_(std::move(部門一覧)) {}
    void open科目一覧(bool 無部門) override;
    QString sfMake残高テーブル(int16_t mdbOrSql, const QString& path) override;

private:
    vb::CollectionPtr 部門一覧_;
};
