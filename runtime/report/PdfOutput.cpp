/*
 * Asks the operator where a document's PDF goes and words the notice for a printer that is not
 * found. choosePdfFile fills a save request from startFolder and fileNameOf, then remembers the
 * chosen folder in a static that lasts until the program ends.
 */
#include "runtime/report/PdfOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "runtime/forms/FileDialogs.h"

namespace report {

namespace {

// The folder of the PDF file written last in this run.
QString& lastFolder() {
    static QString folder;
    return folder;
}

QString startFolder() {
    // The folder may have been removed since the last save, so it is checked on each call.
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// A title as a file name: the characters that no file name may hold become "_".
QString fileNameOf(const QString& title) {
    // A title "売上 4/5" gives "売上 4_5.pdf"; one of blanks only gives "印刷.pdf".
    QString name = title.trimmed();
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
            c == u'>' || c == u'|' || c.unicode() < 0x20)
            c = u'_';
    return (name.isEmpty() ? QStringLiteral("印刷") : name) + QStringLiteral(".pdf");
}

}  // namespace

QString missingPrinterNotice(const QString& printerName) {
    return QStringLiteral("プリンター「%1」が見つかりません。PDFファイルに出力します。").arg(printerName);
}

QString choosePdfFile(const QString& title) {
    forms::FileDialogRequest request;
    request.kind = forms::FileDialogRequest::Kind::Save;
    request.title = QStringLiteral("PDFファイルに出力");
    request.directory = startFolder();
    request.fileName = fileNameOf(title);
    request.filter = QStringLiteral("PDFファイル (*.pdf)");
    QString path = forms::chooseFile(request);
    // A cancel returns here, before the remembered folder is changed.
    if (path.isEmpty()) return {};
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

}  // namespace report
