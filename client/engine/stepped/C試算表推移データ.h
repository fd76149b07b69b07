#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

#include "runtime/vb/Variant.h"

class CB伝票検索;

// What the month-stepped trial balance reads from and shows on the trial-balance inquiry screen.
class I試算表推移Host {
public:
    virtual ~I試算表推移Host() = default;
    // Refills the condition record 3 (udt試算表条件) from the screen; false when they cannot be used.
    virtual bool sf条件チェック() = 0;
    // "仕訳期間を選択する" and "金額が０の科目も表示": 1 on, 2 off.
    virtual int16_t 仕訳期間を選択する() const = 0;
    virtual int16_t 金額が０の科目も表示() const = 0;
    // The option groups 選択 (1 全範囲 ... 4 製造) and 推移表 (1 発生, 2 残高).
    virtual int16_t 選択() const = 0;
    virtual int16_t 推移表() const = 0;
    // The step label, and the progress dialog ("データ読込中"): opened at the start of a run, its
    // text ("0%" ... "100%") and bar set as the run goes, closed on every way out.
    virtual void setLabel推移(const QString& caption) = 0;
    virtual void openProgress() = 0;
    virtual void setProgress(const QString& text, float fraction) = 0;
    virtual void closeProgress() = 0;
};

// One entry of the period table: its label (also its column's name; empty for no period), journal
// type (0 monthly, 1 期首, 2/3/5/6 期中 by quarter, 4 中間, 7 決算), first and last day.
struct 試算表推移期間 {
    QString label;
    int16_t type = 0;
    QDate from, to;
};

// The month-stepped trial balance: the trial balance (kind 8 of the report engine) of every period
// of the fiscal year, each copied into one Currency column of the local work table T_推移表of試算表,
// which is made from its template T_推移表of試算表元データ (defaults, zero-length flags, indexes,
// and an index over the row key) when period 0 is copied, or only emptied when it already has that
// definition. Rows come from the periods' results matched on Type, department order,
// account code and sub-account code (Null as 0): a row a later period brings is added with Null in
// the earlier columns. A copy adds the period's new rows and gathers the period's amount of each row
// into a work table of the local file's handle (temp); the tidy first writes every gathered period
// into its column, one rewrite of each row instead of one per period, and empties the work table.
// Each of these steps, and each step of the tidy, is one statement on gLocalConnection.
//
// The run stops at the first failure and when the operator cancels (g集計中断 not 0, "" then); the
// periods copied before are written into their columns and the table is not tidied. Results follow
// the result-string convention: "", "条件設定に不備があります", the engine's own text unchanged, or an
// error chain.
class C試算表推移データ {
public:
    static constexpr int kEntries = 15;
    static inline const QString kTable = QStringLiteral("T_推移表of試算表");

    C試算表推移データ(I試算表推移Host& host, CB伝票検索& engine) : host_(host), engine_(engine) {}

    QString sf推移データ作成();
    // Layout 2: journal periods (with 中間 when the company closes an interim period); else monthly.
    QString sf推移データ作成Sub_月の推移(int16_t layout);
    QString sf推移データ作成Sub_推移表テーブル作成();
    QString sf推移データ作成Sub_データコピー(int i);
    QString sf推移データ作成Sub_データ整頓();
    void Progress表示(float fraction);

    const 試算表推移期間& period(int i) const { return periods_.at(size_t(i)); }
    // The period table as the result screen takes it: 0 To 14 by 0 To 3 (label, type, first day, last
    // day), Empty after the last period.
    vb::Variant 月の推移() const;

private:
    QString runPeriods();
    // Writes the gathered periods into their columns (one rewrite of each row) and forgets them;
    // with clearSides, also clears 貸借区分 of those rows as the tidy does (spacer rows keep it).
    void writeGathered(bool clearSides);
    QString periodColumns(const QString& each, int trim) const;

    I試算表推移Host& host_;
    CB伝票検索& engine_;
    std::array<試算表推移期間, kEntries> periods_{};
    bool gathered_ = false;  // periods copied and not yet written into their columns
};
