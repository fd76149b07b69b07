#pragma once

#include <QString>

#include "Server/ServerTypes.h"

// The open company's settings row (the one row of T_会社情報) held in memory: the company record
// and the globals beside it, their two loaders, and the test that guards the payables screens.

// The company record. OK is True once a load has read the row completely; a load that fails leaves
// OK False and the other members as they were.
extern 会社DataType g会社;

// Values of the same row that the record has no member for.
extern QString g決算書会社名;
extern QString g決算書住所1;
extern QString g決算書住所2;
extern QString g取引先MDBPath;
// The payables password as the company row keeps it: "" for no password, otherwise the salted hash
// that the payables settings wrote to both the company row and the payables file.
extern QString g取引先MDBパスワード;
extern QString g全銀データPath;
// Amounts carry two decimals (円 = 2), the rate, and the wide-amount mode (多桁モード other than 2).
extern bool gドル表示;
extern double gレート;
extern bool g多桁モード;

// Loads the record, the statement heading globals and the payables globals from the company file
// (gDataBase.M_MDB_Dir_Kaimo) and hands its department and tax-exemption settings to the row
// library, then brings the payables file's version up to date (a failure there
// is shown and does not fail the load). Result string.
QString sfSetUDT();
// Loads gドル表示, gレート and g多桁モード and hands the two flags to the row library. Result string.
QString sfSetUDT_2();

// Whether the payables data file (g取引先MDBPath) belongs to the open company: its T_パスワード row
// and the company row's 取引先MDBパスワード must hold the same stored value (both "" when no password
// is set, or the same hash). A payables file without its password row, or a value kept in clear,
// is refused. `ok` is True only then; the result string reports files that could not be read.
QString sf支払パスワード検証(bool& ok);
