#pragma once

#include <QDate>
#include <QString>

// Dates of the financial statements in the Japanese era. The first year of an era is written 元年
// everywhere (令和元年, 平成元年), in the period texts of the lines and on the cover alike.

// The era and its year: "令和元年", "令和2年", "平成31年".
QString df和暦年(const QDate& date);
// The period text of a statement line: era, year, month and day without leading zeros or blanks
// ("令和元年5月1日").
QString df決算書日付(const QDate& date);
// The cover's date text: the prefix ("自 " or "至 "), era and year, the month and the day each
// preceded by one blank when below 10 ("自 令和元年 5月 1日", "至 平成31年 4月30日").
QString df表紙日付(const QString& prefix, const QDate& date);
