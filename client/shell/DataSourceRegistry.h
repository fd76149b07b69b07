#pragma once

#include <QString>
#include <cstdint>

// The data-source registry T_Brelmar_KaimoDataBase of the local settings database: one row per
// company data file. The row in use is read into gDataBase at start-up and written back at
// shut-down; its number is kept in the settings store ("Kaimo/DataBaseNo").

namespace registry {

// "Kaimo" for "経理", "Mirka" for "社員", "Navelo" for "営業", "Trivan" for "生産", else "".
QString columnWord(const QString& systemWord);

// The answer of sfGetBrelmarDataBase when the registry has no row.
inline const QString kEmpty = QStringLiteral("T_Brelmar_DataBase is Empty");

// Reads the row whose number the settings store keeps (default 1), else the first row, into
// gDataBase through gLocalConnection. kEmpty when the table has no row (gDataBase unchanged).
// Result string ("sfGetBrelmarDataBase ").
QString sfGetBrelmarDataBase(const QString& systemWord);

// Reads the row of the given number into gDataBase (every column the record has, the compaction
// choice included), for a switch to another company. Result string ("sfGetBrelmarDataBase "),
// kEmpty when no row has the number.
QString loadRow(int16_t dataBaseNo);

// The shut-down save: writes gDataBase into the row of its number (no row: nothing written) and
// stores the number in the settings store. The company's name, period start and term are mirrored
// into the row only when `companyLoaded` (a company was loaded in this run), so a run that opened
// no company never blanks them. Result string ("sfSaveBrelmarDataBase ").
QString sfSaveBrelmarDataBase(bool companyLoaded);

// Reads the IDs of the main system accounts from T_システム科目 of the company file into
// g現金ID ... g当期製品製造原価ID. Result string ("sfSet主科目ID ").
QString sfSet主科目ID();

}  // namespace registry
