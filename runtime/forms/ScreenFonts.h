#pragma once

#include <QString>

// The fonts the screens and reports name. The Japanese system faces ("ＭＳ Ｐゴシック", "ＭＳ 明朝" ...)
// have no Linux files; each stands in for them by the Noto CJK face of the same kind.
namespace forms {

// Whether the face is one of the Japanese system faces, however its name is spelt (full or half
// width, any case).
bool isJapaneseSystemFace(const QString& face);

// The installed face that stands in for a face: for a Japanese system face the Noto CJK face of the
// same kind (gothic or mincho, fixed or proportional); any other face is kept.
QString substituteFace(const QString& face);

// Has Qt resolve the Japanese system faces, in the spellings the designs use, to their substitutes
// instead of to whatever face the system would match first. Runs once; the first control calls it.
void installFaceSubstitutes();

}  // namespace forms
