#pragma once

#include <QString>
#include <cstdint>

#include "client/import/C読込リスト.h"
#include "client/import/M仕訳データ検証.h"
#include "client/import/M読込ファイル.h"

// Loads the lists the line checks resolve codes against from the company file: departments (only with
// departments), the enabled main accounts and sub-accounts (per department with departments) with
// their rounding mode, business kind and default tax category codes, the tax categories not deleted,
// the periodic journals; the rate collections of the open company (gCol税区分, gCol税率). "" or a
// failure text.
QString sf読込リスト作成(const QString& dbPath, const QString& password, bool 部門あり, C読込リスト& lists);

struct 仕訳読込結果 {
    QString message;  // what the screen shows: the slips written, or the line, reason and that nothing was
                      // written, or a failure text
    int32_t written = 0;  // slips written (0 unless the whole file was imported)
    bool ok = false;
};

// Imports the journal file as transfer slips into the company file, in one transaction: every line is
// split and checked again, every slip must balance, and a line that fails, a failed save or a kill
// leaves the file as it was. Refused when the file is no longer the one that was checked (`checked`).
// Each header gets the first line's date and journal type, each line the slip date and its 月度; the
// compound-entry columns come from the slip class. An empty path does nothing.
仕訳読込結果 sf仕訳データ読込(const QString& path, const ファイル印& checked, const C読込リスト& lists,
                              const 仕訳読込環境& env, const QString& dbPath, const QString& password,
                              int32_t 入力者ID);
