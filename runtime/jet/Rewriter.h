#pragma once

#include <QString>
#include <QStringList>

#include "runtime/jet/Tokenizer.h"

namespace jet {

// What the rewriter learned about the result columns of the outermost SELECT, for SELECT ... INTO,
// whose new table keeps the source column types.
struct SelectShape {
    QString intoTable;       // the table named after INTO ("" when there is none)
    QStringList probeItems;  // per result column: the column it takes its type from, or NULL
    QStringList typeHints;   // per result column: a Jet type known from the expression ("" otherwise)
    QString fromClause;      // the translated FROM clause of that SELECT ("" when it has none)
    bool limited = false;    // it keeps a number of rows of its own (TOP n, written LIMIT n at its end)
    // Per result column, what gives its type when none of its values does (no row, or Null in every
    // row): a column or star itself, the column an IIf between that column and a number or Null
    // takes its type from, else NULL.
    QStringList typeItemsWithoutValues;
};

// Rewrites a run of Jet tokens into SQLite text, expression by expression, with Jet's operator
// precedence and the dialect rewrites (literals, operators, function names, TOP, DISTINCTROW,
// bracketed derived tables). Clause structure (SELECT, FROM, JOIN, WHERE ...) passes through.
class Rewriter {
public:
    // The tokens must end with an End token.
    explicit Rewriter(const Tokens& tokens) : t_(tokens) {}

    // Everything up to the end of the tokens; raises a syntax error for an unbalanced ')'.
    QString all();
    // Like all(), letting the outermost SELECT name a new table with INTO, and reporting its shape.
    QString allWithInto(SelectShape& shape);

    // One expression (for SET values and conditions the statement translator cuts out).
    QString expressionOnly();

private:
    struct Expr {
        Expr(QString t = {}, int p = 100, bool c = false) : text(std::move(t)), prec(p), column(c) {}
        QString text;
        int prec;             // SQLite precedence of the outermost operator of text
        bool column;          // a plain column reference (a name chain)
        QString aggregateOf;  // Sum/Min/Max/First/Last of a plain column: that column
        QString typeHint;     // the Jet type the expression is known to have
        QString typeColumn;   // an IIf between a column and a number or Null: that column
        // A number literal or Null.
        bool numberOrNull = false;
    };
    struct SelectScope;

    const Token& peek(int k = 0) const;
    Token take();
    bool atSequenceEnd() const;
    QString sequence(SelectShape* shape);
    void clause(QString& out, SelectScope& scope, SelectShape* shape);
    void selectList(QString& out, SelectScope& scope, SelectShape* shape);

    Expr expression(int minBp);
    Expr prefix();
    Expr primary();
    Expr nameChain();
    Expr functionCall(const QString& name);
    Expr conditional();
    Expr parenthesised();
    Expr derivedTable();
    bool infix(Expr& left, int minBp);

    const Tokens& t_;
    int p_ = 0;
};

// Appends a piece with the spacing the translator writes: one blank between pieces, none inside
// parentheses or before a comma.
void appendPiece(QString& out, const QString& piece);

// A name written for SQLite: [name].
QString quoteName(const QString& name);

}  // namespace jet
