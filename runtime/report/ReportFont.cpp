#include "runtime/report/ReportFont.h"

#include "runtime/forms/ScreenFonts.h"
#include "runtime/report/Units.h"

namespace report {

QString substituteFace(const QString& face) { return forms::substituteFace(face); }

bool drawsBackslashAsYen(const QString& face) { return forms::isJapaneseSystemFace(face); }

QString displayText(const ReportFont& font, const QString& text) {
    if (!text.contains(u'\\') || !drawsBackslashAsYen(font.name)) return text;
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

const QFont& TwipsFonts::operator[](const ReportFont& font) {
    for (const auto& [made, face] : made_)
        if (made == font) return face;
    return made_.emplace_back(font, fontInTwips(font)).second;
}

}  // namespace report
