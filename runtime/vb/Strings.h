#pragma once

#include <QString>

// The text functions. Positions count UTF-16 units from 1.
// An argument outside what a function takes (a negative length, a start below 1, an empty text where a
// character is needed, a character code out of range) throws vb::Error 5.
namespace vb {

enum VbCompareMethod : int {
    vbBinaryCompare = 0,
    // Without regard to case, width (ＡＢＣ / ABC, ｱ / ア) and kana set (あ / ア), as Japanese
    // settings compare text; a voiced letter only matches its one-character form.
    vbTextCompare = 1,
};

// Only the half-width blank U+0020: tabs, line feeds and the full-width blank stay.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

QString Left(const QString& text, qsizetype length);
QString Right(const QString& text, qsizetype length);
QString Mid(const QString& text, qsizetype start);
QString Mid(const QString& text, qsizetype start, qsizetype length);
qsizetype Len(const QString& text);

// The position of the first find at or after start, 0 when there is none (and when text is empty);
// an empty find gives start when start lies within the text.
qsizetype InStr(const QString& text, const QString& find, int compare = vbBinaryCompare);
qsizetype InStr(qsizetype start, const QString& text, const QString& find, int compare = vbBinaryCompare);
// The position of the last find that ends at or before start (-1: the end of the text).
qsizetype InStrRev(const QString& text, const QString& find, qsizetype start = -1,
                   int compare = vbBinaryCompare);

// The text from start on, with find replaced by with at most count times (-1: every time). The part
// before start is not part of the result.
QString Replace(const QString& text, const QString& find, const QString& with, qsizetype start = 1,
                qsizetype count = -1, int compare = vbBinaryCompare);

QString Space(qsizetype count);
// count times the first character of character.
QString String(qsizetype count, const QString& character);
// count times the character of a code page 932 code (see Chr).
QString String(qsizetype count, int code);

QString UCase(const QString& text);
QString LCase(const QString& text);

// The code page 932 code of the first character: 0-255 for one byte, lead byte × 256 + trail byte
// for two (read unsigned rather than as a negative 16-bit Integer, so it compares equal to hexadecimal
// constants such as 0x8140). A character code page 932 cannot hold gives the code of "?" (63).
int Asc(const QString& text);
// The UTF-16 code of the first character, 0-65535.
int AscW(const QString& text);
// The character of a code page 932 code: 0-255, or a double-byte code (also given as a negative
// 16-bit number, as an Integer holds it).
QString Chr(int code);
// The character of a UTF-16 code, -32768 to 65535.
QString ChrW(int code);

}  // namespace vb
