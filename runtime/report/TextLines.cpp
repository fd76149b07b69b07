#include "runtime/report/TextLines.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace report {

namespace {

// A number with the marks that belong to it. Full-width digits are U+FF10 to U+FF19.
const QString kNumber =
    QStringLiteral(u"[-+−－＋△▲¥￥\\\\$＄(（]*[0-9０-９]+(?:[,.，．][0-9０-９]+)*[%％)）]*");

const QRegularExpression& numberRun() {
    static const QRegularExpression pattern(kNumber);
    return pattern;
}

double advance(const QFontMetricsF& metrics, const QString& text) { return metrics.horizontalAdvance(text); }

bool fits(const QFontMetricsF& metrics, const QString& text, int width) {
    return advance(metrics, text) <= width;
}

// As many "#" as the box holds (one at least, so that the box never looks empty).
QString hashes(const QFontMetricsF& metrics, int width) {
    const double one = advance(metrics, QStringLiteral("#"));
    const int count = one > 0 ? static_cast<int>(width / one) : 1;
    return QString(std::max(1, count), u'#');
}

// The places where a line may end, leaving out those inside a number.
QList<qsizetype> breakOpportunities(const QString& paragraph) {
    QList<std::pair<qsizetype, qsizetype>> numbers;
    for (auto it = numberRun().globalMatch(paragraph); it.hasNext();) {
        const auto match = it.next();
        numbers.append({match.capturedStart(), match.capturedEnd()});
    }
    QList<qsizetype> positions;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        const bool insideNumber = std::any_of(numbers.begin(), numbers.end(), [at](const auto& run) {
            return at > run.first && at < run.second;
        });
        if (!insideNumber) positions.append(at);
    }
    return positions;
}

void appendGraphemes(const QString& text, QStringList& units) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        units.append(text.mid(from, at - from));
        from = at;
    }
}

// The characters of a piece too wide for the box, each a place to break, except that a number stays
// one piece (and becomes "#" when it is wider than the box).
QStringList charactersOf(const QFontMetricsF& metrics, const QString& piece, int width) {
    QStringList units;
    qsizetype from = 0;
    for (auto it = numberRun().globalMatch(piece); it.hasNext();) {
        const auto match = it.next();
        appendGraphemes(piece.mid(from, match.capturedStart() - from), units);
        const QString number = match.captured();
        units.append(fits(metrics, number, width) ? number : hashes(metrics, width));
        from = match.capturedEnd();
    }
    appendGraphemes(piece.mid(from), units);
    return units;
}

QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    return text.left(end);
}

// The pieces between the places where a line may end; a piece wider than the box is given as its
// characters.
QStringList piecesOf(const QFontMetricsF& metrics, const QString& paragraph, int width) {
    QStringList pieces;
    qsizetype from = 0;
    for (qsizetype at : breakOpportunities(paragraph)) {
        const QString piece = paragraph.mid(from, at - from);
        from = at;
        if (fits(metrics, withoutTrailingBlanks(piece), width))
            pieces.append(piece);
        else
            pieces.append(charactersOf(metrics, piece, width));
    }
    return pieces;
}

void wrapParagraph(const QFontMetricsF& metrics, const QString& paragraph, int width, QStringList& lines) {
    if (fits(metrics, paragraph, width)) {
        lines.append(paragraph);
        return;
    }
    QString line;
    for (const QString& piece : piecesOf(metrics, paragraph, width)) {
        if (line.isEmpty() || fits(metrics, withoutTrailingBlanks(line + piece), width)) {
            line += piece;
            continue;
        }
        lines.append(withoutTrailingBlanks(line));
        line = piece;
    }
    if (!line.isEmpty()) lines.append(withoutTrailingBlanks(line));
}

}  // namespace

bool isNumberText(const QString& text) {
    static const QRegularExpression whole(
        QRegularExpression::anchoredPattern(QStringLiteral(u"\\s*") + kNumber + QStringLiteral(u"\\s*")));
    return whole.match(text).hasMatch();
}

bool numberTooWide(const QFont& font, const QString& text, int width) {
    return isNumberText(text) && !fits(QFontMetricsF(font), text, width);
}

QStringList textLines(const QFont& font, const QString& text, int width) {
    const QFontMetricsF metrics(font);
    if (isNumberText(text)) return {fits(metrics, text, width) ? text : hashes(metrics, width)};
    QStringList lines;
    QString paragraphs = text;
    paragraphs.remove(u'\r');
    for (const QString& paragraph : paragraphs.split(u'\n')) wrapParagraph(metrics, paragraph, width, lines);
    return lines;
}

}  // namespace report
