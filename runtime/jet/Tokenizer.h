#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace jet {

// One lexical unit of a Jet SQL statement. Whitespace and comments (-- to the end of the line,
// /* ... */) are dropped; the translator writes its own spacing.
struct Token {
    enum class Kind {
        Word,      // identifier, keyword or function name: letters, digits, '_' and every non-ASCII character
        Bracket,   // [name] (value without the brackets)
        Backtick,  // `name`
        String,    // '...' or "..." (value unescaped)
        Date,      // #...# (value between the hashes)
        Number,    // 12, 1.5, .5, 1E-3
        Parameter,  // ? or @name
        Symbol,     // operators and punctuation: <= >= <> + - * / \ & = < > ( ) , ; . ! { } ^ :
        End,
    };

    Kind kind = Kind::End;
    QString text;  // the value for names, strings and dates; the symbol itself otherwise
    int position = 0;

    bool is(Kind k) const { return kind == k; }
    bool isSymbol(QStringView s) const { return kind == Kind::Symbol && text == s; }
    // A Word equal to the keyword, without regard to case.
    bool isWord(QStringView keyword) const;
    // A Word, Bracket or Backtick: something that can name a table or column.
    bool isName() const { return kind == Kind::Word || kind == Kind::Bracket || kind == Kind::Backtick; }
};

using Tokens = QList<Token>;

// Splits a Jet statement into tokens; the list always ends with one End token. Throws vb::Error
// (Jet's syntax error number) for an unterminated string, name or date literal.
Tokens tokenize(const QString& sql);

// The same tokens as places in the statement, for a reader that needs the values of a few of them
// only: [start, end) covers the whole token, quotes, brackets and hashes included.
struct TokenSpan {
    Token::Kind kind;
    qsizetype start, end;
    QStringView in(const QString& sql) const { return QStringView(sql).mid(start, end - start); }
};
std::vector<TokenSpan> tokenSpans(const QString& sql);
// The token's value as Token::text holds it.
QString valueOf(const QString& sql, const TokenSpan& span);

}  // namespace jet
