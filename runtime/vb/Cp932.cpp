#include "runtime/vb/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace vb {

namespace {

// Qt hands the Windows variant to ICU under this name; plain "Shift_JIS" would be the JIS one.
constexpr const char* kCodecName = "windows-31j";
// Stateless: a text cut inside a character is an error, not something held back for more input.
constexpr QStringConverter::Flags kFlags = QStringConverter::Flag::Stateless;
constexpr char kReplacementByte = '?';
constexpr char16_t kReplacementChar = 0xFFFD;

constexpr std::pair<char16_t, char16_t> kLookAlikes[] = {
    {0x301C, 0xFF5E},  // WAVE DASH → FULLWIDTH TILDE
    {0x2212, 0xFF0D},  // MINUS SIGN → FULLWIDTH HYPHEN-MINUS
    {0x00A5, 0x005C},  // YEN SIGN → the backslash code, shown as ¥ by Japanese fonts
    {0x2016, 0x2225},  // DOUBLE VERTICAL LINE → PARALLEL TO
    {0x00A2, 0xFFE0},  // CENT SIGN → FULLWIDTH CENT SIGN
    {0x00A3, 0xFFE1},  // POUND SIGN → FULLWIDTH POUND SIGN
    {0x00AC, 0xFFE2},  // NOT SIGN → FULLWIDTH NOT SIGN
    {0x2014, 0x2015},  // EM DASH → HORIZONTAL BAR
    {0x203E, 0x007E},  // OVERLINE → the tilde code, shown as an overline by Japanese fonts
};

bool isLeadByte(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool isTrailByte(uchar b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Walks the bytes one character at a time, to find which of them do not decode.
Cp932Decoded decodeByCharacter(const QByteArray& bytes) {
    Cp932Decoded result;
    // The error flag survives resetState() and a moved converter loses it, so each failure gets a
    // converter built in place.
    std::optional<QStringDecoder> decoder(std::in_place, kCodecName, kFlags);
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = static_cast<uchar>(bytes[i]);
        const qsizetype length = (isLeadByte(b) && i + 1 < bytes.size() && isTrailByte(bytes[i + 1])) ? 2 : 1;
        const QString piece = decoder->decode(bytes.mid(i, length));
        if (decoder->hasError() || isLeadByte(b) != (length == 2)) {
            result.text += QChar(kReplacementChar);
            result.invalidOffsets.append(i);
            decoder.emplace(kCodecName, kFlags);
        } else {
            result.text += piece;
        }
        i += length;
    }
    return result;
}

// Encodes code point by code point, to find which characters do not encode.
Cp932Encoded encodeByCharacter(const QString& text) {
    Cp932Encoded result;
    std::optional<QStringEncoder> encoder(std::in_place, kCodecName, kFlags);  // as in decodeByCharacter
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const QByteArray piece = encoder->encode(QStringView(text).mid(i, length));
        if (encoder->hasError()) {
            const char32_t codePoint =
                pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            result.unmappable.append({i, codePoint});
            result.bytes += kReplacementByte;
            encoder.emplace(kCodecName, kFlags);
        } else {
            result.bytes += piece;
        }
        i += length;
    }
    return result;
}

}  // namespace

QString toCp932Forms(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        for (const auto& [from, to] : kLookAlikes) {
            if (c.unicode() == from) c = QChar(to);
        }
    }
    return result;
}

Cp932Encoded encodeCp932(const QString& text) {
    const QString mapped = toCp932Forms(text);
    QStringEncoder encoder(kCodecName, kFlags);
    Cp932Encoded result;
    result.bytes = encoder.encode(mapped);
    // An unmappable character comes out as FC FC without a trace, so any error means going through
    // the text again to say which characters they were.
    return encoder.hasError() ? encodeByCharacter(mapped) : result;
}

Cp932Decoded decodeCp932(const QByteArray& bytes) {
    QStringDecoder decoder(kCodecName, kFlags);
    Cp932Decoded result;
    result.text = decoder.decode(bytes);
    return decoder.hasError() ? decodeByCharacter(bytes) : result;
}

qsizetype LenB(const QString& text) { return encodeCp932(text).bytes.size(); }

}  // namespace vb
