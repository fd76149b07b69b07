#include "client/import/M読込ファイル.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "runtime/vb/Error.h"

namespace {

bool hasHighBytes(const QByteArray& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Code page 932 text is hardly ever valid UTF-8 with multi-byte characters: its lead bytes 0x81-0x9F
// are UTF-8 continuation bytes.
bool looksUtf8(const QByteArray& bytes) {
    if (!hasHighBytes(bytes)) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

読込行 decodeLine(const QByteArray& bytes) {
    if (looksUtf8(bytes)) return {QString(), false};
    const vb::Cp932Decoded decoded = vb::decodeCp932(bytes);
    if (!decoded.ok()) return {QString(), false};
    return {decoded.text, true};
}

}  // namespace

QList<読込行> df読込行(const QByteArray& bytes) {
    QList<読込行> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') continue;
        lines.append(decodeLine(bytes.mid(start, i - start)));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.append(decodeLine(bytes.mid(start)));
    return lines;
}

読込ファイル sf読込ファイル(const QString& path) {
    QFile file(path);
    if (!file.exists()) throw vb::Error(53, QStringLiteral("ファイルが見つかりません。"));
    if (!file.open(QIODevice::ReadOnly)) throw vb::Error(75, QStringLiteral("ファイルを読めません。"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw vb::Error(75, QStringLiteral("ファイルを読めません。"));
    読込ファイル result;
    result.lines = df読込行(bytes);
    result.stamp = {bytes.size(), QFileInfo(path).lastModified().toMSecsSinceEpoch(),
                    QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
    return result;
}

ファイル印 df読込ファイル印(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {};
    return {bytes.size(), QFileInfo(path).lastModified().toMSecsSinceEpoch(),
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

std::optional<int64_t> df読込コード(const QString& text) {
    const double value = vb::Val(text);
    if (value != std::floor(value) || std::fabs(value) > 9.0e15) return std::nullopt;
    return static_cast<int64_t>(value);
}
