#include "runtime/report/PdfTextMap.h"

#include <QFile>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

#include "runtime/report/Page.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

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

Replacements replacementsFor(const QHash<QString, std::pair<QFont, QSet<char16_t>>>& byFace) {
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

// Patches the lines of the section that begins at `at` and ends at `stop`, where its end marker is.
void patchSection(QByteArray& pdf, qsizetype at, qsizetype stop, bool range,
                  const Replacements& replacements) {
    qsizetype line = pdf.indexOf('\n', at) + 1;
    while (line > 0 && line < stop) {
        const qsizetype next = pdf.indexOf('\n', line);
        const qsizetype lineEnd = next < 0 || next > stop ? stop : next;
        patchLine(pdf, line, lineEnd, range, replacements);
        line = lineEnd + 1;
    }
}

// Patches the "bfrange" and "bfchar" sections that lie whole in the block read at `from`, each written
// back in its place. Returns how much of the block is done: all of the file's last block; of another,
// up to a section it cuts off, else up to a marker's length before its end, so that the next block
// holds whole every section and marker this one does not.
qsizetype patchBlock(QFile& file, qint64 from, QByteArray& block, bool last,
                     const Replacements& replacements) {
    static const QByteArray kBegin = "beginbf";
    static const qsizetype kLongestMarker = qsizetype(sizeof("beginbfrange")) - 1;
    const qsizetype length = block.size();
    qsizetype done = 0;
    for (qsizetype at = block.indexOf(kBegin); at >= 0; at = block.indexOf(kBegin, done)) {
        const bool range = block.mid(at + kBegin.size(), 5) == "range";
        const qsizetype stop = block.indexOf(range ? "endbfrange" : "endbfchar", at);
        if (stop < 0) return last ? length : at;
        patchSection(block, at, stop, range, replacements);
        if (block.size() != length) throw vb::Error(vb::err::kInternal);
        if (!file.seek(from + at) || file.write(block.constData() + at, stop - at) != stop - at)
            throw vb::Error(vb::err::kPathFileAccess);
        done = stop;
    }
    return last ? length : std::max(done, length - kLongestMarker + 1);
}

}  // namespace

void PrintedCharacters::add(const Page& page) {
    for (const PageText& text : page.texts) {
        const QFont& face = fonts_[text.font];
        auto& entry = byFace_[face.key()];
        entry.first = face;
        for (QChar c : text.text)
            if (!c.isSurrogate()) entry.second.insert(c.unicode());
    }
}

void repairTextMap(const QString& path, const PrintedCharacters& printed) {
    const Replacements replacements = replacementsFor(printed.byFace_);
    if (replacements.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) throw vb::Error(vb::err::kPathFileAccess);
    // A block at a time, so that a long document is never read whole; every code keeps its length.
    constexpr qint64 kBlock = qint64(1) << 20;
    const qint64 size = file.size();
    for (qint64 from = 0; from < size;) {
        if (!file.seek(from)) throw vb::Error(vb::err::kPathFileAccess);
        QByteArray block = file.read(kBlock);
        if (block.isEmpty()) throw vb::Error(vb::err::kPathFileAccess);
        const qsizetype done = patchBlock(file, from, block, from + block.size() >= size, replacements);
        // A section longer than a block is no text map the writer makes.
        if (done == 0) throw vb::Error(vb::err::kInternal);
        from += done;
    }
}

}  // namespace report
