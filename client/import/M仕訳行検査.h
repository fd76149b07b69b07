#pragma once

#include <cstdint>

#include "client/import/C読込リスト.h"
#include "client/import/仕訳読込DataType.h"

// The five checks of one journal line, run in this order on a freshly split record: department, main
// account, sub-account, tax, periodic journal. Each relies on what the earlier ones resolved and turns
// the codes it finds into the IDs the slip tables store. A code its list cannot resolve is refused,
// never stored as written: a department code in a company without departments, an account or tax code
// when its list is empty, a sub-account code other than 0 for an account without sub-accounts.

// 0 valid, 1 debit department not found, 2 credit, 3 failure inside the check.
int16_t dfInspect_部門(const C読込リスト& lists, 仕訳読込DataType& r);
// 0 valid, 1 debit account not found, 2 credit, 3 failure. 税処理 4 takes the account's tax category
// and business kind.
int16_t dfInspect_主科目(const C読込リスト& lists, 仕訳読込DataType& r);
// 0 valid, 1 debit sub-account not found, 2 credit, 3 failure. 税処理 4 takes the sub-account's
// defaults, which replace the main account's.
int16_t dfInspect_副科目(const C読込リスト& lists, 仕訳読込DataType& r);
// 0 valid, 1 / 2 debit / credit 税処理 out of range, 3 / 4 debit / credit tax category not found,
// 5 / 6 debit / credit business kind out of range, -1 failure (an amount or date that is no amount or
// date). Resolves the category, computes the tax inside a tax-inclusive amount, sets the rate in whole
// percent and the net and gross amounts.
int16_t dfInspect_税区分(const C読込リスト& lists, 仕訳読込DataType& r);
// 0 when the line has no periodic fields or names a periodic journal and a month 1-12; else -1.
int16_t dfInspect_定時仕訳(const C読込リスト& lists, const 仕訳読込DataType& r);

// The tax inside the side's tax-inclusive amount (税処理 3) at the rate in force at the line's date,
// rounded by the side's 端数計算 code; a negative amount's tax is the negative of the positive one's.
// True when a tax amount was computed. vb::Error for an amount or date that is no amount or date.
bool df税額計算(const C読込リスト& lists, const QString& 日付, 仕訳読込Side& side);
