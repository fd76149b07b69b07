#pragma once

#include <QString>

#include "runtime/report/Report.h"

// The two printed account lists of the account-list screens. Report主科目一覧 lists main accounts,
// one row each (順番, 科目名, 小科目分類名, 部, 貸借区分, 期首残高); Report副科目一覧 prints each main
// account (主科目の順番, 主科目名, 主科目期首残高) followed by its sub-accounts (コード, 副科目名,
// 副科目期首残高) from the chapter column named by subAccountMember. Amounts print in the company's
// amount format.
//
// set期首残高 shows or hides the opening-balance heading and amounts (the rule under the main
// account's amount stays) and also writes today's date (2024/5/7) and the company name into the
// heading; set部門 writes the department caption.
class Report主科目一覧 : public report::Report {
public:
    Report主科目一覧();
    void set期首残高(bool shown);
    void set部門(const QString& caption);
};

class Report副科目一覧 : public report::Report {
public:
    Report副科目一覧();
    void set期首残高(bool shown);
    void set部門(const QString& caption);
    // Binds the sub-account band and its three boxes to the chapter column `member`.
    void bindSubAccounts(const QString& member);
};
