// The text half of Format: "@" (a character or a blank), "&" (a character or nothing), "!" to fill
// from the left instead of from the right, "<" and ">" for lower and upper case, and literal text.
#include "runtime/vb/FormatPattern.h"

namespace vb::format_detail {

namespace {

struct Token {
    QChar placeholder;  // u'@', u'&' or null for a literal
    QString text;
};

struct TextLayout {
    QList<Token> tokens;
    bool fromLeft = false;
    int caseChange = 0;  // -1 lower, 1 upper
    int placeholders = 0;
};

TextLayout analyse(const QString& section) {
    TextLayout l;
    for (qsizetype i = 0; i < section.size();) {
        QString literal;
        if (readLiteral(section, i, literal)) {
            l.tokens.append({QChar(), literal});
            continue;
        }
        const QChar c = section[i++];
        if (c == u'@' || c == u'&') {
            l.tokens.append({c, {}});
            ++l.placeholders;
        } else if (c == u'!') {
            l.fromLeft = true;
        } else if (c == u'<') {
            l.caseChange = -1;
        } else if (c == u'>') {
            l.caseChange = 1;
        } else {
            l.tokens.append({QChar(), QString(c)});
        }
    }
    return l;
}

QString emptyPlace(QChar placeholder) { return placeholder == u'@' ? QStringLiteral(" ") : QString(); }

// Characters left over when the text is longer than the placeholders are not dropped: filling from the
// right they stand before the first placeholder, filling from the left after the last one.
QString fillFromRight(const TextLayout& l, const QString& text) {
    QStringList pieces;
    qsizetype remaining = text.size();
    int placeholdersLeft = l.placeholders;
    for (qsizetype i = l.tokens.size() - 1; i >= 0; --i) {
        const Token& t = l.tokens[i];
        if (t.placeholder.isNull()) {
            pieces.prepend(t.text);
            continue;
        }
        --placeholdersLeft;
        const qsizetype take = placeholdersLeft == 0 ? remaining : std::min<qsizetype>(1, remaining);
        pieces.prepend(take > 0 ? text.mid(remaining - take, take) : emptyPlace(t.placeholder));
        remaining -= take;
    }
    return pieces.join(QString());
}

QString fillFromLeft(const TextLayout& l, const QString& text) {
    QString result;
    qsizetype next = 0;
    int placeholdersLeft = l.placeholders;
    for (const Token& t : l.tokens) {
        if (t.placeholder.isNull()) {
            result += t.text;
            continue;
        }
        --placeholdersLeft;
        const qsizetype take =
            placeholdersLeft == 0 ? text.size() - next : std::min<qsizetype>(1, text.size() - next);
        result += take > 0 ? text.mid(next, take) : emptyPlace(t.placeholder);
        next += take;
    }
    return result;
}

}  // namespace

QString formatTextPattern(const QString& text, const QString& pattern) {
    const QStringList sections = splitSections(pattern);
    // A second section serves the empty text.
    const QString& section = (text.isEmpty() && sections.size() >= 2) ? sections[1] : sections[0];
    const TextLayout l = analyse(section);
    QString value = text;
    if (l.caseChange < 0) value = value.toLower();
    if (l.caseChange > 0) value = value.toUpper();
    if (l.placeholders == 0) {
        QString result;
        for (const Token& t : l.tokens) result += t.text;
        return result + value;
    }
    return l.fromLeft ? fillFromLeft(l, value) : fillFromRight(l, value);
}

}  // namespace vb::format_detail
