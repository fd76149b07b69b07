#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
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
    PdfText result;
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    result.pageCount = infoField(info, QStringLiteral("Pages")).toInt();
    result.pageSize = infoField(info, QStringLiteral("Page size"));
    result.title = infoField(info, QStringLiteral("Title"));
    QStringList texts =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(QChar(u'\f'));
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
    result.rawPages = texts;
    for (const QString& page : texts) result.pages << withoutBlanks(page);
    return result;
}
