#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

struct 検索条件DataType;

// Pieces of the report condition checks that the trial-balance, statement and ledger inquiry
// screens share: the department range of two code boxes and the period of a journal-type range.

// The department range of the two code boxes: one box alone stands for both, none leaves both
// Null, and a last code below the first is exchanged, so that the range is ordered.
void set部門範囲(検索条件DataType& r, const QString& fromCode, const QString& toCode);

// The period and journal types of a journal-type range (the item data of the two lists: 1 期首,
// 4 中間決算, 7 決算, 8 期中, 9 前半期中, 10 後半期中) over the dates typed. 期首 takes the first day of
// the fiscal year, 中間決算 the last day of the sixth month, 決算 the last day; a 期中 type becomes the
// quarter code of its date. The screens write the dates back into their date boxes.
struct 仕訳タイプ期間 {
    QDate from, to;
    int16_t type = 0, typeTo = 0;
};
仕訳タイプ期間 apply仕訳タイプ(int16_t first, int16_t last, QDate from, QDate to);

// The last day of the interim period: the end of the month five months after the fiscal start month.
QDate df中間決算日();
