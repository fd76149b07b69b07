/*
 * Reads import files piecewise, splits the bytes into lines, decodes them, and takes a stamp from
 * size, modification time and hash. The splitter keeps an unfinished line and a pending CR between
 * pieces, so the cuts of the pieces never show in the lines; finish() must follow the last piece
 * to hand on a line without an end.
 */
#include "client/import/M読込ファイル.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <utility>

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

void C読込行分割::put(QByteArrayView bytes) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // With pieces A CR and LF B, the first ends line A and the LF that opens the second is
        // skipped, not taken as an empty line.
        if (std::exchange(afterCr_, false) && c == '\n') {
            start = i + 1;
            continue;
        }
        if (c != '\r' && c != '\n') continue;
        end(bytes.sliced(start, i - start));
        afterCr_ = c == '\r';
        start = i + 1;
    }
    pending_.append(bytes.sliced(start));
}

void C読込行分割::finish() {
    if (!pending_.isEmpty()) end({});
    afterCr_ = false;
}

void C読込行分割::end(QByteArrayView rest) {
    pending_.append(rest);
    // Tested on the collected line, so a mark cut in two by a piece border is still found. The
    // flag falls with the first line and is not set again, so one splitter serves one file.
    const bool utf8Marked = std::exchange(firstLine_, false) && pending_.startsWith(kUtf8Bom);
    line_(utf8Marked ? 読込行{QString(), false} : decodeLine(pending_));
    pending_.clear();
}

QList<読込行> df読込行(const QByteArray& bytes) {
    QList<読込行> lines;
    C読込行分割 split([&lines](const 読込行& line) { lines.append(line); });
    split.put(bytes);
    split.finish();
    return lines;
}

読込ファイル sf読込ファイル(const QString& path) {
    読込ファイル result;
    result.stamp = sf読込ファイル各行(path, [&result](const 読込行& line) {
        result.lines.append(line);
        return true;
    });
    return result;
}

ファイル印 sf読込ファイル各行(const QString& path, const std::function<bool(const 読込行&)>& visit) {
    QFile file(path);
    if (!file.exists()) throw vb::Error(vb::err::kFileNotFound, QStringLiteral("ファイルが見つかりません。"));
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("ファイルを読めません。"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool visiting = true;
    // After the first false, visit is not called again, even for lines left in the same piece.
    C読込行分割 split([&](const 読込行& line) { visiting = visiting && visit(line); });
    qint64 size = 0;
    constexpr qint64 kPiece = 1 << 20;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kPiece);
        if (file.error() != QFileDevice::NoError)
            throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("ファイルを読めません。"));
        hash.addData(piece);
        size += piece.size();
        if (visiting) split.put(piece);
    }
    if (file.error() != QFileDevice::NoError)
        throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("ファイルを読めません。"));
    if (visiting) split.finish();
    return {size, QFileInfo(path).lastModified().toMSecsSinceEpoch(), hash.result()};
}

ファイル印 df読込ファイル印(const QString& path) {
    QFile file(path);
    // The stamp of an unreadable file equals no stamp of a file that was read, whose size is at
    // least 0.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError) return {};
    return {file.size(), QFileInfo(path).lastModified().toMSecsSinceEpoch(), hash.result()};
}

std::optional<int64_t> df読込コード(const QString& text) {
    const double value = vb::Val(text);
    // Up to 9.0e15 a double holds whole numbers exactly. 12.5 gives no code, empty text gives 0.
    if (value != std::floor(value) || std::fabs(value) > 9.0e15) return std::nullopt;
    return static_cast<int64_t>(value);
}
