/*
 * Checks and shortens file names by their encoded size in bytes, not by their QString length.
 * unusablePath tests the whole path and then each part against the limit nameLimitAt finds, while
 * cutToBytes fits a text into a byte budget.
 */
#include "runtime/jet/FileNames.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <climits>

namespace jet {

namespace {

qsizetype bytesOf(const QString& text) { return QFile::encodeName(text).size(); }

// The longest name the file system of the nearest existing folder on the path takes.
qsizetype nameLimitAt(const QString& path) {
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.exists() && !folder.isRoot()) folder.setFile(folder.absolutePath());
    const long limit = ::pathconf(QFile::encodeName(folder.absoluteFilePath()).constData(), _PC_NAME_MAX);
    // pathconf gives -1 when it fails or knows no limit.
    return limit > 0 ? std::min<qsizetype>(limit, kFileNameBytes) : kFileNameBytes;
}

}  // namespace

QString cutToBytes(const QString& text, int bytes) {
    if (bytesOf(text) <= bytes) return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    qsizetype used = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        // With a limit of 8 bytes and three-byte characters, used runs 3, 6, 9, and the text is
        // cut after the second.
        used += bytesOf(text.mid(end, at - end));
        if (used > bytes) break;
        end = at;
    }
    return text.left(end);
}

QString unusablePath(const QString& path, int derivedBytes) {
    if (path.contains(QChar(u'\0'))) return u"ファイル名に使えない文字（NUL）があります"_qs;
    // Equality fails too, because PATH_MAX counts the closing NUL.
    if (bytesOf(QFileInfo(path).absoluteFilePath()) + derivedBytes >= PATH_MAX) return u"パスが長すぎます"_qs;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    const qsizetype limit = nameLimitAt(path);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Only the last part leaves room: 255 - 24 = 231 bytes by default.
        const qsizetype longest = i + 1 == parts.size() ? limit - derivedBytes : limit;
        if (bytesOf(parts[i]) > longest)
            return u"ファイル名が長すぎます（"_qs + QString::number(longest) + u"バイトまで）"_qs;
    }
    return {};
}

}  // namespace jet
