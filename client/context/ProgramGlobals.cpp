/*
 * Defines the program's shared state. Connections and recordsets start null, the input period
 * Empty and the flags False, until other code sets them.
 */
#include "client/context/ProgramGlobals.h"

#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"

DataBaseData gDataBase;
QString gDBPassword;
std::shared_ptr<ado::Connection> gCodeConnection;
std::shared_ptr<ado::Connection> gLocalConnection;
std::shared_ptr<ado::Recordset> gRstForm位置;
std::shared_ptr<ado::Recordset> gRstFormControl値;
vb::Variant g入力期間開始日;
vb::Variant g入力期間終了日;
int16_t g仕訳伝票数 = 0;
bool g科目変更フラグ = false;
bool g残高変更フラグ = false;
bool g部門変更フラグ = false;
