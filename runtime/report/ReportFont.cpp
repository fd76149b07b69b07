#include "runtime/report/ReportFont.h"

#include "runtime/report/Units.h"

namespace report {

namespace {

// The face names compared without regard to width and case ("ＭＳ Ｐゴシック" = "MS PGothic" style
// spellings differ only there).
QString faceKey(const QString& face) {
    return face.normalized(QString::NormalizationForm_KC).remove(u' ').toLower();
}

bool isJapaneseSystemFace(const QString& key) {
    return key.startsWith(u"ms") && (key.contains(u"ゴシック") || key.contains(u"明朝") ||
                                     key.contains(u"gothic") || key.contains(u"mincho"));
}

}  // namespace

QString substituteFace(const QString& face) {
    const QString key = faceKey(face);
    if (!isJapaneseSystemFace(key)) return face;
    const bool mincho = key.contains(u"明朝") || key.contains(u"mincho");
    // "MS P…" and "MS UI…" are the proportional faces; plain "MS …" are fixed pitch.
    const bool proportional = key.startsWith(u"msp") || key.startsWith(u"msui");
    if (mincho) return QStringLiteral("Noto Serif CJK JP");
    return proportional ? QStringLiteral("Noto Sans CJK JP") : QStringLiteral("Noto Sans Mono CJK JP");
}

bool drawsBackslashAsYen(const QString& face) { return isJapaneseSystemFace(faceKey(face)); }

QString displayText(const ReportFont& font, const QString& text) {
    if (!drawsBackslashAsYen(font.name) || !text.contains(u'\\')) return text;
    QString shown = text;
    return shown.replace(u'\\', QChar(0x00A5));
}

QFont fontInTwips(const ReportFont& desc) {
    QFont font(substituteFace(desc.name));
    font.setPixelSize(qRound(pointsToTwips(desc.size)));
    font.setBold(desc.bold);
    font.setItalic(desc.italic);
    font.setUnderline(desc.underline);
    // Shaping picks contextual glyphs that the PDF's text map cannot name (a lone digit would be
    // lost when the text is copied or searched); the layouts' texts need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

}  // namespace report
