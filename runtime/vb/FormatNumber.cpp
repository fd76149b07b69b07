// The number half of Format: digit placeholders 0 and #, the decimal point, "," for grouping (or, at
// the end of the whole part, for scaling by 1000), "%" and literal text, in up to three sections.
#include <QVarLengthArray>

#include "runtime/vb/FormatPattern.h"

namespace vb::format_detail {

namespace {

enum class Kind { Zero, Hash, Point, Comma, Percent, Literal };

// Digit places, points and commas carry no text; literals and percent signs carry what they print.
struct Token {
    Kind kind;
    QString text;
};

// What one section asks for. For "#,##0.0#" that is four whole places with at least one digit
// shown, grouping, and two fraction places with at least one shown.
struct Layout {
    QList<Token> tokens;
    qsizetype point = -1;  // index of the decimal point token, -1 when none
    int wholeDigits = 0;
    int minWholeDigits = 0;  // placeholders from the first "0" of the whole part on
    int fractionDigits = 0;
    int minFractionDigits = 0;  // up to and including the last "0" of the fraction
    bool grouping = false;
    int thousandsScale = 0;
    int percents = 0;
};

bool isDigit(Kind k) { return k == Kind::Zero || k == Kind::Hash; }

QList<Token> tokenize(const QString& section) {
    QList<Token> tokens;
    for (qsizetype i = 0; i < section.size();) {
        QString literal;
        if (readLiteral(section, i, literal)) {
            tokens.append({Kind::Literal, literal});
            continue;
        }
        const QChar c = section[i++];
        switch (c.unicode()) {
            case u'0':
                tokens.append({Kind::Zero, {}});
                break;
            case u'#':
                tokens.append({Kind::Hash, {}});
                break;
            case u'.':
                tokens.append({Kind::Point, {}});
                break;
            case u',':
                tokens.append({Kind::Comma, {}});
                break;
            case u'%':
                tokens.append({Kind::Percent, QStringLiteral("%")});
                break;
            default:
                tokens.append({Kind::Literal, QString(c)});
                break;
        }
    }
    return tokens;
}

Layout analyse(const QString& section) {
    Layout l;
    l.tokens = tokenize(section);
    for (qsizetype i = 0; i < l.tokens.size(); ++i) {
        Token& t = l.tokens[i];
        // Only the first point counts; later ones become plain text. Tokens are replaced in place,
        // so the stored index stays valid.
        if (t.kind == Kind::Point) {
            if (l.point < 0) {
                l.point = i;
            } else {
                t = {Kind::Literal, QStringLiteral(".")};
            }
        }
    }
    const qsizetype wholeEnd = l.point < 0 ? l.tokens.size() : l.point;
    bool seenZero = false;
    for (qsizetype i = 0; i < wholeEnd; ++i) {
        const Kind k = l.tokens[i].kind;
        if (!isDigit(k)) continue;
        ++l.wholeDigits;
        seenZero = seenZero || k == Kind::Zero;
        // Once a "0" has been seen, each later place counts too, so "#0#" always shows at least
        // two digits.
        if (seenZero) ++l.minWholeDigits;
    }
    // A second pass, because a comma's meaning depends on the total of whole places: before the
    // first it is text, between two it groups, and after the last it scales. "0,," therefore
    // scales by 1000 twice.
    int digitsSeen = 0;
    for (qsizetype i = 0; i < wholeEnd; ++i) {
        Token& t = l.tokens[i];
        if (isDigit(t.kind)) ++digitsSeen;
        if (t.kind != Kind::Comma) continue;
        if (digitsSeen == 0) {
            t = {Kind::Literal, QStringLiteral(",")};
        } else if (digitsSeen < l.wholeDigits) {
            l.grouping = true;
        } else {
            ++l.thousandsScale;
        }
    }
    for (qsizetype i = wholeEnd; i < l.tokens.size(); ++i) {
        Token& t = l.tokens[i];
        if (t.kind == Kind::Comma) t = {Kind::Literal, QStringLiteral(",")};
        if (!isDigit(t.kind)) continue;
        ++l.fractionDigits;
        if (t.kind == Kind::Zero) l.minFractionDigits = l.fractionDigits;
    }
    for (const Token& t : l.tokens) {
        if (t.kind == Kind::Percent) ++l.percents;
    }
    return l;
}

QString groupThousands(const QString& digits) {
    QString result;
    result.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes wherever a multiple of three digits remains: in "1234567" before the 2 and
        // the 5. The input must be bare digits without a sign.
        if (i > 0 && (digits.size() - i) % 3 == 0) result += u',';
        result += digits[i];
    }
    return result;
}

// The whole part, digits handed out from the right; the leftmost placeholder takes all that remain.
// The pieces are found from the right and joined from the left.
QString renderWhole(const Layout& l, QString digits) {
    const qsizetype wholeEnd = l.point < 0 ? l.tokens.size() : l.point;
    // Padding comes before grouping so that added zeros are grouped as well: 12 with "0,000"
    // becomes "0012" and then "0,012".
    if (digits.size() < l.minWholeDigits) digits.prepend(QString(l.minWholeDigits - digits.size(), u'0'));
    if (l.grouping) digits = groupThousands(digits);
    // The pieces are views into digits and the token texts, so neither may change until they are
    // joined.
    QVarLengthArray<QStringView, 16> piecesFromTheRight;
    int placeholdersLeft = l.wholeDigits;
    qsizetype remaining = digits.size();
    for (qsizetype i = wholeEnd - 1; i >= 0; --i) {
        const Token& t = l.tokens[i];
        if (t.kind == Kind::Literal || t.kind == Kind::Percent) {
            piecesFromTheRight.append(t.text);
        } else if (isDigit(t.kind)) {
            --placeholdersLeft;
            qsizetype take = std::min<qsizetype>(1, remaining);
            // 12345678 with "000-0000" gives "1234-5678": six places take one digit each from the
            // right, and the leftmost takes the "12" that is left.
            if (placeholdersLeft == 0) {
                take = remaining;
            } else if (l.grouping) {
                take = 0;  // the grouped digits all stand at the leftmost placeholder
            }
            piecesFromTheRight.append(QStringView(digits).mid(remaining - take, take));
            remaining -= take;
        }
    }
    qsizetype length = l.wholeDigits == 0 ? digits.size() : 0;
    for (const QStringView piece : piecesFromTheRight) length += piece.size();
    QString text;
    text.reserve(length);
    for (auto piece = piecesFromTheRight.rbegin(); piece != piecesFromTheRight.rend(); ++piece)
        text += *piece;
    // With ".00" there is no whole place, so the 12 of 12.5 is added here.
    if (l.wholeDigits == 0) text += digits;  // no place for them: they go before the point
    return text;
}

// Call only when the section has a point and n is already rounded to its places. Zeros beyond the
// required digits are dropped: 1.5 with "0.0##" starts as "500" and ends as "5".
QString renderFraction(const Layout& l, const DecimalNumber& n, bool& anyDigit) {
    QString digits = n.fractionDigits(l.fractionDigits);
    while (digits.size() > l.minFractionDigits && digits.endsWith(u'0')) digits.chop(1);
    anyDigit = !digits.isEmpty();
    QString result;
    int index = 0;
    for (qsizetype i = l.point + 1; i < l.tokens.size(); ++i) {
        const Token& t = l.tokens[i];
        if (isDigit(t.kind)) {
            if (index < digits.size()) result += digits[index];
            // Counts places, not digits written, so a place whose zero was dropped prints nothing
            // while literals around it remain.
            ++index;
        } else if (t.kind != Kind::Comma) {
            result += t.text;
        }
    }
    return result;
}

QString renderSection(const QString& section, DecimalNumber n, bool withSign) {
    const Layout l = analyse(section);
    // Moves the decimal point instead of multiplying, two places right for a percent sign and
    // three left for a scaling comma. It must precede rounding: 0.125 with "0%" becomes 12.5 and
    // then "13%".
    n.pointPos += 2 * l.percents - 3 * l.thousandsScale;
    n.roundTo(l.fractionDigits);
    QString text = renderWhole(l, n.integerDigits());
    if (l.point >= 0) {
        bool anyFractionDigit = false;
        const QString fraction = renderFraction(l, n, anyFractionDigit);
        // A point with nothing after it is left out, so 1234 with "#,##0.##" reads "1,234".
        if (anyFractionDigit) text += u'.';
        text += fraction;
    }
    // Reads the sign after rounding, because a value that rounds to zero shows no minus. It goes
    // before any literal text in the section.
    if (withSign && n.negative) text.prepend(u'-');
    return text;
}

}  // namespace

QString formatNumberSections(const DecimalNumber& value, const QString& pattern) {
    const QStringList sections = splitSections(pattern);
    DecimalNumber magnitude = value;
    magnitude.negative = false;
    // A negative section writes its own sign, so it gets the magnitude: -1234 with "#,##0;(#,##0)"
    // gives "(1,234)". An empty section falls back to the first, which adds the minus.
    if (value.negative && sections.size() >= 2 && !sections[1].isEmpty())
        return renderSection(sections[1], magnitude, false);
    // The section is chosen before rounding, so 0.2 uses the first section even if it then shows
    // as 0.
    if (value.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return renderSection(sections[2], magnitude, false);
    return renderSection(sections[0], value, true);
}

}  // namespace vb::format_detail
