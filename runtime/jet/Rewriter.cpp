/*
 * Turns a list of Jet SQL tokens into SQLite text in one forward pass, with no tree in between. A
 * cursor moves over the tokens while a clause walk copies keywords and a precedence-climbing
 * expression parser builds operand text, each calling the other for subqueries, lists and
 * arguments. Every expression carries its text with the SQLite precedence of its outermost
 * operator, so parentheses are added only where SQLite would group differently. When the caller
 * passes a SelectShape, the first SELECT also records its FROM text and what is known of each
 * item's type. Input that cannot be translated raises a syntax error.
 */
#include "runtime/jet/Rewriter.h"

#include <QRegularExpression>
#include <QSet>

#include "runtime/jet/IsoDate.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/JoinRewrite.h"

namespace jet {

namespace {

// SQLite's precedence of the operators the rewriter writes (higher binds tighter).
constexpr int kPrecPrimary = 100;
constexpr int kPrecUnary = 90;
constexpr int kPrecMultiply = 70;
constexpr int kPrecRelational = 40;  // < <= > >=
constexpr int kPrecEquality = 35;    // = <> IS IN LIKE BETWEEN
constexpr int kPrecNot = 30;
constexpr int kPrecAnd = 20;
constexpr int kPrecOr = 10;

// Jet's binding powers (its own operator precedence).
constexpr int kBpUnaryMinus = 95;
// Separate from the kPrec values because the two scales answer different questions: these decide
// how the Jet input groups, those decide whether the SQLite output needs parentheses. Only their
// order matters, and all must stay above 0, since expression(0) is what takes in every operator.
constexpr int kBpMultiply = 90;
constexpr int kBpIntDivide = 85;
constexpr int kBpMod = 80;
constexpr int kBpAdd = 70;
constexpr int kBpConcat = 60;
constexpr int kBpCompare = 50;
constexpr int kBpNot = 40;
constexpr int kBpAnd = 30;
constexpr int kBpOr = 20;

// Only bare words count, in either case, so a bracketed name such as [Order] is never taken for a
// keyword.
bool isKeywordWord(const Token& t) {
    static const QSet<QString> words{
        u"SELECT"_qs, u"FROM"_qs,   u"WHERE"_qs,    u"GROUP"_qs,       u"BY"_qs,     u"HAVING"_qs,
        u"ORDER"_qs,  u"ASC"_qs,    u"DESC"_qs,     u"AS"_qs,          u"ON"_qs,     u"INNER"_qs,
        u"LEFT"_qs,   u"RIGHT"_qs,  u"FULL"_qs,     u"OUTER"_qs,       u"JOIN"_qs,   u"CROSS"_qs,
        u"UNION"_qs,  u"ALL"_qs,    u"DISTINCT"_qs, u"DISTINCTROW"_qs, u"TOP"_qs,    u"PERCENT"_qs,
        u"INTO"_qs,   u"VALUES"_qs, u"SET"_qs,      u"INSERT"_qs,      u"UPDATE"_qs, u"DELETE"_qs,
        u"WITH"_qs};
    return t.kind == Token::Kind::Word && words.contains(t.text.toUpper());
}

// A clause keyword, unless it is Left( or Right( (the functions).
bool isClauseKeyword(const Token& t, const Token& next) {
    if (!isKeywordWord(t)) return false;
    return !((t.isWord(u"LEFT") || t.isWord(u"RIGHT")) && next.isSymbol(u"("));
}

// Jet functions registered under their own jet_ name (Left and Right clash with SQL keywords, Round,
// Format, IIf and Date with SQLite's built-ins of other semantics; one prefix keeps them apart).
QString registeredFunctionName(const QString& jetName) {
    static const QSet<QString> names{
        u"nz"_qs,    u"format"_qs, u"val"_qs,        u"cstr"_qs,    u"clng"_qs,     u"cint"_qs,
        u"cdbl"_qs,  u"ccur"_qs,   u"cdate"_qs,      u"int"_qs,     u"fix"_qs,      u"round"_qs,
        u"mid"_qs,   u"left"_qs,   u"right"_qs,      u"len"_qs,     u"instr"_qs,    u"trim"_qs,
        u"ltrim"_qs, u"rtrim"_qs,  u"ucase"_qs,      u"lcase"_qs,   u"strconv"_qs,  u"year"_qs,
        u"month"_qs, u"day"_qs,    u"dateserial"_qs, u"dateadd"_qs, u"datediff"_qs, u"datepart"_qs,
        u"now"_qs,   u"date"_qs,   u"abs"_qs,        u"sgn"_qs,     u"first"_qs,    u"last"_qs,
        u"isnull"_qs};
    // A name outside the set, such as Sum or Count, goes on to SQLite as it was written.
    const QString lower = jetName.toLower();
    return names.contains(lower) ? u"jet_"_qs + lower : jetName;
}

// The Jet type a function's result has whatever its argument is; empty when the function alone
// does not tell. Sum, Min, Max, First and Last depend on their column and are covered by
// keepsColumnType().
QString typeHintOf(const QString& function) {
    const QString lower = function.toLower();
    if (lower == u"count" || lower == u"clng") return u"LONG"_qs;
    if (lower == u"ccur") return u"CURRENCY"_qs;
    if (lower == u"cdbl") return u"DOUBLE"_qs;
    if (lower == u"cdate") return u"DATETIME"_qs;
    if (lower == u"cstr" || lower == u"format") return u"TEXT(255)"_qs;
    return {};
}

bool keepsColumnType(const QString& function) {
    static const QSet<QString> names{u"sum"_qs, u"min"_qs, u"max"_qs, u"first"_qs, u"last"_qs};
    return names.contains(function.toLower());
}

// True for text made only of bracketed names joined by dots: [t].[a] matches, while [t].*, [a] * 2
// and a list of two arguments do not.
bool isNameChainText(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\[[^\]]*\](\.\[[^\]]*\])*$)"));
    return re.match(text).hasMatch();
}

// Doubles each quote inside the value, so O'Neil becomes 'O''Neil'.
QString sqlString(const QString& value) {
    QString v = value;
    return u'\'' + v.replace(u'\'', u"''"_qs) + u'\'';
}

// A comparison or logical operation used as a value: Jet's True is -1 where SQLite's is 1.
QString asJetBoolean(const QString& text, int prec) {
    // NOT, AND and OR rank below the relational operators, so the one test covers them too: a = b
    // becomes -([a] = [b]), giving -1 or 0, and Null stays Null.
    return prec <= kPrecRelational ? u"-("_qs + text + u')' : text;
}

// Parenthesises an operand that binds looser than its operator needs. On the right, equal
// precedence needs them too, as SQLite groups such operators from the left.
QString wrap(const QString& text, int prec, int needed, bool right) {
    return (prec < needed || (right && prec == needed)) ? u'(' + text + u')' : text;
}

QString describe(const Token& t) {
    switch (t.kind) {
        case Token::Kind::End:
            return u"文の終わり"_qs;
        case Token::Kind::String:
            return sqlString(t.text);
        case Token::Kind::Bracket:
            return u'[' + t.text + u']';
        case Token::Kind::Date:
            return u'#' + t.text + u'#';
        default:
            return t.text;
    }
}

}  // namespace

// Joins pieces with one space, except at the start, after an opening parenthesis and before a
// closing one or a comma.
void appendPiece(QString& out, const QString& piece) {
    if (piece.isEmpty()) return;
    const bool glue = out.isEmpty() || out.endsWith(u'(') || piece == u")" || piece == u",";
    if (!glue) out += u' ';
    out += piece;
}

QString quoteName(const QString& name) { return u'[' + name + u']'; }

// State of one sequence() call. Each subquery gets its own, so its TOP stays inside its
// parentheses and its unnamed columns count from Expr1000 again. The FROM positions are offsets
// into the output text, -1 until known.
struct Rewriter::SelectScope {
    QString limit;
    int exprCounter = 1000;
    qsizetype fromStart = -1;
    qsizetype fromEnd = -1;
    bool recordShape = true;
};

// Looking beyond the end gives the last token, so callers can look ahead without checking bounds.
// The list must not be empty and must finish with the End token. The reference points into the
// list and stays good after take(), which moves only the cursor.
const Token& Rewriter::peek(int k) const {
    const int i = std::min<int>(p_ + k, t_.size() - 1);
    return t_[i];
}

Token Rewriter::take() {
    const Token t = peek();
    // End is never passed, so taking again at the end keeps returning it and the caller's own
    // check reports the error.
    if (t.kind != Token::Kind::End) ++p_;
    return t;
}

bool Rewriter::atSequenceEnd() const {
    const Token& t = peek();
    return t.is(Token::Kind::End) || t.isSymbol(u")") || t.isSymbol(u";");
}

// With no shape, a SELECT INTO is refused in selectList(). Since sequence() also stops at a
// closing parenthesis or a semicolon, the check for End is what rejects one left over here.
QString Rewriter::all() {
    QString out = sequence(nullptr);
    if (!peek().is(Token::Kind::End)) raiseSyntax(describe(peek()) + u" の付近"_qs);
    return out;
}

QString Rewriter::allWithInto(SelectShape& shape) {
    QString out = sequence(&shape);
    if (!peek().is(Token::Kind::End)) raiseSyntax(describe(peek()) + u" の付近"_qs);
    return out;
}

// The result is used as a value, so a comparison is turned to Jet's -1 for True, which sequence()
// does not do for a condition in WHERE or ON.
QString Rewriter::expressionOnly() {
    const Expr e = expression(0);
    if (!peek().is(Token::Kind::End)) raiseSyntax(describe(peek()) + u" の付近"_qs);
    return asJetBoolean(e.text, e.prec);
}

// Runs to the end of the tokens or to a closing parenthesis or semicolon, which it leaves for the
// caller. Each turn takes at least one token or raises, because primary() refuses whatever cannot
// begin an operand; that is what ends the loop.
QString Rewriter::sequence(SelectShape* shape) {
    QString out;
    SelectScope scope;
    while (!atSequenceEnd()) {
        const Token& t = peek();
        if (t.isSymbol(u",")) {
            take();
            appendPiece(out, u","_qs);
        } else if (isClauseKeyword(t, peek(1))) {
            clause(out, scope, shape);
        } else {
            appendPiece(out, expression(0).text);
        }
    }
    // A FROM that no later clause closed ends here. This must come before LIMIT is appended, or
    // the LIMIT would become part of the recorded FROM text.
    if (scope.fromStart >= 0 && scope.fromEnd < 0) scope.fromEnd = out.size();
    if (shape && scope.fromStart >= 0)
        shape->fromClause = out.mid(scope.fromStart, scope.fromEnd - scope.fromStart);
    if (!scope.limit.isEmpty()) appendPiece(out, u"LIMIT "_qs + scope.limit);
    if (shape) shape->limited = !scope.limit.isEmpty();
    return out;
}

void Rewriter::clause(QString& out, SelectScope& scope, SelectShape* shape) {
    const Token t = take();
    const QString word = t.text.toUpper();
    // TOP, DISTINCTROW and INTO are consumed by selectList() where they belong, so meeting one
    // here means it stands somewhere else.
    if (word == u"TOP" || word == u"INTO" || word == u"PERCENT" || word == u"WITH" || word == u"DISTINCTROW")
        raiseSyntax(t.text + u" の位置が正しくありません"_qs);
    const bool endsFrom =
        word == u"WHERE" || word == u"GROUP" || word == u"HAVING" || word == u"ORDER" || word == u"UNION";
    // Taken before the keyword is appended, so the recorded text stops just short of it.
    if (endsFrom && scope.fromStart >= 0 && scope.fromEnd < 0) scope.fromEnd = out.size();
    if (word == u"UNION") {
        // SQLite allows LIMIT only after the whole compound, so a TOP on an earlier SELECT has
        // nowhere to go. From here on the shape is left alone: it describes the first SELECT.
        if (!scope.limit.isEmpty()) raiseSyntax(u"UNION の前の TOP には対応していません"_qs);
        scope.recordShape = false;
    }
    appendPiece(out, word);
    if (word == u"FROM" && shape && scope.recordShape && scope.fromStart < 0)
        scope.fromStart = out.size() - 4;
    if (word == u"SELECT") selectList(out, scope, scope.recordShape ? shape : nullptr);
}

// Rewrites what follows SELECT, up to the next clause. DISTINCT and TOP are read first, in
// whichever order they come. TOP n writes nothing here: the number waits in the scope, and
// sequence() appends it as LIMIT after any ORDER BY.
void Rewriter::selectList(QString& out, SelectScope& scope, SelectShape* shape) {
    while (true) {
        if (peek().isWord(u"DISTINCT") || peek().isWord(u"ALL")) {
            appendPiece(out, take().text.toUpper());
        } else if (peek().isWord(u"DISTINCTROW")) {
            // Jet drops rows whose underlying records repeat; DISTINCT over the selected values is the
            // nearest SQLite has (the same whenever the selection includes a key of each table).
            take();
            appendPiece(out, u"DISTINCT"_qs);
        } else if (peek().isWord(u"TOP")) {
            take();
            const Token n = take();
            bool whole = false;
            n.text.toLongLong(&whole);
            // Both checks are needed: 1.5 is a number but not whole, and a quoted '5' is whole but
            // not a number.
            if (!n.is(Token::Kind::Number) || !whole) raiseSyntax(u"TOP の後には整数が必要です"_qs);
            if (peek().isWord(u"PERCENT")) raiseSyntax(u"TOP n PERCENT には対応していません"_qs);
            scope.limit = n.text;
        } else {
            break;
        }
    }
    while (!atSequenceEnd() && !isClauseKeyword(peek(), peek(1))) {
        const Expr e = expression(0);
        QString piece = asJetBoolean(e.text, e.prec);
        if (peek().isWord(u"AS")) {
            take();
            const Token alias = take();
            if (!alias.isName()) raiseSyntax(u"AS の後に名前が必要です"_qs);
            piece += u" AS "_qs + quoteName(alias.text);
        } else if (!e.column && e.text != u"*" && !e.text.endsWith(u".*")) {
            // A column keeps its own name and a star cannot take an alias; anything else unnamed
            // gets the next number, so SELECT a, b + 1, c + 2 names its last two Expr1000 and
            // Expr1001.
            piece += u" AS "_qs + quoteName(u"Expr"_qs + QString::number(scope.exprCounter++));
        }
        appendPiece(out, piece);
        if (shape) {
            // A star probes as itself: its columns take the types the table declares.
            const bool star = e.text == u"*" || e.text.endsWith(u".*");
            // The three lists get one entry per item, so an index means the same item in each.
            // Sum(a) probes as [a], while IIf(a > 0, a, 0) probes as NULL and gives [a] only in
            // typeItemsWithoutValues.
            shape->probeItems.append(e.column || star           ? e.text
                                     : !e.aggregateOf.isEmpty() ? e.aggregateOf
                                                                : u"NULL"_qs);
            shape->typeHints.append(e.typeHint);
            shape->typeItemsWithoutValues.append(e.column || star          ? e.text
                                                 : !e.typeColumn.isEmpty() ? e.typeColumn
                                                                           : u"NULL"_qs);
        }
        if (!peek().isSymbol(u",")) break;
        take();
        appendPiece(out, u","_qs);
    }
    if (!peek().isWord(u"INTO")) return;
    // There is no shape in a subquery, after a UNION or under all(), so INTO is accepted only in
    // the first SELECT of allWithInto(). The table goes into the shape unquoted, and nothing of
    // INTO reaches the output.
    if (!shape) raiseSyntax(u"INTO の位置が正しくありません"_qs);
    take();
    const Token table = take();
    if (!table.isName()) raiseSyntax(u"INTO の後にテーブル名が必要です"_qs);
    if (peek().isWord(u"IN")) raiseSyntax(u"外部データベースへの SELECT INTO には対応していません"_qs);
    shape->intoTable = table.text;
}

// Precedence climbing: reads one operand, then lets infix() fold in operators for as long as they
// bind tighter than minBp. The first weaker one is left for the caller.
Rewriter::Expr Rewriter::expression(int minBp) {
    Expr left = prefix();
    while (infix(left, minBp)) {
    }
    return left;
}

Rewriter::Expr Rewriter::prefix() {
    const Token& t = peek();
    if (t.isSymbol(u"-")) {
        take();
        const Expr e = expression(kBpUnaryMinus);
        // An operand that already begins with a minus is parenthesised because SQL reads two minus
        // signs in a row as the start of a comment: - -1 becomes -(-1).
        const bool paren = e.prec < kPrecUnary || e.text.startsWith(u'-');
        return {u"-"_qs + (paren ? u'(' + e.text + u')' : e.text), kPrecUnary};
    }
    if (t.isSymbol(u"+")) {
        take();
        return expression(kBpUnaryMinus);
    }
    if (t.isWord(u"NOT")) {
        take();
        // NOT binds looser than comparisons but tighter than AND, so NOT a = 1 AND b negates only
        // a = 1.
        const Expr e = expression(kBpNot);
        return {u"NOT "_qs + wrap(e.text, e.prec, kPrecNot, false), kPrecNot};
    }
    return primary();
}

// Folds one operator and its right side into left and returns true, or returns false with nothing
// consumed. An operator of equal power is refused too, which makes chains group from the left: a -
// b - c becomes jet_sub(jet_sub([a], [b]), [c]).
bool Rewriter::infix(Expr& left, int minBp) {
    const Token& t = peek();
    auto binary = [&](int bp, const QString& op, int prec) {
        if (bp <= minBp) return false;
        take();
        const Expr right = expression(bp);
        // Jet gives all comparisons one level where SQLite has two. So a = b < c, read from the
        // left, comes out as ([a] = [b]) < [c]; without the parentheses SQLite would compare b < c
        // first.
        left = {wrap(left.text, left.prec, prec, false) + u' ' + op + u' ' +
                    wrap(right.text, right.prec, prec, true),
                prec};
        return true;
    };
    auto function = [&](int bp, const QString& name) {
        if (bp <= minBp) return false;
        take();
        const Expr right = expression(bp);
        // Operands need no wrapping between the commas of a call, and the call itself is primary:
        // 1 + 2 * 3 becomes jet_add(1, 2 * 3).
        left = {name + u'(' + left.text + u", "_qs + right.text + u')', kPrecPrimary};
        return true;
    };
    if (t.kind == Token::Kind::Symbol) {
        const QString& s = t.text;
        if (s == u"*") return binary(kBpMultiply, s, kPrecMultiply);
        if (s == u"/") return function(kBpMultiply, u"jet_div"_qs);
        if (s == u"\\") return function(kBpIntDivide, u"jet_idiv"_qs);
        if (s == u"+") return function(kBpAdd, u"jet_add"_qs);
        if (s == u"-") return function(kBpAdd, u"jet_sub"_qs);
        if (s == u"&") return function(kBpConcat, u"jet_concat"_qs);
        if (s == u"=" || s == u"<>") return binary(kBpCompare, s, kPrecEquality);
        if (s == u"<" || s == u">" || s == u"<=" || s == u">=") return binary(kBpCompare, s, kPrecRelational);
        if (s == u"^") raiseSyntax(u"演算子 ^ には対応していません"_qs);
        return false;
    }
    if (t.kind != Token::Kind::Word) return false;
    if (t.isWord(u"MOD")) return function(kBpMod, u"jet_mod"_qs);
    if (t.isWord(u"AND")) return binary(kBpAnd, u"AND"_qs, kPrecAnd);
    if (t.isWord(u"OR")) return binary(kBpOr, u"OR"_qs, kPrecOr);
    if (t.isWord(u"XOR") || t.isWord(u"EQV") || t.isWord(u"IMP"))
        raiseSyntax(u"演算子 "_qs + t.text + u" には対応していません"_qs);
    // After an operand, NOT is an operator only as part of NOT LIKE, NOT BETWEEN or NOT IN, so it
    // takes a second token of lookahead to tell.
    const bool negated =
        t.isWord(u"NOT") && (peek(1).isWord(u"LIKE") || peek(1).isWord(u"BETWEEN") || peek(1).isWord(u"IN"));
    const Token& op = negated ? peek(1) : t;
    if (!op.isWord(u"LIKE") && !op.isWord(u"BETWEEN") && !op.isWord(u"IN") && !op.isWord(u"IS")) return false;
    if (kBpCompare <= minBp) return false;
    take();
    if (negated) take();
    const QString lhs =
        wrap(left.text, left.prec, kPrecRelational, false) + (negated ? u" NOT "_qs : u" "_qs);
    if (op.isWord(u"LIKE")) {
        const Expr pattern = expression(kBpCompare);
        left = {lhs + u"LIKE "_qs + wrap(pattern.text, pattern.prec, kPrecRelational, true), kPrecEquality};
    } else if (op.isWord(u"BETWEEN")) {
        // Reading the bound at comparison level stops it before AND, which belongs to BETWEEN. The
        // upper bound stops the same way, so in a BETWEEN 1 AND 5 AND b = 2 the second AND is a
        // logical one.
        const Expr low = expression(kBpCompare);
        if (!take().isWord(u"AND")) raiseSyntax(u"BETWEEN に AND がありません"_qs);
        const Expr high = expression(kBpCompare);
        left = {lhs + u"BETWEEN "_qs + wrap(low.text, low.prec, kPrecRelational, false) + u" AND "_qs +
                    wrap(high.text, high.prec, kPrecRelational, false),
                kPrecEquality};
    } else if (op.isWord(u"IN")) {
        if (!peek().isSymbol(u"(")) raiseSyntax(u"IN の後に ( が必要です"_qs);
        // What follows may be a list of values or a subquery; parenthesised() reads both.
        left = {lhs + u"IN "_qs + parenthesised().text, kPrecEquality};
    } else {
        const bool isNot = peek().isWord(u"NOT");
        if (isNot) take();
        if (!take().isWord(u"NULL")) raiseSyntax(u"IS の後に Null が必要です"_qs);
        left = {lhs + (isNot ? u"IS NOT NULL"_qs : u"IS NULL"_qs), kPrecEquality};
    }
    return true;
}

Rewriter::Expr Rewriter::primary() {
    const Token& t = peek();
    switch (t.kind) {
        case Token::Kind::Number: {
            Expr e(take().text);
            // Marks a value that says little about a column's type, so that conditional() takes
            // the type from the other branch.
            e.numberOrNull = true;
            return e;
        }
        case Token::Kind::Parameter:
            return {take().text};
        case Token::Kind::String:
            return {sqlString(take().text)};
        case Token::Kind::Date: {
            const Token d = take();
            const auto iso = isoFromJetDateLiteral(d.text);
            if (!iso) raiseSyntax(u"日付 #"_qs + d.text + u"# が正しくありません"_qs);
            Expr e(sqlString(*iso));
            e.typeHint = u"DATETIME"_qs;
            return e;
        }
        case Token::Kind::Bracket:
            // Jet writes a derived table as [SELECT ...]. with a dot after the bracket; without
            // that dot the bracket is read as a name.
            if (t.text.trimmed().startsWith(u"SELECT", Qt::CaseInsensitive) && peek(1).isSymbol(u"."))
                return derivedTable();
            return nameChain();
        case Token::Kind::Backtick:
            return nameChain();
        case Token::Kind::Symbol:
            if (t.isSymbol(u"(")) return parenthesised();
            // A multiplication sign is consumed by infix(), so a star that arrives where an
            // operand is due is the one of SELECT * or Count(*).
            if (t.isSymbol(u"*")) return {take().text};
            break;
        case Token::Kind::Word: {
            const QString upper = t.text.toUpper();
            const bool call = peek(1).isSymbol(u"(");
            if (upper == u"NULL") {
                take();
                Expr e(u"NULL"_qs);
                e.numberOrNull = true;
                return e;
            }
            if ((upper == u"TRUE" || upper == u"FALSE") && !call && !peek(1).isSymbol(u".")) {
                take();
                return {upper == u"TRUE" ? u"-1"_qs : u"0"_qs};
            }
            if (upper == u"EXISTS" && call) {
                take();
                return {u"EXISTS "_qs + parenthesised().text};
            }
            // Clause keywords and operator words cannot start an operand. Leaving the switch
            // raises the error at this word instead of quoting it as a column name.
            if (isClauseKeyword(t, peek(1)) || upper == u"AND" || upper == u"OR" || upper == u"NOT" ||
                upper == u"MOD" || upper == u"LIKE" || upper == u"BETWEEN" || upper == u"IS" ||
                upper == u"IN")
                break;
            if (call) return functionCall(take().text);
            return nameChain();
        }
        case Token::Kind::End:
            raiseSyntax(u"式が足りません"_qs);
    }
    raiseSyntax(describe(t) + u" の付近"_qs);
}

// Quotes each part of a dotted name, so t.a becomes [t].[a]. A chain that ends in a star is not
// marked as a column, since it stands for several.
Rewriter::Expr Rewriter::nameChain() {
    QString text = quoteName(take().text);
    while (peek().isSymbol(u".") && (peek(1).isName() || peek(1).isSymbol(u"*"))) {
        take();
        const Token part = take();
        text += u'.' + (part.isSymbol(u"*") ? u"*"_qs : quoteName(part.text));
    }
    return {text, kPrecPrimary, !text.endsWith(u".*")};
}

Rewriter::Expr Rewriter::functionCall(const QString& name) {
    if (name.compare(u"IIf", Qt::CaseInsensitive) == 0) return conditional();
    take();  // (
    const QString args = peek().isSymbol(u")") ? QString() : sequence(nullptr);
    if (!take().isSymbol(u")")) raiseSyntax(name + u"( が閉じていません"_qs);
    Expr e{registeredFunctionName(name) + u'(' + args + u')'};
    // Only a lone column as argument passes its type on: Sum(a) does, Sum(a * 2) does not.
    if (keepsColumnType(name) && isNameChainText(args)) e.aggregateOf = args;
    e.typeHint = typeHintOf(name);
    return e;
}

// IIf(c, a[, b]) evaluates only the branch it returns, as Jet's IIf does in a query (so
// IIf(x = 0, 0, y / x) never divides by zero).
Rewriter::Expr Rewriter::conditional() {
    take();  // (
    const Expr condition = expression(0);
    if (!take().isSymbol(u",")) raiseSyntax(u"IIf の引数が足りません"_qs);
    const Expr whenTrue = expression(0);
    // Without a third argument the result is Null when the condition fails. Marking it so lets the
    // first branch still give the type.
    Expr whenFalse(u"NULL"_qs);
    whenFalse.numberOrNull = true;
    if (peek().isSymbol(u",")) {
        take();
        whenFalse = expression(0);
    }
    if (!take().isSymbol(u")")) raiseSyntax(u"IIf( が閉じていません"_qs);
    // A comparison (=, <>, <, >, <=, >=, Like, Between, In, Is Null) gives 1, 0 or Null, which CASE
    // reads as jet_truth() would; any other condition (a number, a text Jet reads as a truth
    // value) goes through jet_truth(), a call for every row.
    const bool comparison = condition.prec == kPrecEquality || condition.prec == kPrecRelational;
    const QString test = comparison ? condition.text : u"jet_truth("_qs + condition.text + u')';
    Expr e(u"CASE WHEN "_qs + test + u" THEN "_qs + whenTrue.text + u" ELSE "_qs + whenFalse.text +
           u" END"_qs);
    // Between a column and a number or Null, the column tells the type that no value tells.
    const auto columnOf = [](const Expr& branch) { return branch.column ? branch.text : branch.typeColumn; };
    // IIf(a > 0, a, 0) takes its type from [a], and a nested IIf hands on the column it found.
    // With a column in both branches neither is chosen.
    if (whenFalse.numberOrNull) e.typeColumn = columnOf(whenTrue);
    if (e.typeColumn.isEmpty() && whenTrue.numberOrNull) e.typeColumn = columnOf(whenFalse);
    return e;
}

// Reads the inside as a sequence of its own, so it may be an expression, a list, a join or a
// subquery. A TOP inside ends as LIMIT before the closing parenthesis.
Rewriter::Expr Rewriter::parenthesised() {
    take();  // (
    const QString inner = sequence(nullptr);
    if (!take().isSymbol(u")")) raiseSyntax(u"( が閉じていません"_qs);
    return {u'(' + inner + u')'};
}

Rewriter::Expr Rewriter::derivedTable() {
    const Token query = take();
    take();  // the '.' Jet writes after the bracket
    // The whole bracket was a single token to the outer statement, so its text has to be tokenized
    // and rid of right joins here before a rewriter of its own runs over it.
    const Tokens inner = withoutRightJoins(tokenize(query.text));
    Rewriter sub(inner);
    return {u'(' + sub.all() + u')'};
}

}  // namespace jet
