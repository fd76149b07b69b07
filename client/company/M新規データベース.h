#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

#include "common/M安全なプロシージャ_FileName.h"

// Making a new company data file from the template and registering it.
namespace newcompany {

struct Request {
    QString 会社名;            // as typed
    QString 決算期;            // as typed (digits)
    QDate 開始日;              // any day of the first month of the fiscal year
    int16_t 科目体系 = 1;      // 1: expense items are main accounts; otherwise they are sub-accounts
    QString 入力者名;          // the first operator: the operator logged in
    QString 入力者パスワード;  // that operator's stored password value (a hash, or "" for none)
};

// The file name part and the file of number k (common/M安全なプロシージャ_FileName.h).
using filename::companyFilePath;
using filename::safeNamePart;

// The next registry number: the largest DataBaseNo + 1 (1 for an empty registry), read on
// gLocalConnection; -1 when it cannot be read.
int nextRegistryNumber();

// Makes the company file in programFolder/mdb from programFolder/Brelmar_KaimoNew.mdb: the file is
// made complete under a work name (company row, first operator, chart of accounts, system-account
// links), renamed into place (an existing file is never replaced: the number moves on instead),
// and only then registered in T_Brelmar_KaimoDataBase with the screen settings of the company in
// use copied to its number. Any failure removes everything made so far. The empty text on success
// (`path` and `number` then name the new file), else the failure chain; a missing or damaged
// template is "元となるシステムファイルがありません".
QString sf新規データベース作成(const Request& request, const QString& programFolder, QString& path,
                               int& number);

}  // namespace newcompany
