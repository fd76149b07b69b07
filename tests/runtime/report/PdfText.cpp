#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <optional>

namespace {

// The tool's output, or nothing when it did not start, did not finish in time or failed: half an
// output is never taken as the file's text.
std::optional<QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString infoField(const QString& info, const QString& name) {
    const auto match = QRegularExpression(QStringLiteral("(?m)^%1:[ \\t]*([^\\n]*)").arg(name)).match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

}  // namespace

QString PdfText::withoutBlanks(const QString& text) {
    QString kept;
    for (QChar c : text)
        if (!c.isSpace()) kept += c;
    return kept;
}

PdfText PdfText::read(const QString& path) {
    const std::optional<QString> info = run(QStringLiteral("pdfinfo"), {path});
    const std::optional<QString> text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!info || !text) return {};
    PdfText result;
    result.pageCount = infoField(*info, QStringLiteral("Pages")).toInt();
    result.pageSize = infoField(*info, QStringLiteral("Page size"));
    result.title = infoField(*info, QStringLiteral("Title"));
    QStringList texts = text->split(QChar(u'\f'));
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
    // Both tools read the same file: a count that differs means the file changed between them.
    if (texts.size() != result.pageCount) return {};
    result.rawPages = texts;
    for (const QString& page : texts) result.pages << withoutBlanks(page);
    return result;
}
