#pragma once

#include <memory>

#include "client/departments/AccountListScreen.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado
class ChapterRows;

// The account lists of a company that keeps no departments (caption "無部門科目表示", document
// "無部門科目印刷"): the main accounts with the company-wide opening balances of T_主科目, or the
// chosen main accounts that carry sub-accounts, each with its sub-accounts (T_副科目) ordered by 順番.
// The report margins are those of the document's printer settings.
class frm無部門科目表示 : public AccountListScreen {
public:
    explicit frm無部門科目表示(QWidget* parent = nullptr);
    ~frm無部門科目表示() override;

    // Reads the main accounts and the sub-accounts of the open company.
    QString sfSetRst科目();
    QString sfRst印刷データ設定() override;

protected:
    void formLoad() override;
    void formUnload(int16_t& cancel) override;
    void optionChanged() override;
    void mainListClicked() override;
    void bindMain(Report主科目一覧& report) override;
    void bindSub(Report副科目一覧& report) override;

private:
    void 科目ListDataSet();
    void showSubAccounts(int32_t mainId);
    QString GetDataShape();

    std::shared_ptr<ado::Connection> connection_;
    std::shared_ptr<ado::Recordset> main_;
    std::shared_ptr<ado::Recordset> sub_;
    std::shared_ptr<ado::Recordset> rst印刷主科目_;
    std::shared_ptr<const ChapterRows> rstShape_;
};
