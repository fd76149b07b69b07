#include "runtime/jet/LiteralParameters.h"

#include <algorithm>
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

// The name of the n-th value's parameter (1-based), made once for each n.
const QByteArray& parameterName(qsizetype n) {
    thread_local std::vector<QByteArray> names;
    while (qsizetype(names.size()) < n)
        names.push_back("@jet_lit" + QByteArray::number(qsizetype(names.size()) + 1));
    return names[size_t(n - 1)];
}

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

// A statement split before: its text, what came of it, and the value tokens it took out, in order.
struct Split {
    QString statement;
    LiteralParameters result;
    std::vector<TokenSpan> taken;
};

// The value of the single-quoted text that begins at `start` of the statement, read as the tokenizer
// reads it (a doubled quote stands for one); nothing unless its closing quote is the one before `end`.
std::optional<vb::Variant> quotedTextAt(const QString& sql, qsizetype start, qsizetype end) {
    if (end - start < 2 || sql[start] != u'\'') return std::nullopt;
    qsizetype k = start + 1;
    while (k < end) {
        if (sql[k++] != u'\'') continue;
        if (k < sql.size() && sql[k] == u'\'') {
            ++k;
            continue;
        }
        if (k != end) return std::nullopt;
        const QString text = valueOf(sql, TokenSpan{Token::Kind::String, start, end});
        return text.isNull() ? QStringLiteral("") : text;
    }
    return std::nullopt;
}

// The statements split last, the latest first. A statement that differs from one of them only
// inside one value it took out (a whole number for a whole number, a quoted text for a quoted text)
// is read as that one was: the text before and after the value is the same, so it is tokenized the
// same, and the value's own token ends where it did. Such a statement is split without tokenizing
// it again: the same parameters, that one value new.
class RecentSplits {
public:
    std::optional<LiteralParameters> again(const QString& jetSql) {
        for (size_t i = 0; i < splits_.size(); ++i) {
            Split& split = splits_[i];
            if (split.statement == jetSql || derive(split, jetSql)) {
                const auto at = splits_.begin() + std::ptrdiff_t(i);
                std::rotate(splits_.begin(), at, at + 1);
                return splits_.front().result;
            }
        }
        return std::nullopt;
    }

    void keep(const QString& jetSql, const LiteralParameters& result, std::vector<TokenSpan> taken) {
        if (splits_.size() == kKept) splits_.pop_back();
        splits_.insert(splits_.begin(), Split{jetSql, result, std::move(taken)});
    }

private:
    static constexpr size_t kKept = 8;

    // Makes the split the statement's when the statement differs from it only inside one value.
    static bool derive(Split& split, const QString& jetSql) {
        const QString& old = split.statement;
        const qsizetype shorter = std::min(old.size(), jetSql.size());
        qsizetype same = 0;
        while (same < shorter && old[same] == jetSql[same]) ++same;
        const auto value = std::find_if(split.taken.begin(), split.taken.end(),
                                        [&](const TokenSpan& t) { return t.start <= same && same <= t.end; });
        if (value == split.taken.end()) return false;
        const qsizetype after = old.size() - value->end;
        const qsizetype end = jetSql.size() - after;
        if (end <= value->start || QStringView(jetSql).last(after) != QStringView(old).last(after))
            return false;
        std::optional<vb::Variant> literal;
        if (value->kind == Token::Kind::Number) {
            const QStringView digits = QStringView(jetSql).mid(value->start, end - value->start);
            if (isWholeNumber(digits)) literal = int32_t(digits.toInt());
        } else if (value->kind == Token::Kind::String) {
            literal = quotedTextAt(jetSql, value->start, end);
        }
        if (!literal) return false;
        split.result.values[size_t(value - split.taken.begin())].second = std::move(*literal);
        const qsizetype shift = end - value->end;
        value->end = end;
        for (auto later = value + 1; later != split.taken.end(); ++later) {
            later->start += shift;
            later->end += shift;
        }
        split.statement = jetSql;
        return true;
    }

    std::vector<Split> splits_;
};

RecentSplits& recentSplits() {
    thread_local RecentSplits splits;
    return splits;
}

// Splits the statement, and names the value tokens it takes out.
LiteralParameters split(const QString& jetSql, std::vector<TokenSpan>& taken) {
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
        const QByteArray& name = parameterName(qsizetype(out.values.size()) + 1);
        sql += QStringView(jetSql).mid(copied, t.start - copied);
        sql += QLatin1StringView(name);
        copied = t.end;
        // "=2or": the name must not run into the word after the value.
        if (copied < jetSql.size() && isWordChar(jetSql[copied])) sql += u' ';
        out.values.emplace_back(name, std::move(*literal));
        taken.push_back(t);
    }
    if (out.values.empty()) return out;
    sql += QStringView(jetSql).mid(copied);
    out.sql = sql;
    return out;
}

}  // namespace

LiteralParameters parameterizeLiterals(const QString& jetSql) {
    if (std::optional<LiteralParameters> again = recentSplits().again(jetSql)) return std::move(*again);
    std::vector<TokenSpan> taken;
    LiteralParameters out = split(jetSql, taken);
    recentSplits().keep(jetSql, out, std::move(taken));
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
