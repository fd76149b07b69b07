#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// Fiscal-period functions over the open company's fiscal year (g会社.会計期間開始日 and
// 会計期間終了日). The quarter boundaries are derived from the record at every call, so they follow
// a change of company or of its fiscal start at once: B1, B2 and B3 are the month ends two, five
// and eight months after the start month.

// Journal types stored in slips.
struct 仕訳タイプ {
    static constexpr int32_t 期首仕訳 = 1;
    static constexpr int32_t 第1四半期 = 2;
    static constexpr int32_t 第2四半期 = 3;
    static constexpr int32_t 中間決算仕訳 = 4;
    static constexpr int32_t 第3四半期 = 5;
    static constexpr int32_t 第4四半期 = 6;
    static constexpr int32_t 決算仕訳 = 7;
    static constexpr int32_t 期中仕訳 =
        8;  // the screens' code for "the quarter the date falls in"; never stored
};

// The quarter code (2, 3, 5 or 6) of a date; dates before the fiscal year give 2, after it 6; 0 for
// a value that is no date.
int16_t df期間区分(const vb::Variant& date);

// Whether the date is allowed for the journal type (1 the first day, 2/3/5/6 inside the quarter, 4 the
// interim day B2, 7 the last day, 8 anywhere in the year); False for other types and non-dates.
bool df期間区分2(const vb::Variant& date, int32_t type);

// Per-run work tables of the trial-balance and sub-account-summary engines. Each running program
// names its copies of a template "template_w<instance>_<number>" and holds a lock beside the company
// file while it runs, so that the purge can tell the tables of programs that have ended from those
// of programs still at work on the same file.

// The name for a new per-run copy of the template (T_試算表, T_試算表仕訳データ, T_副科目集計表 or
// T_副科目集計表仕訳データ) in the open company file; takes this program's lock on first use, and
// then removes the lock files that programs which have ended (killed ones) left beside the file.
QString sf作業テーブル名(const QString& templateName);

// Drops the per-run copies whose program has ended; the templates, this program's copies and those
// of other running programs stay. Failures end it silently.
void sf作業テーブル削除();
