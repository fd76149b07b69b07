/*
 * Turns a criteria text into a tree once and then tests rows against it. The lexer hands out
 * tokens on demand, and the recursive-descent parser looks one token ahead and resolves field
 * names to column indexes as it goes. Matching walks the tree: AND, OR and NOT combine the results
 * of their children, and each comparison brings its literal into the kind of the row's value
 * before comparing. Malformed texts and unknown fields raise errors during parsing, while values
 * that cannot be compared simply do not match.
 */
#include "runtime/ado/Criteria.h"

#include <optional>

#include "runtime/ado/Errors.h"
#include "runtime/ado/ValueCoercion.h"
#include "runtime/jet/Collation.h"
#include "runtime/jet/IsoDate.h"
#include "runtime/jet/Names.h"
#include "runtime/vb/Error.h"

namespace ado {

enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like, NotLike };

// And and Or use both children, Not only the left one; column, op and literal have meaning for
// Compare alone. Nodes are shared as const once built, so copies of a Criteria can use the same
// tree.
struct Criteria::Node {
    enum class Kind { And, Or, Not, Compare } kind;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
    int column = -1;
    Op op = Op::Equal;
    vb::Variant literal;
};

namespace {

using NodePtr = std::shared_ptr<const Criteria::Node>;

// Name is a bracketed field name, Word any bare run of characters: a keyword, a number or an
// unbracketed field name. Because keywords are looked for among Words only, a field called [Not]
// or [And] can still be named.
struct Token {
    enum class Type { End, LParen, RParen, Name, Word, Op, String, Date } type;
    QString text;
};

// Operators, quotes and parentheses end a word without a blank, so "Type=1" gives the three tokens
// Type, = and 1.
bool isDelimiter(QChar c) {
    return c.isSpace() || c == u'(' || c == u')' || c == u'=' || c == u'<' || c == u'>' || c == u'!' ||
           c == u'\'' || c == u'#' || c == u'"';
}

class Lexer {
public:
    explicit Lexer(const QString& text) : text_(text) {}

    // Returns End again on every call once the text is used up, so the parser may look ahead past
    // the last token.
    Token next() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
        if (pos_ >= text_.size()) return {Token::Type::End, {}};
        const QChar c = text_[pos_];
        if (c == u'(') return advance(1, Token::Type::LParen);
        if (c == u')') return advance(1, Token::Type::RParen);
        if (c == u'[') return delimited(u']', Token::Type::Name);
        if (c == u'#') return delimited(u'#', Token::Type::Date);
        if (c == u'\'' || c == u'"') return quoted(c);
        if (c == u'=' || c == u'<' || c == u'>' || c == u'!') return op();
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !isDelimiter(text_[pos_])) ++pos_;
        return {Token::Type::Word, text_.mid(start, pos_ - start)};
    }

private:
    Token advance(int n, Token::Type type) {
        Token t{type, text_.mid(pos_, n)};
        pos_ += n;
        return t;
    }

    // The closing character cannot be escaped: the first one found ends the token. Without one the
    // text is malformed and 3001 is raised.
    Token delimited(QChar close, Token::Type type) {
        const qsizetype end = text_.indexOf(close, pos_ + 1);
        if (end < 0) err::raise(err::kBadArgument);
        Token t{type, text_.mid(pos_ + 1, end - pos_ - 1)};
        pos_ = end + 1;
        return t;
    }

    Token quoted(QChar quote) {
        QString value;
        ++pos_;
        while (true) {
            if (pos_ >= text_.size()) err::raise(err::kBadArgument);
            if (text_[pos_] == quote) {
                // A doubled quote stands for one quote in the value: 'it''s' reads as it's.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                    value += quote;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return {Token::Type::String, value};
            }
            value += text_[pos_++];
        }
    }

    Token op() {
        // The two-character operators must come before their first characters; otherwise "<="
        // would be read as "<" and leave a stray "=" where the literal belongs.
        static const char16_t* kOps[] = {u"<>", u"<=", u">=", u"!=", u"=", u"<", u">"};
        for (const char16_t* o : kOps) {
            const QString s = QString::fromUtf16(o);
            if (text_.mid(pos_, s.size()) == s) return advance(int(s.size()), Token::Type::Op);
        }
        // Reached by a "!" without "=" behind it.
        err::raise(err::kBadArgument);
    }

    QString text_;
    qsizetype pos_ = 0;
};

bool isKeyword(const Token& t, const char16_t* word) {
    return t.type == Token::Type::Word && t.text.compare(QString::fromUtf16(word), Qt::CaseInsensitive) == 0;
}

class Parser {
public:
    Parser(const QString& text, const std::vector<FieldDef>& fields) : lexer_(text), fields_(fields) {
        current_ = lexer_.next();
    }

    NodePtr parseAll() {
        NodePtr node = parseOr();
        // A complete expression followed by anything else, such as a surplus ")", is an error and
        // not ignored.
        if (current_.type != Token::Type::End) err::raise(err::kBadArgument);
        return node;
    }

private:
    Token take() {
        Token t = current_;
        current_ = lexer_.next();
        return t;
    }

    static NodePtr join(Criteria::Node::Kind kind, NodePtr left, NodePtr right) {
        auto node = std::make_shared<Criteria::Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Lowest precedence: "a=1 OR b=2 AND c=3" groups as a=1 OR (b=2 AND c=3), since parseAnd takes
    // the whole right side first.
    NodePtr parseOr() {
        NodePtr left = parseAnd();
        while (isKeyword(current_, u"OR")) {
            take();
            left = join(Criteria::Node::Kind::Or, left, parseAnd());
        }
        return left;
    }

    NodePtr parseAnd() {
        NodePtr left = parseNot();
        while (isKeyword(current_, u"AND")) {
            take();
            left = join(Criteria::Node::Kind::And, left, parseNot());
        }
        return left;
    }

    // NOT covers just the next comparison or parenthesised group, so "NOT a=1 AND b=2" means (NOT
    // a=1) AND b=2. The call to itself lets NOT be repeated.
    NodePtr parseNot() {
        if (isKeyword(current_, u"NOT")) {
            take();
            return join(Criteria::Node::Kind::Not, parseNot(), nullptr);
        }
        if (current_.type == Token::Type::LParen) {
            take();
            NodePtr inner = parseOr();
            if (take().type != Token::Type::RParen) err::raise(err::kBadArgument);
            return inner;
        }
        return parseComparison();
    }

    NodePtr parseComparison() {
        const Token name = take();
        if (name.type != Token::Type::Name && name.type != Token::Type::Word) err::raise(err::kBadArgument);
        auto node = std::make_shared<Criteria::Node>();
        node->kind = Criteria::Node::Kind::Compare;
        // Resolved while parsing, so an unknown field raises 3265 here even if no row is ever
        // tested.
        node->column = column(name.text);
        if (isKeyword(current_, u"IS")) {
            take();
            node->op = Op::Equal;
            if (isKeyword(current_, u"NOT")) {
                take();
                node->op = Op::NotEqual;
            }
            if (!isKeyword(take(), u"NULL")) err::raise(err::kBadArgument);
            // IS NULL and IS NOT NULL become = and <> with a Null literal, which compareMatches
            // treats as a test for Null.
            node->literal = vb::Variant::null();
            return node;
        }
        node->op = parseOperator();
        node->literal = parseLiteral();
        return node;
    }

    Op parseOperator() {
        const Token t = take();
        if (isKeyword(t, u"LIKE")) return Op::Like;
        // If NOT is followed by another word, t is still a Word and the next check raises 3001.
        if (isKeyword(t, u"NOT") && isKeyword(take(), u"LIKE")) return Op::NotLike;
        if (t.type != Token::Type::Op) err::raise(err::kBadArgument);
        if (t.text == u"=") return Op::Equal;
        if (t.text == u"<>" || t.text == u"!=") return Op::NotEqual;
        if (t.text == u"<") return Op::Less;
        if (t.text == u"<=") return Op::LessEqual;
        if (t.text == u">") return Op::Greater;
        return Op::GreaterEqual;
    }

    vb::Variant parseLiteral() {
        const Token t = take();
        switch (t.type) {
            case Token::Type::String:
                return t.text;
            case Token::Type::Date: {
                // Read as Jet reads its date literals (m/d/yyyy or yyyy/m/d).
                const std::optional<QString> iso = jet::isoFromJetDateLiteral(t.text);
                // The literal is first turned into ISO text and then into a date; failure of
                // either step raises 3001.
                const std::optional<vb::Variant> date = iso ? parseDateText(*iso) : std::nullopt;
                if (!date) err::raise(err::kBadArgument);
                return *date;
            }
            // Only bare words get these meanings: 'Null' in quotes remains a text. A bracketed
            // name falls to the default case, so a field cannot be compared with another field.
            case Token::Type::Word: {
                if (t.text.compare(u"NULL", Qt::CaseInsensitive) == 0) return vb::Variant::null();
                if (t.text.compare(u"TRUE", Qt::CaseInsensitive) == 0) return true;
                if (t.text.compare(u"FALSE", Qt::CaseInsensitive) == 0) return false;
                const std::optional<vb::Variant> number = parseNumberText(t.text);
                if (!number) err::raise(err::kBadArgument);
                return *number;
            }
            default:
                err::raise(err::kBadArgument);
        }
    }

    int column(const QString& name) const {
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (jet::sameName(fields_[i].name, name)) return int(i);
        }
        err::raise(err::kItemNotFound);
    }

    Lexer lexer_;
    const std::vector<FieldDef>& fields_;
    Token current_;
};

// * and % stand for any run of characters; everything else matches itself without regard to case.
bool likeMatch(const QString& text, const QString& pattern) {
    // Only the latest wildcard has to be remembered: on a mismatch it takes in one more character
    // and matching resumes behind it. With text "abcab" and pattern "*ab", the first "ab" uses up
    // the pattern too early, so the wildcard grows until it covers "abc" and the last "ab" fits.
    const QString t = text.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    qsizetype ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%')) {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && p[pi] == t[ti]) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%')) ++pi;
    // The text is used up here, so the pattern matches only if nothing but wildcards was left in
    // it.
    return pi == p.size();
}

// The literal in the kind of the field's value, or nullopt when it cannot be read so.
std::optional<vb::Variant> literalFor(const vb::Variant& value, const vb::Variant& literal) {
    // The field's value decides the kind: against a text field the number 5 is compared as text,
    // while against a number field the text '5' is read as a number.
    if (value.isString()) return literal.isString() ? literal : vb::Variant(textOf(literal));
    if (!literal.isString()) return literal;
    if (value.isDate()) return parseDateText(literal.asString());
    return parseNumberText(literal.asString());
}

bool compareMatches(const Criteria::Node& node, const vb::Variant& value) {
    // With a Null literal only = and <> can match; the other operators give false. Empty counts as
    // Null.
    if (node.literal.isNull()) {
        const bool isNull = value.isNull() || value.isEmpty();
        return node.op == Op::NotEqual ? !isNull : (node.op == Op::Equal && isNull);
    }
    // A Null value fails every comparison with a real literal, <> included.
    if (value.isNull() || value.isEmpty() || value.isObject()) return false;
    if (node.op == Op::Like || node.op == Op::NotLike) {
        return likeMatch(textOf(value), textOf(node.literal)) == (node.op == Op::Like);
    }
    const std::optional<vb::Variant> literal = literalFor(value, node.literal);
    if (!literal) return false;
    std::optional<int> c;
    try {
        c = value.isString() && literal->isString()
                ? jet::collationCompare(value.asString(), literal->asString())
                : vb::compare(value, *literal, vb::CompareMethod::Text);
    } catch (const vb::Error&) {
        // Values that cannot be compared count as no match, so one such row does not abort the
        // whole search.
        return false;
    }
    if (!c) return false;
    switch (node.op) {
        case Op::Equal:
            return *c == 0;
        case Op::NotEqual:
            return *c != 0;
        case Op::Less:
            return *c < 0;
        case Op::LessEqual:
            return *c <= 0;
        case Op::Greater:
            return *c > 0;
        default:
            return *c >= 0;
    }
}

bool evaluate(const Criteria::Node& node, const Row& row) {
    switch (node.kind) {
        case Criteria::Node::Kind::And:
            return evaluate(*node.left, row) && evaluate(*node.right, row);
        case Criteria::Node::Kind::Or:
            return evaluate(*node.left, row) || evaluate(*node.right, row);
        case Criteria::Node::Kind::Not:
            // Plain inversion: for a Null field "a<>1" is false, but "NOT a=1" is true.
            return !evaluate(*node.left, row);
        default:
            // The index is not checked, so the row must hold its values in the order of the fields
            // given to parse().
            return compareMatches(node, row.values[node.column]);
    }
}

}  // namespace

Criteria Criteria::parse(const QString& text, const std::vector<FieldDef>& fields) {
    Criteria criteria;
    criteria.root_ = Parser(text, fields).parseAll();
    return criteria;
}

// A Criteria that did not come from parse() has no tree and matches no row.
bool Criteria::matches(const Row& row) const { return root_ && evaluate(*root_, row); }

}  // namespace ado
