/*
 * Provides the string functions with 1-based positions on top of Qt's 0-based ones. Arguments out
 * of range raise the invalid call error through invalidCall, while positions past the end give an
 * empty text or 0. The searching functions compare folded copies of their texts, which keep the
 * length, so a position found in a copy holds in the original. Asc and Chr go through code page
 * 932, AscW and ChrW through UTF-16 units.
 */
#include "runtime/vb/Strings.h"

#include "runtime/vb/Cp932.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/StrConv.h"

namespace vb {

namespace {

[[noreturn]] void invalidCall() { throw Error(err::kInvalidCall); }

void checkCompare(int compare) {
    if (compare != vbBinaryCompare && compare != vbTextCompare) invalidCall();
}

// One character for one character, so positions in the folded text are positions in the given one.
QString folded(const QString& text, int compare) {
    checkCompare(compare);
    if (compare == vbBinaryCompare) return text;
    QString result = text;
    // Kana set comes before width, so that か, カ and ｶ all end as ｶ. QChar::toUpper maps one
    // character to one, where QString::toUpper may lengthen the text. ガ and the two-character ｶﾞ
    // stay different.
    for (QChar& c : result) c = narrowChar(katakanaChar(c)).toUpper();
    return result;
}

}  // namespace

QString Trim(const QString& text) { return LTrim(RTrim(text)); }

// Strips the ASCII blank alone; tabs and the full-width blank U+3000 stay.
QString LTrim(const QString& text) {
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == u' ') ++begin;
    return text.mid(begin);
}

QString RTrim(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    return text.left(end);
}

QString Left(const QString& text, qsizetype length) {
    if (length < 0) invalidCall();
    return text.left(length);
}

QString Right(const QString& text, qsizetype length) {
    if (length < 0) invalidCall();
    return text.right(length);
}

QString Mid(const QString& text, qsizetype start) {
    if (start < 1) invalidCall();
    return start > text.size() ? QString() : text.mid(start - 1);
}

QString Mid(const QString& text, qsizetype start, qsizetype length) {
    if (length < 0) invalidCall();
    return Mid(text, start).left(length);
}

qsizetype Len(const QString& text) { return text.size(); }

qsizetype InStr(const QString& text, const QString& find, int compare) {
    return InStr(1, text, find, compare);
}

qsizetype InStr(qsizetype start, const QString& text, const QString& find, int compare) {
    if (start < 1) invalidCall();
    // Checked before the early returns, so a bad compare value raises the error even for an empty
    // text.
    checkCompare(compare);
    if (text.isEmpty() || start > text.size()) return 0;
    if (find.isEmpty()) return start;
    // indexOf answers -1 when nothing is found, and adding 1 makes that 0.
    return folded(text, compare).indexOf(folded(find, compare), start - 1) + 1;
}

qsizetype InStrRev(const QString& text, const QString& find, qsizetype start, int compare) {
    if (start == 0 || start < -1) invalidCall();
    checkCompare(compare);
    // -1 stands for the end of the text. An empty text gives start 0 here and leaves on the next
    // line.
    if (start == -1) start = text.size();
    if (text.isEmpty() || start > text.size()) return 0;
    if (find.isEmpty()) return start;
    // Without this test the start index below would be negative, which lastIndexOf counts from the
    // end of the text.
    if (find.size() > start) return 0;
    // A match must end at or before start: "ab" in "abab" from 3 may begin no later than index 1,
    // so the answer is 1, not 3.
    return folded(text, compare).lastIndexOf(folded(find, compare), start - find.size()) + 1;
}

QString Replace(const QString& text, const QString& find, const QString& with, qsizetype start,
                qsizetype count, int compare) {
    if (start < 1 || count < -1) invalidCall();
    checkCompare(compare);
    // The result begins at start; the text before it is not returned.
    const QString rest = start > text.size() ? QString() : text.mid(start - 1);
    if (find.isEmpty() || count == 0) return rest;
    const QString haystack = folded(rest, compare);
    const QString needle = folded(find, compare);
    QString result;
    qsizetype from = 0;
    for (qsizetype done = 0; count < 0 || done < count; ++done) {
        const qsizetype at = haystack.indexOf(needle, from);
        if (at < 0) break;
        // Matches are found in the folded copy, but the text kept is taken from rest, with its own
        // case and width.
        result += QStringView(rest).mid(from, at - from);
        result += with;
        // The search goes on behind the match and never reads inserted text: "aa" to "a" in "aaa"
        // gives "aa".
        from = at + find.size();
    }
    return result + rest.mid(from);
}

QString Space(qsizetype count) {
    if (count < 0) invalidCall();
    return QString(count, u' ');
}

QString String(qsizetype count, const QString& character) {
    if (count < 0 || character.isEmpty()) invalidCall();
    return QString(count, character[0]);
}

QString String(qsizetype count, int code) {
    if (count < 0) invalidCall();
    return Chr(code).repeated(count);
}

// May change the length, as "ß" becomes "SS".
QString UCase(const QString& text) { return text.toUpper(); }

QString LCase(const QString& text) { return text.toLower(); }

int Asc(const QString& text) {
    if (text.isEmpty()) invalidCall();
    // Both halves of a surrogate pair are passed on, as one half alone is no character.
    const qsizetype length = (text[0].isHighSurrogate() && text.size() > 1) ? 2 : 1;
    const QByteArray bytes = encodeCp932(text.left(length)).bytes;
    int code = 0;
    // The lead byte ends up high: あ is 0x82 0xA0, giving 0x82 * 256 + 0xA0 = 33440. The cast keeps
    // bytes from 0x80 up from counting as negative.
    for (const char b : bytes) code = code * 256 + static_cast<uchar>(b);
    return code;
}

int AscW(const QString& text) {
    if (text.isEmpty()) invalidCall();
    return text[0].unicode();
}

QString Chr(int code) {
    if (code < -32768 || code > 65535) invalidCall();
    // Negative codes are the signed 16-bit view of the same value: -32096 becomes 33440, あ again.
    const int unsignedCode = code & 0xFFFF;
    QByteArray bytes;
    if (unsignedCode > 0xFF) bytes += static_cast<char>(unsignedCode >> 8);
    bytes += static_cast<char>(unsignedCode & 0xFF);
    const Cp932Decoded decoded = decodeCp932(bytes);
    // Bytes that do not decode to exactly one UTF-16 unit raise the error.
    if (!decoded.ok() || decoded.text.size() != 1) invalidCall();
    return decoded.text;
}

QString ChrW(int code) {
    if (code < -32768 || code > 65535) invalidCall();
    return QString(QChar(static_cast<char16_t>(code & 0xFFFF)));
}

}  // namespace vb
