/*
 * Parses SHAPE text into a tree of ShapeCommand by recursive descent. A command is a rows source
 * with an optional alias and appended children; a source in parentheses is itself a whole command,
 * so nesting follows the recursion. The parser's methods share one position in the text that only
 * moves forward, and a mismatch raises a syntax error instead of returning a partial tree.
 */
#include "runtime/ado/ShapeCommand.h"

#include "runtime/jet/JetError.h"

using namespace Qt::StringLiterals;

namespace ado {

namespace {

class ShapeParser {
public:
    explicit ShapeParser(const QString& text) : text_(text) {}

    ShapeCommand command() {
        ShapeCommand cmd = shape();
        skipBlanks();
        // Text left over after a complete command is an error, not ignored.
        if (pos_ < text_.size()) fail();
        return cmd;
    }

private:
    [[noreturn]] void fail() const { jet::raiseSyntax(u"SHAPE コマンドが正しくありません"_s); }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    }

    bool peekChar(QChar c) {
        skipBlanks();
        return pos_ < text_.size() && text_[pos_] == c;
    }

    void expectChar(QChar c) {
        if (!peekChar(c)) fail();
        ++pos_;
    }

    // Moves past blanks but not past the word. The character after it must not continue a name, so
    // AS is not found at the start of "ASC".
    bool peekWord(QStringView word) {
        skipBlanks();
        if (text_.mid(pos_, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = pos_ + word.size();
        return end >= text_.size() || !(text_[end].isLetterOrNumber() || text_[end] == u'_');
    }

    bool takeWord(QStringView word) {
        if (!peekWord(word)) return false;
        pos_ += word.size();
        return true;
    }

    // The text between braces; quoted texts inside may hold braces.
    QString braced() {
        expectChar(u'{');
        const qsizetype start = pos_;
        // A null quote means outside quoted text. A doubled quote closes and at once reopens, so
        // '' inside a literal needs no case of its own.
        QChar quote;
        for (; pos_ < text_.size(); ++pos_) {
            const QChar c = text_[pos_];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'}') {
                // The length uses the position before the increment: for "{SELECT 1}" start is 1
                // and the brace is at 9, giving 8 characters and leaving the position at 10, past
                // the brace.
                return text_.mid(start, pos_++ - start).trimmed();
            }
        }
        fail();
    }

    // A name: 'quoted', [bracketed] or plain.
    QString name() {
        skipBlanks();
        if (pos_ >= text_.size()) fail();
        const QChar open = text_[pos_];
        if (open == u'\'' || open == u'"' || open == u'[' || open == u'`') {
            const QChar close = open == u'[' ? u']' : open;
            const qsizetype end = text_.indexOf(close, pos_ + 1);
            if (end < 0) fail();
            const QString n = text_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return n;
        }
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !text_[pos_].isSpace() && text_[pos_] != u',' && text_[pos_] != u')' &&
               text_[pos_] != u'(') {
            ++pos_;
        }
        // Nothing was read because a comma or parenthesis stands where the name should be.
        if (pos_ == start) fail();
        return text_.mid(start, pos_ - start);
    }

    QString optionalAlias() { return takeWord(u"AS") ? name() : QString(); }

    // {SQL} or (SHAPE ...)
    ShapeCommand rowsSource() {
        ShapeCommand cmd;
        if (peekChar(u'{')) {
            cmd.sql = braced();
        } else {
            expectChar(u'(');
            // The inner command stops at the first thing it cannot take, which must then be the
            // closing parenthesis.
            cmd.nested = std::make_shared<ShapeCommand>(shape());
            expectChar(u')');
        }
        return cmd;
    }

    ShapeCommand shape() {
        if (!takeWord(u"SHAPE")) fail();
        ShapeCommand cmd = rowsSource();
        cmd.alias = optionalAlias();
        if (!takeWord(u"APPEND")) return cmd;
        do {
            cmd.appends.push_back(append());
        } while (peekChar(u',') && ++pos_);
        return cmd;
    }

    ShapeCommand::Append append() {
        ShapeCommand::Append a;
        expectChar(u'(');
        a.child = std::make_shared<ShapeCommand>(rowsSource());
        a.child->alias = optionalAlias();
        if (!takeWord(u"RELATE")) fail();
        do {
            QString parentColumn = name();
            if (!takeWord(u"TO")) fail();
            a.relations.emplace_back(std::move(parentColumn), name());
        } while (peekChar(u',') && ++pos_);
        expectChar(u')');
        a.chapterName = optionalAlias();
        // The name after the closing parenthesis wins over the child's alias: "({...} AS a RELATE
        // x TO y) AS b" is named b, and a without the last part.
        if (a.chapterName.isEmpty()) a.chapterName = a.child->alias;
        if (a.chapterName.isEmpty()) a.chapterName = u"Chapter1"_s;
        return a;
    }

    QString text_;
    qsizetype pos_ = 0;
};

}  // namespace

// Looks only at the start of the text, so a true answer does not mean that parse will succeed.
// "SHAPE{" passes and "SHAPES" does not; the size test comes first so that t[5] exists when read.
bool ShapeCommand::isShape(const QString& text) {
    const QString t = text.trimmed();
    return t.startsWith(u"SHAPE", Qt::CaseInsensitive) &&
           (t.size() == 5 || t[5].isSpace() || t[5] == u'{' || t[5] == u'(');
}

ShapeCommand ShapeCommand::parse(const QString& text) { return ShapeParser(text).command(); }

}  // namespace ado
