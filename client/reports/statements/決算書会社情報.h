#pragma once

#include <QString>

// Stores the company name and address printed on the statements in the one row of T_会社情報 and,
// once stored, in g決算書会社名, g決算書住所1 and g決算書住所2, which the next print reads. A company
// kept on a database server stores nothing ("" all the same). "" or the "sf会社情報登録 " error line;
// on failure the globals keep their values.
QString sf会社情報登録(const QString& 会社名, const QString& 住所1, const QString& 住所2);
