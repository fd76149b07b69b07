/*
 * Splits a Jet statement in two stages: the lexer finds where each token starts and ends, and a
 * second step derives a token's value from its place. Callers that need few values can take the
 * spans alone, while tokenize() runs both stages for the whole text. Spans are offsets, so they
 * mean something only together with the string they came from. Unclosed literals and unusable
 * characters raise a syntax error.
 */
#include "runtime/jet/Tokenizer.h"

#include "runtime/jet/JetError.h"

namespace jet {

bool Token::isWord(QStringView keyword) const {
    // A bracketed [select] has another kind, so it can never be taken for the keyword.
    return kind == Kind::Word && text.compare(keyword, Qt::CaseInsensitive) == 0;
}

namespace {

// The null character that at() gives past the end is no word character, which is what stops the
// scanning loops there.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; }

// ASCII digits only; QChar::isDigit would also accept those of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

// Good for one run, as the cursor only moves forward; the statement is held by reference and must
// outlive the lexer.
class Lexer {
public:
    explicit Lexer(const QString& sql) : s_(sql) {}

    std::vector<TokenSpan> run() {
        std::vector<TokenSpan> out;
        out.reserve(size_t(s_.size() / 4 + 1));
        while (true) {
            // Blanks go first so that trailing ones never reach next(), which needs a character at
            // the cursor.
            skipBlanksAndComments();
            if (i_ >= s_.size()) break;
            out.push_back(next());
        }
        out.push_back(TokenSpan{Token::Kind::End, s_.size(), s_.size()});
        return out;
    }

private:
    QChar at(qsizetype k) const { return k < s_.size() ? s_[k] : QChar(); }

    void skipBlanksAndComments() {
        while (i_ < s_.size()) {
            if (isBlank(s_[i_]) || s_[i_].unicode() == 0) {
                ++i_;
            } else if (s_[i_] == u'-' && at(i_ + 1) == u'-') {
                const qsizetype end = s_.indexOf(u'\n', i_);
                i_ = end < 0 ? s_.size() : end + 1;
            } else if (s_[i_] == u'/' && at(i_ + 1) == u'*') {
                const qsizetype end = s_.indexOf(u"*/", i_ + 2);
                if (end < 0) raiseSyntax(QStringLiteral("コメントが閉じていません"));
                i_ = end + 2;
            } else {
                break;
            }
        }
    }

    // Up to and past the closing character; a doubled closing character stands for itself when allowed.
    void delimited(QChar close, bool doubledEscapes, const QString& what) {
        const qsizetype start = i_;
        ++i_;
        while (true) {
            if (i_ >= s_.size()) raiseSyntax(what + QStringLiteral("が閉じていません: ") + s_.mid(start, 40));
            const QChar c = s_[i_++];
            if (c != close) continue;
            // The cursor is already past c, so at(i_) is the character after it: in 'it''s' the
            // second quote is skipped and the literal goes on.
            if (doubledEscapes && at(i_) == close) {
                ++i_;
            } else {
                return;
            }
        }
    }

    void number() {
        while (isDigit(at(i_))) ++i_;
        if (at(i_) == u'.' && isDigit(at(i_ + 1))) {
            ++i_;
            while (isDigit(at(i_))) ++i_;
        } else if (at(i_) == u'.' && !isWordChar(at(i_ + 1))) {
            ++i_;  // "1." is a number in Jet
        }
        // The exponent counts only when digits follow: 1E-3 is one number, but in 1E the E is left
        // for the next token. The jump of 2 passes the E and the sign or first digit.
        if ((at(i_) == u'E' || at(i_) == u'e') &&
            (isDigit(at(i_ + 1)) || ((at(i_ + 1) == u'+' || at(i_ + 1) == u'-') && isDigit(at(i_ + 2))))) {
            i_ += 2;
            while (isDigit(at(i_))) ++i_;
        }
    }

    // Moves the cursor past one token and tells its kind. Each branch advances or raises, which
    // lets run() end. Numbers are tested before words because digits are word characters too.
    Token::Kind kindOfNext() {
        const QChar c = s_[i_];
        if (c == u'\'' || c == u'"') {
            delimited(c, true, QStringLiteral("文字列"));
            return Token::Kind::String;
        }
        if (c == u'[') {
            delimited(u']', false, QStringLiteral("名前"));
            return Token::Kind::Bracket;
        }
        if (c == u'`') {
            delimited(u'`', false, QStringLiteral("名前"));
            return Token::Kind::Backtick;
        }
        if (c == u'#') {
            delimited(u'#', false, QStringLiteral("日付"));
            return Token::Kind::Date;
        }
        if (isDigit(c) || (c == u'.' && isDigit(at(i_ + 1)))) {
            number();
            return Token::Kind::Number;
        }
        if (c == u'?') {
            ++i_;
            return Token::Kind::Parameter;
        }
        if (c == u'@' && isWordChar(at(i_ + 1))) {
            ++i_;
            while (isWordChar(at(i_))) ++i_;
            return Token::Kind::Parameter;
        }
        if (isWordChar(c)) {
            while (isWordChar(at(i_))) ++i_;
            return Token::Kind::Word;
        }
        // Two-character operators come before the single ones, or <= would split into < and =.
        const QChar after = at(i_ + 1);
        if ((c == u'<' && (after == u'=' || after == u'>')) || (c == u'>' && after == u'=')) {
            i_ += 2;
            return Token::Kind::Symbol;
        }
        if (QStringView(u"+-*/\\&=<>(),;.!{}^:").contains(c)) {
            ++i_;
            return Token::Kind::Symbol;
        }
        raiseSyntax(QStringLiteral("使えない文字 '%1'").arg(c));
    }

    TokenSpan next() {
        const qsizetype start = i_;
        const Token::Kind kind = kindOfNext();
        return {kind, start, i_};
    }

    const QString& s_;
    qsizetype i_ = 0;
};

}  // namespace

std::vector<TokenSpan> tokenSpans(const QString& sql) { return Lexer(sql).run(); }

QString valueOf(const QString& sql, const TokenSpan& span) {
    switch (span.kind) {
        case Token::Kind::String: {
            // The text between the quotes, each doubled quote read as one; '' is an empty text that
            // is Null as a QString.
            const QChar quote = sql[span.start];
            QString value;
            // Both outer quotes are left out, and after an inner quote its twin is skipped:
            // 'it''s' gives it's.
            for (qsizetype k = span.start + 1; k < span.end - 1; ++k) {
                value.append(sql[k]);
                if (sql[k] == quote) ++k;
            }
            return value;
        }
        case Token::Kind::Bracket:
        case Token::Kind::Backtick:
        case Token::Kind::Date:
            // An empty pair such as [] has length 2 and gives a null string.
            return span.end - span.start > 2 ? sql.mid(span.start + 1, span.end - span.start - 2) : QString();
        case Token::Kind::End:
            return QString();
        default:
            return sql.mid(span.start, span.end - span.start);
    }
}

Tokens tokenize(const QString& sql) {
    const std::vector<TokenSpan> spans = tokenSpans(sql);
    Tokens out;
    out.reserve(qsizetype(spans.size()));
    for (const TokenSpan& span : spans) out.append(Token{span.kind, valueOf(sql, span), int(span.start)});
    return out;
}

}  // namespace jet
