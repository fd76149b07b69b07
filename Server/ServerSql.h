#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "runtime/vb/Variant.h"

// SQL pieces the server builds from values. A value goes into a statement either as a literal made
// here (texts quoted with their apostrophes doubled, dates as #...#, Yes/No as -1/0, Null as NULL)
// or as the parameter that literal stands for, so no value can change the statement around it. The
// saves write with parameters: one statement text for every record of a table, prepared once.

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

// The value a literal of dfServerSQLValue or dfKindSQLValue stands for, to bind as a parameter in its
// place: Null for NULL, a text for a quoted text, the ISO text of a date, and a number as the data
// file reads the digits (a whole number as an integer, any other as a floating number). A statement
// with the parameter compares and stores exactly what the statement with the literal did.
vb::Variant dfServerSQLParameter(const vb::Variant& value);
vb::Variant dfKindSQLParameter(const vb::Variant& value, int16_t kind);
// The parameter dfKindSQLParameter gives for the value, where it needs none made: the value itself
// (a number that binds as it is, a text for a text field) or Null (for Null, Empty and Missing).
// nullptr when the parameter has to be made by dfKindSQLParameter.
const vb::Variant* dfKindSQLParameterInPlace(const vb::Variant& value, int16_t kind);

// The SET list of an UPDATE with a parameter for each column: "T.name = ?, T.name2 = ?" over the
// entries of the name and kind lists (auto-number entries only with myAutoNumber).
QString serverSetList(const QString& table, const vb::Variant& names, const vb::Variant& kinds,
                      bool myAutoNumber);

// The INSERT of one record with a parameter for each column: "INSERT INTO T ([a], [b]) VALUES (?, ?)"
// over the same entries.
QString serverInsertSql(const QString& table, const vb::Variant& names, const vb::Variant& kinds,
                        bool myAutoNumber);

// The parameters of one record for serverSetList and serverInsertSql, in their order. Dimension 1
// takes value k from the one-dimensional value list, any other dimension value (row, k) from the
// two-dimensional one.
std::vector<vb::Variant> serverRecordParameters(const vb::Variant& kinds, const vb::Variant& values,
                                                int16_t dimension, int16_t row, bool myAutoNumber);

// A table or column name as a bracketed identifier ("]" cannot occur in one).
QString bracketName(const QString& name);
