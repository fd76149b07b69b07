/*
 * Turns numbers into rounded decimal digits and takes format patterns apart. A DecimalNumber is
 * built from a double or a scaled integer, rounded with roundTo and then read out as integer and
 * fraction digits; trimZeros restores its normal form after building and rounding. On the pattern
 * side, readLiteral holds the rules for quotes and backslashes, and splitSections and the pattern
 * tests step through the text with it, so literal text never counts as a separator or a
 * placeholder.
 */
#include "runtime/vb/FormatPattern.h"

#include <cmath>

namespace vb::format_detail {

namespace {

void trimZeros(DecimalNumber& n) {
    qsizetype lead = 0;
    while (lead < n.digits.size() && n.digits[lead] == u'0') ++lead;
    n.digits.remove(0, lead);
    // Dropping leading zeros moves the point: "0012" with pointPos 3 becomes "12" with pointPos 1,
    // still 1.2. Trailing zeros go without touching it.
    n.pointPos -= static_cast<int>(lead);
    while (!n.digits.isEmpty() && n.digits.back() == u'0') n.digits.chop(1);
    if (n.digits.isEmpty()) {
        n.pointPos = 0;
        n.negative = false;
    }
}

// Calls visit(ch) for every character of the pattern that is not inside a literal.
template <class Visit>
bool anyOutsideLiterals(const QString& pattern, Visit visit) {
    QString ignored;
    for (qsizetype i = 0; i < pattern.size();) {
        // readLiteral has already moved i past the literal, so the loop must not step again.
        if (readLiteral(pattern, i, ignored)) continue;
        if (visit(pattern[i])) return true;
        ++i;
    }
    return false;
}

}  // namespace

DecimalNumber DecimalNumber::fromDouble(double value, int significantDigits) {
    DecimalNumber n;
    // Infinity and NaN come out as zero, and -0.0 loses its sign.
    if (value == 0 || !std::isfinite(value)) return n;
    // A whole number of no more digits than are kept is exact as it stands: its own digits.
    const double magnitude = std::fabs(value);
    if (magnitude < std::pow(10.0, significantDigits) && magnitude == std::floor(magnitude))
        return fromScaled(static_cast<int64_t>(value), 0);
    n.negative = value < 0;
    // 1234.5 prints as "1.23450000000000e+03"; without the point and the trailing zeros the digits
    // are "12345", and exponent 3 + 1 gives pointPos 4.
    const QString e = QString::number(std::fabs(value), 'e', significantDigits - 1);
    const qsizetype ePos = e.indexOf(u'e');
    n.digits = e.left(ePos).remove(u'.');
    n.pointPos = e.mid(ePos + 1).toInt() + 1;
    trimZeros(n);
    return n;
}

DecimalNumber DecimalNumber::fromScaled(int64_t mantissa, int scale) {
    DecimalNumber n;
    n.negative = mantissa < 0;
    // Negating as unsigned keeps the smallest int64_t valid, whose magnitude has no int64_t form.
    const uint64_t magnitude = mantissa < 0 ? 0 - static_cast<uint64_t>(mantissa) : mantissa;
    n.digits = QString::number(magnitude);
    n.pointPos = static_cast<int>(n.digits.size()) - scale;
    trimZeros(n);
    return n;
}

void DecimalNumber::roundTo(int decimals) {
    // keep is the count of digits that survive. At 0 the first digit can still round up (0.05 to
    // one decimal gives 0.1); below 0 the value is under a tenth of the last place and becomes
    // zero.
    const int keep = pointPos + decimals;
    if (keep >= digits.size()) return;
    if (keep < 0) {
        *this = DecimalNumber();
        return;
    }
    const bool up = digits[keep] >= u'5';
    digits.truncate(keep);
    if (up) {
        // The carry runs left through nines: 9.96 to one decimal keeps "99", turns it into "00",
        // then gains a "1" in front and a higher pointPos, giving 10.
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == u'9') digits[i--] = u'0';
        if (i >= 0) {
            digits[i] = QChar(digits[i].unicode() + 1);
        } else {
            digits.prepend(u'1');
            ++pointPos;
        }
    }
    const bool wasNegative = negative;
    trimZeros(*this);
    negative = wasNegative && !digits.isEmpty();
}

QString DecimalNumber::integerDigits() const {
    if (pointPos <= 0) return {};
    QString result = digits.left(pointPos);
    if (pointPos > digits.size()) result += QString(pointPos - digits.size(), u'0');
    return result;
}

QString DecimalNumber::fractionDigits(int count) const {
    QString result;
    for (int i = 0; i < count; ++i) {
        const int index = pointPos + i;
        // Places outside the stored digits are zeros: 0.05 is "5" with pointPos -1, so three
        // decimals read "050".
        result += (index >= 0 && index < digits.size()) ? digits[index] : QChar(u'0');
    }
    return result;
}

QStringList splitSections(const QString& pattern) {
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < pattern.size();) {
        const qsizetype start = i;
        QString ignored;
        if (readLiteral(pattern, i, ignored)) {
            // The literal is copied with its quotes or backslash, since a section is parsed again
            // later.
            current += pattern.mid(start, i - start);
            continue;
        }
        if (pattern[i] == u';') {
            sections << current;
            current.clear();
        } else {
            current += pattern[i];
        }
        ++i;
    }
    sections << current;
    return sections;
}

bool readLiteral(const QString& pattern, qsizetype& i, QString& out) {
    if (pattern[i] == u'\\') {
        // A backslash at the very end adds nothing, and an unclosed quote runs to the end. Both
        // leave i beyond the size, so callers loop on i < size().
        if (i + 1 < pattern.size()) out += pattern[i + 1];
        i += 2;
        return true;
    }
    if (pattern[i] == u'"') {
        const qsizetype close = pattern.indexOf(u'"', i + 1);
        const qsizetype end = close < 0 ? pattern.size() : close;
        out += pattern.mid(i + 1, end - i - 1);
        i = end + 1;
        return true;
    }
    return false;
}

bool hasDigitPlaceholder(const QString& pattern) {
    return anyOutsideLiterals(pattern, [](QChar c) { return c == u'0' || c == u'#'; });
}

// "@" or "&" decides at once, even beside digits or date letters. "<", ">" and "!" count only when
// neither occurs, so ">0" is not a text pattern.
bool isTextPattern(const QString& pattern) {
    if (anyOutsideLiterals(pattern, [](QChar c) { return c == u'@' || c == u'&'; })) return true;
    return !hasDigitPlaceholder(pattern) && !hasDateToken(pattern) &&
           anyOutsideLiterals(pattern, [](QChar c) { return c == u'<' || c == u'>' || c == u'!'; });
}

bool hasDateToken(const QString& pattern) {
    static const QString kDateLetters = QStringLiteral("dmyhnswqgec");
    return anyOutsideLiterals(pattern, [](QChar c) { return kDateLetters.contains(c.toLower()); });
}

}  // namespace vb::format_detail
