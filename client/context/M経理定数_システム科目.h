#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// The system accounts of the open company (the accounts listed in T_システム科目 that the system
// itself relies on) and the reserved account names.

// The 主科目ID of each system account; the start-up of the frame and sfSetTシステム科目ID fill them.
extern vb::Variant g現金ID;
extern vb::Variant g仮払消費税ID;
extern vb::Variant g仮受消費税ID;
extern vb::Variant g前期繰越利益ID;   // the 前期繰越利益 row whose ninth column is True
extern vb::Variant g前期繰越利益ID2;  // the other 前期繰越利益 row
extern vb::Variant g当期未処分利益ID;
extern vb::Variant g当期製品製造原価ID;

// Gives each system account in T_主科目 its fixed classification (小科目分類), in one transaction.
// Result string.
QString sfSetシステム科目の小科目分類();

// Writes the 主科目ID of each system account found in T_主科目 (by name and classification) back
// into T_システム科目 and fills the ID globals from it. Result string.
QString sfSetTシステム科目ID();

// Whether the main account is a system account.
bool ISシステム科目(int32_t 主科目ID);
// Whether the value is the 主科目ID of 仮払消費税 or 仮受消費税.
bool ISシステム科目2(const vb::Variant& value);
// Whether the main account is a 前期繰越利益 row with classification 38 or more.
bool df前期繰越利益ID(int32_t 主科目ID);
// Whether the main account is the 現金 row.
bool df現金ID(int32_t 主科目ID);
// True when no system account is named exactly so.
bool df科目名の検証(const QString& name);
// True when the name may be given to an account: False for the empty text and for a reserved name,
// also with half-width or full-width blanks inside or around it.
bool dfISシステム科目名(const QString& name);

// The system-account list is read from the open company file on first use and again whenever
// another company file is open than the one it was read from.
