#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// SQL pieces the server builds from values. Every value goes into a statement as a literal made
// here: texts quoted with their apostrophes doubled, dates as #...#, Yes/No as -1/0, Null as NULL,
// so no value can change the statement around it.

// The literal of a value by its own type (Null and Empty give NULL).
QString dfServerSQLValue(const vb::Variant& value);

// The literal of a value written into a field of the given kind code (-1 auto-number, 0 number,
// 1 text, 2 date). Null and Empty give NULL; a number field receiving a text that is no number gets
// it quoted (the data file then decides), never pasted in.
QString dfKindSQLValue(const vb::Variant& value, int16_t kind);

// Replaces the placeholders @1, @2 ... of sql by the literals of values (a single value for @1, or
// a one-dimensional array whose element lbound + n - 1 fills @n). A placeholder is "@" and all the
// digits that follow it; placeholders inside quoted texts, dates and bracketed names are left alone,
// as are placeholders without a value. sql receives the result, which is also returned.
QString dfReplaceSQLParam(vb::Variant& sql, const vb::Variant& values);

// The SET list of an UPDATE: "T.name = literal ,T.name2 = literal" over the entries of the name and
// kind lists (auto-number entries only with myAutoNumber). Dimension 1 takes value k from the
// one-dimensional value list, any other dimension value (row, k) from the two-dimensional one.
void dfMakeSetList(const QString& table, const vb::Variant& names, const vb::Variant& kinds,
                   const vb::Variant& values, int16_t dimension, int16_t row, QString& list,
                   bool myAutoNumber);

// The INSERT of one record: "INSERT INTO T (a, b) VALUES (lit, lit)" over the same lists.
QString serverInsertSql(const QString& table, const vb::Variant& names, const vb::Variant& kinds,
                        const vb::Variant& values, int16_t dimension, int16_t row, bool myAutoNumber);

// A table or column name as a bracketed identifier ("]" cannot occur in one).
QString bracketName(const QString& name);
