#pragma once

#include <QString>

#include "runtime/jet/Rewriter.h"
#include "runtime/jet/Schema.h"

namespace jet {

// A Jet statement made ready for SQLite.
struct Translation {
    enum class Kind {
        Query,       // a SELECT: sql returns rows
        Command,     // INSERT, UPDATE, DELETE: sql changes rows
        SelectInto,  // SELECT ... INTO: sql is the SELECT; the new table is shape.intoTable
        Schema,      // DDL: carried out by the catalog from schema
    };
    Kind kind = Kind::Query;
    QString sql;
    SelectShape shape;
    SchemaChange schema;
};

// Translates one Jet statement. Raises vb::Error with Jet's syntax error number (err::kSyntax) when
// the statement cannot be read or uses what the data runtime does not offer (PARAMETERS, TOP n
// PERCENT, ^, Xor/Eqv/Imp, external databases). A TRANSFORM is no single statement: Crosstab.h
// reads it as two.
//
// Rewrites: #date# → 'YYYY-MM-DD[ HH:MM:SS]'; "text" → 'text'; True/False → -1/0; [names] kept;
// & → jet_concat (Null-safe, Jet's precedence), + and - → jet_add/jet_sub (texts concatenate, dates
// move by days), / → jet_div (always real), \ → jet_idiv, Mod → jet_mod; Jet functions → jet_<name>;
// an expression column without alias → AS [Expr1000]...; TOP n → LIMIT n; DISTINCTROW dropped;
// [SELECT ...]. AS q → (SELECT ...) AS q; DELETE t.* FROM ... and DELETE * FROM; SET T.col →
// SET col; UPDATE a JOIN b ... SET → UPDATE ... FROM (SELECT rowid, new values ...); SELECT ... INTO;
// L RIGHT JOIN R ON c → R LEFT JOIN (L) ON c; every value an INSERT or UPDATE writes into a column →
// jet_store(value, 'table', 'column'), which checks it against the column's Jet type and size.
Translation translate(const QString& jetSql);

// translate(), remembered per statement text for the life of the program (one thread).
const Translation& translateCached(const QString& jetSql);

}  // namespace jet
