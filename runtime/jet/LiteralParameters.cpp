#include "runtime/jet/LiteralParameters.h"

#include <optional>

#include "runtime/jet/IsoDate.h"
#include "runtime/jet/Tokenizer.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Error.h"

namespace jet {

namespace {

bool isWholeNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 9) return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; }

// A statement whose literal values may become parameters, and whether it is a SELECT.
bool isParameterizable(const Tokens& tokens, bool& select) {
    if (tokens.isEmpty()) return false;
    const Token& first = tokens.first();
    select = first.isWord(u"SELECT");
    if (!select && !first.isWord(u"INSERT") && !first.isWord(u"UPDATE") && !first.isWord(u"DELETE"))
        return false;
    for (const Token& t : tokens) {
        if (t.is(Token::Kind::Parameter)) return false;
    }
    return true;
}

// True for the token at i when it stands alone as an item of the VALUES list of an INSERT (depth:
// of parentheses, 1 directly inside the list).
bool isValuesItem(const Tokens& tokens, qsizetype i, int depth) {
    if (depth != 1 || i + 1 >= tokens.size()) return false;
    const Token& before = tokens[i - 1];
    const Token& after = tokens[i + 1];
    return (before.isSymbol(u",") || before.isSymbol(u"(")) && (after.isSymbol(u",") || after.isSymbol(u")"));
}

struct Literal {
    qsizetype length = 0;  // in the source
    vb::Variant value;
};

// The value of a literal token that can be taken out, with its length in the source.
std::optional<Literal> literalOf(const QString& jetSql, const Token& t, bool select) {
    if (t.is(Token::Kind::Number) && isWholeNumber(t.text))
        return Literal{t.text.size(), int32_t(t.text.toInt())};
    if (t.is(Token::Kind::String) && jetSql[t.position] == u'\'') {
        // '' is an empty text, never Null; each quote inside was doubled.
        const QString text = t.text.isNull() ? QStringLiteral("") : t.text;
        return Literal{text.size() + text.count(u'\'') + 2, text};
    }
    if (t.is(Token::Kind::Date) && !select) {
        const std::optional<QString> iso = isoFromJetDateLiteral(t.text);
        if (iso) return Literal{t.text.size() + 2, *iso};
    }
    return std::nullopt;
}

}  // namespace

LiteralParameters parameterizeLiterals(const QString& jetSql) {
    LiteralParameters out{jetSql, {}};
    Tokens tokens;
    try {
        tokens = tokenize(jetSql);
    } catch (const vb::Error&) {
        return out;  // the translator reports it
    }
    bool select = false;
    if (!isParameterizable(tokens, select)) return out;
    QString sql;
    qsizetype copied = 0;
    int valuesDepth = 0;  // parentheses open inside the VALUES list
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!select && t.isSymbol(u"(") && (valuesDepth > 0 || tokens[i - 1].isWord(u"VALUES")))
            ++valuesDepth;
        if (valuesDepth > 0 && t.isSymbol(u")")) --valuesDepth;
        if (!tokens[i - 1].isSymbol(u"=") && !isValuesItem(tokens, i, valuesDepth)) continue;
        const std::optional<Literal> literal = literalOf(jetSql, t, select);
        if (!literal) continue;
        QByteArray name = "@jet_lit" + QByteArray::number(qsizetype(out.values.size()) + 1);
        sql += QStringView(jetSql).mid(copied, t.position - copied);
        sql += QString::fromLatin1(name);
        copied = t.position + literal->length;
        // "=2or": the name must not run into the word after the value.
        if (copied < jetSql.size() && isWordChar(jetSql[copied])) sql += u' ';
        out.values.emplace_back(std::move(name), literal->value);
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
