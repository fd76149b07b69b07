#include "client/import/M読込ファイル.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "runtime/vb/Error.h"

namespace {

// Windows writes no byte-order mark in front of code page 932 text; the UTF-8 one at the start of
// a file marks a UTF-8 file, whose first line would otherwise read as code page 932 characters.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

読込行 decodeLine(const QByteArray& bytes) {
    const vb::Cp932Decoded decoded = vb::decodeCp932(bytes);
    if (!decoded.ok()) return {QString(), false};
    return {decoded.text, true};
}

}  // namespace

QList<読込行> df読込行(const QByteArray& bytes) {
    QList<読込行> lines;
    const bool utf8Marked = bytes.startsWith(kUtf8Bom);
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') continue;
        lines.append(decodeLine(bytes.mid(start, i - start)));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.append(decodeLine(bytes.mid(start)));
    if (utf8Marked) lines.first() = {QString(), false};
    return lines;
}

読込ファイル sf読込ファイル(const QString& path) {
    QFile file(path);
    if (!file.exists()) throw vb::Error(vb::err::kFileNotFound, QStringLiteral("ファイルが見つかりません。"));
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("ファイルを読めません。"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("ファイルを読めません。"));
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
