/*
 * Writes tab-separated lines in code page 932 and notes what had to be replaced in the values. The
 * caller sets the layout by the order in which it calls writeValue, writeTab and endLine, and
 * finishes with close. The line and tab counters moved by those calls give each note its position.
 * The free functions then turn the collected notes into the answer for the user or hand them to a
 * receiver.
 */
#include "common/M安全なプロシージャ_TabText.h"

#include <QDir>
#include <QFileInfo>

#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Cp932.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int32_t kFileAccessError = 75;
constexpr int32_t kPathNotFound = 76;
constexpr qsizetype kNotesShown = 5;

bool isLineBreakOrTab(QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; }

// Each tab, and each line break (CR LF counting as one), becomes one blank.
QString flattened(const QString& text, bool& changed) {
    // The flag is only ever set, so the caller must start it as false.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isLineBreakOrTab(c)) {
            out += c;
            continue;
        }
        changed = true;
        // Steps over the LF of a pair: CR LF gives one blank, whereas LF CR gives two.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        out += u' ';
    }
    return out;
}

QString codePointText(char32_t codePoint) {
    // At least four hexadecimal digits: 0xE9 becomes U+00E9, 0x1F600 becomes U+1F600.
    return QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

TabTextFile::TabTextFile(const QString& path) : file_(path) {
    const QFileInfo info(path);
    // Tested before opening, so that a missing folder is reported as 76 and not as the general 75.
    if (path.isEmpty() || !info.absoluteDir().exists())
        throw vb::Error(kPathNotFound, QStringLiteral("Path not found"));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw vb::Error(kFileAccessError, QStringLiteral("Path/File access error: ") + file_.errorString());
}

void TabTextFile::writeValue(const QString& text) {
    bool flattenedAny = false;
    // Flattening comes before trimming, so a line break at the end of a value turns into a blank
    // and disappears, yet is still noted.
    const QString value = vb::trimBlanks(flattened(text, flattenedAny));
    if (flattenedAny) note(QStringLiteral("タブ・改行を空白に置き換えました"));
    const vb::Cp932Encoded encoded = vb::encodeCp932(value);
    for (const vb::Cp932Unmappable& u : encoded.unmappable)
        note(QStringLiteral("Shift-JIS にない文字 %1 を ? に置き換えました").arg(codePointText(u.codePoint)));
    write(encoded.bytes);
}

void TabTextFile::writeTab() {
    write(QByteArrayLiteral("\t"));
    ++tabs_;
}

void TabTextFile::endLine() {
    // The file is opened without text translation, so both characters are written explicitly.
    write(QByteArrayLiteral("\r\n"));
    ++line_;
    tabs_ = 0;
}

void TabTextFile::close() {
    if (!file_.isOpen()) return;
    // QFile::close returns no result, so the flush is done separately to learn of a failure. The
    // file is closed in either case before the error is raised.
    const bool flushed = file_.flush();
    file_.close();
    if (!flushed)
        throw vb::Error(kFileAccessError, QStringLiteral("Path/File access error: ") + file_.errorString());
}

void TabTextFile::write(const QByteArray& bytes) {
    if (file_.write(bytes) != bytes.size())
        throw vb::Error(kFileAccessError, QStringLiteral("Path/File access error: ") + file_.errorString());
}

void TabTextFile::note(const QString& what) {
    // After one endLine and two tabs a note starts with "2行目 3列目".
    replacements_ << QStringLiteral("%1行目 %2列目: %3").arg(line_).arg(tabs_ + 1).arg(what);
}

QString tabTextReplacementsResult(const QString& procedureName, const QStringList& notes,
                                  QStringList* receiver) {
    if (receiver) {
        *receiver = notes;
        return {};
    }
    if (notes.isEmpty()) return {};
    return dfSemCreate(procedureName, -2, tabTextReplacementsNotice(notes), QString());
}

QString tabTextReplacementsNotice(const QStringList& notes) {
    if (notes.isEmpty()) return {};
    // With seven notes the count says 7, the first five are listed and "ほか" stands for the rest.
    QString notice = QStringLiteral("書き出せない文字を置き換えました（%1件）: ").arg(notes.size()) +
                     notes.mid(0, kNotesShown).join(QStringLiteral(" / "));
    if (notes.size() > kNotesShown) notice += QStringLiteral(" / ほか");
    return notice;
}
