#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// Values written as Jet SQL text. Every text is written between single quotes with its apostrophes
// doubled, so no value can end the literal and change the statement.

// One value as a literal: Empty, Null and the Date 0 as NULL; other Dates between "#" in the general
// date format (#2024/01/31#, #2024/01/31 9:05:00#, #9:05:00#); texts quoted; numbers and Booleans as
// their standard text (1234.5, True). An object stands for its default value; a value without a text
// form (array, error value, Nothing, object without a default) gives "".
QString dfSQLValue(const vb::Variant& value);

// The two halves of "INSERT INTO " + table + " " + columnList + selectList, from parallel arrays.
// The index range of kinds drives it; column i is names(i), kinds(i) and values(i) (shape 1) or
// values(row, i) (any other shape). Kinds: -1 AutoNumber (written only when autoNumber is true), 0 a
// number, 1 a text, 2 a date (#yyyy/mm/dd#), other codes list the name without a value. A column
// whose value is Empty, Null or "" is left out. Each constant is aliased "式" + its index.
// Kinds -1 and 0 take numbers and numeric texts unquoted and True/False (values or texts) as -1/0.
// The result is "" when both lists were completed. Otherwise the lists stay unfinished, so the
// statement cannot run even when the caller does not look: when names or values is no array of one
// or two dimensions or kinds has no bounds, both are left as they were and the check's text is
// chained with a -1 line; any other value in a number column gives the -2 line
// "数値の列 <name> に数値でない値があります"; an error on the way gives its line.
QString dfSelectConstSQL(const vb::Variant& names, const vb::Variant& kinds, const vb::Variant& values,
                         int16_t shape, int16_t row, QString& columnList, QString& selectList,
                         bool autoNumber);
