#include "runtime/jet/Tokenizer.h"

#include "runtime/jet/JetError.h"

namespace jet {

bool Token::isWord(QStringView keyword) const {
    return kind == Kind::Word && text.compare(keyword, Qt::CaseInsensitive) == 0;
}

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

class Lexer {
public:
    explicit Lexer(const QString& sql) : s_(sql) {}

    Tokens run() {
        Tokens out;
        while (true) {
            skipBlanksAndComments();
            if (i_ >= s_.size()) break;
            out.append(next());
        }
        out.append(Token{Token::Kind::End, {}, int(s_.size())});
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

    // Text up to the closing character; a doubled closing character stands for itself when allowed.
    QString delimited(QChar close, bool doubledEscapes, const QString& what) {
        QString value;
        const qsizetype start = i_;
        ++i_;
        while (true) {
            if (i_ >= s_.size()) raiseSyntax(what + QStringLiteral("が閉じていません: ") + s_.mid(start, 40));
            const QChar c = s_[i_++];
            if (c != close) {
                value.append(c);
            } else if (doubledEscapes && at(i_) == close) {
                value.append(c);
                ++i_;
            } else {
                return value;
            }
        }
    }

    Token number() {
        const qsizetype start = i_;
        while (isDigit(at(i_))) ++i_;
        if (at(i_) == u'.' && isDigit(at(i_ + 1))) {
            ++i_;
            while (isDigit(at(i_))) ++i_;
        } else if (at(i_) == u'.' && !isWordChar(at(i_ + 1))) {
            ++i_;  // "1." is a number in Jet
        }
        if ((at(i_) == u'E' || at(i_) == u'e') &&
            (isDigit(at(i_ + 1)) || ((at(i_ + 1) == u'+' || at(i_ + 1) == u'-') && isDigit(at(i_ + 2))))) {
            i_ += 2;
            while (isDigit(at(i_))) ++i_;
        }
        return {Token::Kind::Number, s_.mid(start, i_ - start), int(start)};
    }

    Token next() {
        const qsizetype start = i_;
        const QChar c = s_[i_];
        auto make = [&](Token::Kind k, QString text) { return Token{k, std::move(text), int(start)}; };
        if (c == u'\'' || c == u'"')
            return make(Token::Kind::String, delimited(c, true, QStringLiteral("文字列")));
        if (c == u'[') return make(Token::Kind::Bracket, delimited(u']', false, QStringLiteral("名前")));
        if (c == u'`') return make(Token::Kind::Backtick, delimited(u'`', false, QStringLiteral("名前")));
        if (c == u'#') return make(Token::Kind::Date, delimited(u'#', false, QStringLiteral("日付")));
        if (isDigit(c) || (c == u'.' && isDigit(at(i_ + 1)))) return number();
        if (c == u'?') {
            ++i_;
            return make(Token::Kind::Parameter, QStringLiteral("?"));
        }
        if (c == u'@' && isWordChar(at(i_ + 1))) {
            ++i_;
            while (isWordChar(at(i_))) ++i_;
            return make(Token::Kind::Parameter, s_.mid(start, i_ - start));
        }
        if (isWordChar(c)) {
            while (isWordChar(at(i_))) ++i_;
            return make(Token::Kind::Word, s_.mid(start, i_ - start));
        }
        const QString two = s_.mid(i_, 2);
        if (two == u"<=" || two == u">=" || two == u"<>") {
            i_ += 2;
            return make(Token::Kind::Symbol, two);
        }
        if (QStringView(u"+-*/\\&=<>(),;.!{}^:").contains(c)) {
            ++i_;
            return make(Token::Kind::Symbol, QString(c));
        }
        raiseSyntax(QStringLiteral("使えない文字 '%1'").arg(c));
    }

    const QString& s_;
    qsizetype i_ = 0;
};

}  // namespace

Tokens tokenize(const QString& sql) { return Lexer(sql).run(); }

}  // namespace jet
