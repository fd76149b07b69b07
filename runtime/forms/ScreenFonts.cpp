#include "runtime/forms/ScreenFonts.h"

#include <QFont>

namespace forms {

namespace {

// The face names compared without regard to width and case ("ＭＳ Ｐゴシック" and "MS PGothic" style
// spellings differ only there).
QString faceKey(const QString& face) {
    return face.normalized(QString::NormalizationForm_KC).remove(u' ').toLower();
}

bool isSystemFaceKey(const QString& key) {
    return key.startsWith(u"ms") && (key.contains(u"ゴシック") || key.contains(u"明朝") ||
                                     key.contains(u"gothic") || key.contains(u"mincho"));
}

}  // namespace

bool isJapaneseSystemFace(const QString& face) { return isSystemFaceKey(faceKey(face)); }

QString substituteFace(const QString& face) {
    const QString key = faceKey(face);
    if (!isSystemFaceKey(key)) return face;
    const bool mincho = key.contains(u"明朝") || key.contains(u"mincho");
    // "MS P…" and "MS UI…" are the proportional faces; plain "MS …" are fixed pitch.
    const bool proportional = key.startsWith(u"msp") || key.startsWith(u"msui");
    if (mincho) return QStringLiteral("Noto Serif CJK JP");
    return proportional ? QStringLiteral("Noto Sans CJK JP") : QStringLiteral("Noto Sans Mono CJK JP");
}

void installFaceSubstitutes() {
    static const bool installed = [] {
        const char16_t* const spellings[] = {
            u"ＭＳ Ｐゴシック", u"ＭＳ ゴシック", u"ＭＳ Ｐ明朝", u"ＭＳ 明朝", u"ＭＳ UI Gothic",
            u"MS PGothic",      u"MS Gothic",     u"MS PMincho",  u"MS Mincho", u"MS UI Gothic"};
        for (const char16_t* spelling : spellings) {
            const QString face = QString::fromUtf16(spelling);
            QFont::insertSubstitution(face, substituteFace(face));
        }
        return true;
    }();
    (void)installed;
}

}  // namespace forms
