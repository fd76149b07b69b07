#pragma once

#include <QDate>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>

#include "runtime/vb/Variant.h"

// One period column of the transition table: its name ("" when the entry is unused) and a work cell.
struct 推移期間 {
    QString 名前;
    vb::Variant 金額;
};

// The fifteen period columns of a transition run, in column order: per calendar month of the fiscal
// year (タイプ 1: twelve names such as 2024年04月), or per month and journal-type period (タイプ 2:
// 期首 of the first month, 期中 of every month, 中間 after the sixth month's 期中 when the company
// closes an interim period, 決算 of the last month).
class C推移期間表 {
public:
    static constexpr int kEntries = 15;

    // Empties every entry.
    void clear();
    // Names the entries for a fiscal year starting on `start`.
    void build(int16_t タイプ, const QDate& start, bool 中間決算);

    推移期間& operator[](int i) { return entries_.at(size_t(i)); }
    const 推移期間& operator[](int i) const { return entries_.at(size_t(i)); }
    // The named entries' count (12, 14 or 15 after a build).
    int count() const;

    // The column a line belongs to: `month` counted from 0 by the year's months (month i runs from
    // start + i months to the day before start + i + 1 months), `journalType` its 仕訳タイプ. 期首
    // lines go to the 期首 column, 決算 lines to the 決算 column and 中間決算 lines to the 中間 column
    // (or their month's 期中 without interim closing), whatever month they are dated in.
    QString nameOf(int month, int journalType) const;

private:
    std::array<推移期間, kEntries> entries_;
    int16_t タイプ_ = 1;
    bool 中間決算_ = false;
};

// The name of a month of the year: 2024年04月 (the year and month of `date`) followed by `suffix`.
QString 推移月名(const QDate& date, const QString& suffix = {});
