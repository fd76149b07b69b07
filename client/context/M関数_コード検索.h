#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Lookups in the codes database (gCodeConnection) and two counts of the open company file. The
// codes are passed to the queries as quoted values, never as SQL text.

// The address of a postal code ("1000001" or "100-0001"): 県名, 住所1, 住所2, 住所3, 事業所名. The
// fields are always five texts, empty when no row matches; False only when the query could not run.
bool sf郵便番号検索(const QString& postalCode, QStringList& fields);
// 銀行名 and フリガナ of a bank code.
bool sf銀行名検索(const QString& bankCode, QStringList& fields);
// 支店名 and フリガナ of a branch of a bank.
bool sf支店名検索(const QString& bankCode, const QString& branchCode, QStringList& fields);

// Whether the company memo is to be shown at start (T_会社情報.メモ表示 = 1); False on any failure.
bool dfGetメモ表示();
// The number of slips in the company file, deleted ones included; 0 on any failure.
int32_t df仕訳伝票数();
