#include "runtime/jet/LiteralParameters.h"

#include <optional>

#include "runtime/jet/IsoDate.h"
#include "runtime/jet/Tokenizer.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Error.h"

namespace jet {

namespace {

bool isWholeNumber(QStringView text) {
    if (text.isEmpty() || text.size() > 9) return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

// The name of the n-th value's parameter (1-based).
QByteArray parameterName(qsizetype n) { return "@jet_lit" + QByteArray::number(n); }

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; }

// The statement's tokens as places in it: read without copying a value out of the statement.
class Spans {
public:
    explicit Spans(const QString& sql) : sql_(sql), spans_(tokenSpans(sql)) {}

    qsizetype size() const { return qsizetype(spans_.size()); }
    const TokenSpan& operator[](qsizetype i) const { return spans_[size_t(i)]; }
    // A symbol of one character, compared without making a text of it.
    bool isSymbol(qsizetype i, char16_t symbol) const {
        const TokenSpan& t = spans_[size_t(i)];
        return t.kind == Token::Kind::Symbol && t.end - t.start == 1 && sql_[t.start] == symbol;
    }
    // "=" (a comparison, or a SET of an UPDATE) or another comparison operator ("<>", "<", ">",
    // "<=", ">="): the only symbols of two characters the tokenizer reads are "<>", "<=" and ">=".
    bool isComparison(qsizetype i) const {
        const TokenSpan& t = spans_[size_t(i)];
        if (t.kind != Token::Kind::Symbol) return false;
        if (t.end - t.start == 2) return true;
        const QChar c = sql_[t.start];
        return c == u'=' || c == u'<' || c == u'>';
    }
    bool isWord(qsizetype i, QStringView keyword) const {
        return spans_[size_t(i)].kind == Token::Kind::Word &&
               spans_[size_t(i)].in(sql_).compare(keyword, Qt::CaseInsensitive) == 0;
    }

private:
    const QString& sql_;
    std::vector<TokenSpan> spans_;
};

// A statement whose literal values may become parameters, and whether it is a SELECT.
bool isParameterizable(const Spans& tokens, bool& select) {
    if (tokens.size() == 0) return false;
    select = tokens.isWord(0, u"SELECT");
    if (!select && !tokens.isWord(0, u"INSERT") && !tokens.isWord(0, u"UPDATE") &&
        !tokens.isWord(0, u"DELETE"))
        return false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Parameter) return false;
    }
    return true;
}

// True for the token at i when it stands alone as an item of the VALUES list of an INSERT (depth:
// of parentheses, 1 directly inside the list).
bool isValuesItem(const Spans& tokens, qsizetype i, int depth) {
    if (depth != 1 || i + 1 >= tokens.size()) return false;
    return (tokens.isSymbol(i - 1, u',') || tokens.isSymbol(i - 1, u'(')) &&
           (tokens.isSymbol(i + 1, u',') || tokens.isSymbol(i + 1, u')'));
}

// The value of a literal token that can be taken out (its length in the source is the token's).
std::optional<vb::Variant> literalOf(const QString& jetSql, const TokenSpan& t, bool select) {
    if (t.kind == Token::Kind::Number && isWholeNumber(t.in(jetSql))) return int32_t(t.in(jetSql).toInt());
    if (t.kind == Token::Kind::String && jetSql[t.start] == u'\'') {
        // '' is an empty text, never Null.
        const QString text = valueOf(jetSql, t);
        return text.isNull() ? QStringLiteral("") : text;
    }
    if (t.kind == Token::Kind::Date && !select) {
        const std::optional<QString> iso = isoFromJetDateLiteral(valueOf(jetSql, t));
        if (iso) return *iso;
    }
    return std::nullopt;
}

}  // namespace

LiteralParameters parameterizeLiterals(const QString& jetSql) {
    LiteralParameters out{jetSql, {}};
    std::optional<Spans> read;
    try {
        read.emplace(jetSql);
    } catch (const vb::Error&) {
        return out;  // the translator reports it
    }
    const Spans& tokens = *read;
    bool select = false;
    if (!isParameterizable(tokens, select)) return out;
    QString sql;
    qsizetype copied = 0;
    int valuesDepth = 0;  // parentheses open inside the VALUES list
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const TokenSpan& t = tokens[i];
        if (!select && tokens.isSymbol(i, u'(') && (valuesDepth > 0 || tokens.isWord(i - 1, u"VALUES")))
            ++valuesDepth;
        if (valuesDepth > 0 && tokens.isSymbol(i, u')')) --valuesDepth;
        // A value after a comparison is compared (or written) as itself, whether literal or bound.
        if (!tokens.isComparison(i - 1) && !isValuesItem(tokens, i, valuesDepth)) continue;
        std::optional<vb::Variant> literal = literalOf(jetSql, t, select);
        if (!literal) continue;
        if (sql.isEmpty()) sql.reserve(jetSql.size() + 64);
        const QByteArray name = parameterName(qsizetype(out.values.size()) + 1);
        sql += QStringView(jetSql).mid(copied, t.start - copied);
        sql += QLatin1StringView(name);
        copied = t.end;
        // "=2or": the name must not run into the word after the value.
        if (copied < jetSql.size() && isWordChar(jetSql[copied])) sql += u' ';
        out.values.emplace_back(name, std::move(*literal));
    }
    if (out.values.empty()) return out;
    sql += QStringView(jetSql).mid(copied);
    out.sql = sql;
    return out;
}

ParameterizedTranslation translateWithoutLiterals(const QString& jetSql) {
    LiteralParameters literals = parameterizeLiterals(jetSql);
    if (!literals.values.empty()) {
        const Translation& tr = translateCached(literals.sql);
        if (tr.kind == Translation::Kind::Query || tr.kind == Translation::Kind::Command)
            return {&tr, std::move(literals.values)};
    }
    return {&translateCached(jetSql), {}};
}

}  // namespace jet
