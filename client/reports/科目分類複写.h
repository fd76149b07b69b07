#pragma once

#include <QString>

// The local database's own T_科目分類, which the print data of the trial balance, the sub-account
// summary and the statements join: replaced by the open company's rows, in one transaction of the
// local database, so that the printed groups follow the company's classifications. Result string.
QString sf科目分類の複写();
