#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

// The words of a PDF file with their boxes, as pdftotext -bbox reads them (points from the page's
// top left corner), and the rectangles of report controls in the same unit.
struct PdfWord {
    int page = 0;  // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

// A control's rectangle on the page, in points: the page margin, the section's top on the page and
// the control's left, top, width and height, all in twips.
struct PointsRect {
    double left, top, right, bottom;
    static PointsRect of(int leftMargin, int sectionTop, int left, int top, int width, int height) {
        return {(leftMargin + left) / 20.0, (sectionTop + top) / 20.0, (leftMargin + left + width) / 20.0,
                (sectionTop + top + height) / 20.0};
    }
    // The word lies inside (1 pt of slack; a glyph box may reach a little above or below the line).
    bool holds(const PdfWord& w) const {
        const double middle = (w.yMin + w.yMax) / 2;
        return w.xMin >= left - 1 && w.xMax <= right + 1 && middle >= top && middle <= bottom;
    }
};

inline QString unescaped(QString text) {
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

inline std::vector<PdfWord> pdfWords(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<PdfWord> words;
    int page = 0;
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), unescaped(m.captured(5))});
    }
    return words;
}

// The words of the page inside the rectangle, in reading order, joined by one blank.
inline QString wordsIn(const std::vector<PdfWord>& words, int page, const PointsRect& rect) {
    QStringList found;
    for (const PdfWord& w : words)
        if (w.page == page && rect.holds(w)) found << w.text;
    return found.join(u' ');
}

// Every box of the text on the page.
inline std::vector<PdfWord> find(const std::vector<PdfWord>& words, const QString& text, int page = 0) {
    std::vector<PdfWord> found;
    for (const PdfWord& w : words)
        if (w.text == text && (page == 0 || w.page == page)) found.push_back(w);
    return found;
}
