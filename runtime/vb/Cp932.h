#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Shift-JIS as Windows writes it (code page 932, with the NEC and IBM extensions), for the files the
// system reads and writes and for lengths counted in bytes (LenB, fixed-width fields).
namespace vb {

// A character that code page 932 cannot hold.
struct Cp932Unmappable {
    qsizetype position;  // index of the character in the text (UTF-16 units)
    char32_t codePoint;
};

struct Cp932Encoded {
    // Each unmappable character is written as one "?" (0x3F), as Windows does, never as a code of
    // some other character.
    QByteArray bytes;
    QList<Cp932Unmappable> unmappable;

    bool ok() const { return unmappable.isEmpty(); }
};

struct Cp932Decoded {
    // Each byte or pair that is no Shift-JIS character becomes U+FFFD.
    QString text;
    QList<qsizetype> invalidOffsets;  // byte offsets of those sequences

    bool ok() const { return invalidOffsets.isEmpty(); }
};

// Replaces the Unicode characters that look like a code page 932 character but are not the one it
// decodes to (WAVE DASH, MINUS SIGN, YEN SIGN, DOUBLE VERTICAL LINE, CENT, POUND, NOT SIGN, EM DASH,
// OVERLINE) by the one it does, so that text typed or pasted from elsewhere still encodes.
QString toCp932Forms(const QString& text);

// Encodes after toCp932Forms.
Cp932Encoded encodeCp932(const QString& text);
Cp932Decoded decodeCp932(const QByteArray& bytes);

// The length in code page 932 bytes: 1 for ASCII and half-width katakana, 2 for full-width
// characters; an unmappable character counts as its "?".
qsizetype LenB(const QString& text);

}  // namespace vb
