#include "runtime/report/PdfTextMap.h"

#include <QFile>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <vector>

#include "runtime/report/Page.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

constexpr int kPathAccessError = 75;
constexpr char32_t kLastBmp = 0xFFFF;

using Replacements = QHash<char16_t, char16_t>;

bool isSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// The glyph of every code point of the Basic Multilingual Plane (0: none).
std::vector<quint32> glyphsOfPlane(const QRawFont& font) {
    std::vector<QChar> chars(kLastBmp + 1);
    for (char32_t code = 1; code <= kLastBmp; ++code)
        chars[code] = isSurrogate(code) ? QChar(u' ') : QChar(char16_t(code));
    std::vector<quint32> glyphs(chars.size(), 0);
    int count = static_cast<int>(glyphs.size());
    font.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &count);
    glyphs[0] = 0;
    for (char32_t code = 0xD800; code <= 0xDFFF; ++code) glyphs[code] = 0;
    return glyphs;
}

// For each character printed in the font whose glyph a lower code point shares: that code point and
// the character, the way round the map needs.
void addReplacements(const QFont& face, const QSet<char16_t>& printed, Replacements& replacements) {
    const QRawFont font = QRawFont::fromFont(face);
    if (!font.isValid()) return;
    const std::vector<quint32> glyphs = glyphsOfPlane(font);
    QHash<quint32, char16_t> lowest;
    for (char32_t code = 1; code <= kLastBmp; ++code)
        if (glyphs[code] != 0 && !lowest.contains(glyphs[code])) lowest.insert(glyphs[code], char16_t(code));
    for (char16_t c : printed) {
        const quint32 glyph = glyphs[c];
        if (glyph == 0) continue;
        const char16_t named = lowest.value(glyph);
        if (named != c && !replacements.contains(named)) replacements.insert(named, c);
    }
}

Replacements replacementsFor(const Document& document) {
    QHash<QString, std::pair<QFont, QSet<char16_t>>> byFace;
    for (const Page& page : document.pages) {
        for (const PageText& text : page.texts) {
            const QFont face = fontInTwips(text.font);
            auto& entry = byFace[face.key()];
            entry.first = face;
            for (QChar c : text.text)
                if (!c.isSurrogate()) entry.second.insert(c.unicode());
        }
    }
    Replacements replacements;
    for (const auto& [face, printed] : byFace) addReplacements(face, printed, replacements);
    return replacements;
}

// Replaces the destination code of one "<hex>" token when the table names it.
void patchToken(QByteArray& pdf, qsizetype at, const Replacements& replacements) {
    bool ok = false;
    const uint code = pdf.mid(at + 1, 4).toUInt(&ok, 16);
    if (!ok || !replacements.contains(char16_t(code))) return;
    const QByteArray hex =
        QByteArray::number(replacements.value(char16_t(code)), 16).toUpper().rightJustified(4, '0');
    pdf.replace(at + 1, 4, hex);
}

// One line of a "bfrange" or "bfchar" section: its tokens' places, each "<" of a four-digit code.
void patchLine(QByteArray& pdf, qsizetype from, qsizetype to, bool range, const Replacements& replacements) {
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const QString line = QString::fromLatin1(pdf.mid(from, to - from));
    std::vector<std::pair<qsizetype, QString>> tokens;
    for (auto it = token.globalMatch(line); it.hasNext();) {
        const auto match = it.next();
        tokens.emplace_back(from + match.capturedStart(), match.captured(1));
    }
    const size_t sources = range ? 2 : 1;
    if (tokens.size() <= sources) return;
    // A range "<a> <b> <c>" of more than one glyph counts up from c: left as it is.
    const bool array = line.contains(u'[');
    if (range && !array && tokens[0].second != tokens[1].second) return;
    for (size_t i = sources; i < tokens.size(); ++i)
        if (tokens[i].second.size() == 4) patchToken(pdf, tokens[i].first, replacements);
}

void patchSections(QByteArray& pdf, const QByteArray& kind, const Replacements& replacements) {
    const QByteArray begin = "begin" + kind;
    const QByteArray end = "end" + kind;
    for (qsizetype at = pdf.indexOf(begin); at >= 0; at = pdf.indexOf(begin, at)) {
        const qsizetype stop = pdf.indexOf(end, at);
        if (stop < 0) return;
        qsizetype line = pdf.indexOf('\n', at) + 1;
        while (line > 0 && line < stop) {
            const qsizetype next = pdf.indexOf('\n', line);
            const qsizetype lineEnd = next < 0 || next > stop ? stop : next;
            patchLine(pdf, line, lineEnd, kind == "bfrange", replacements);
            line = lineEnd + 1;
        }
        at = stop;
    }
}

}  // namespace

void repairTextMap(const QString& path, const Document& document) {
    const Replacements replacements = replacementsFor(document);
    if (replacements.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) throw vb::Error(kPathAccessError);
    QByteArray pdf = file.readAll();
    const qsizetype size = pdf.size();
    patchSections(pdf, "bfrange", replacements);
    patchSections(pdf, "bfchar", replacements);
    if (pdf.size() != size) throw vb::Error(vb::err::kInternal);
    file.seek(0);
    if (file.write(pdf) != size) throw vb::Error(kPathAccessError);
}

}  // namespace report
