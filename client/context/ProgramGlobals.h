#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "Server/ServerTypes.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

// What the application shell sets up before any screen opens and the accounting context reads:
// the data source in use, the database password, the open connections to the codes database and
// the local settings database, the two settings recordsets of the form persistence, and the input
// period that the inquiry and report condition screens offer.

// The data-source row in use (its DataBaseNo keys the form settings; M_MDB_Dir_Kaimo is the open
// company data file).
extern DataBaseData gDataBase;
// The database password handed to every connection.
extern QString gDBPassword;
// Read-only connection to the codes database (postal and bank codes); null when it could not open.
extern std::shared_ptr<ado::Connection> gCodeConnection;
// Connection to the local settings database, open while the program runs.
extern std::shared_ptr<ado::Connection> gLocalConnection;
// All rows of T_Form位置 and T_FormControl値, updatable, on gLocalConnection.
extern std::shared_ptr<ado::Recordset> gRstForm位置;
extern std::shared_ptr<ado::Recordset> gRstFormControl値;

// The input period (Dates, Empty until the main menu sets the fiscal year).
extern vb::Variant g入力期間開始日;
extern vb::Variant g入力期間終了日;

// 1 when the company file holds at least one slip, else 0.
extern int16_t g仕訳伝票数;

// Set when an account was saved or deleted: slip entry reloads its account lists on it.
extern bool g科目変更フラグ;
// Set after the opening balances were saved, and after the department tree was saved.
extern bool g残高変更フラグ;
extern bool g部門変更フラグ;
