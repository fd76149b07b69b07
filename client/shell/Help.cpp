/*
 * Locates the help document in the program folder and hands it to the desktop's viewer; the file
 * is checked first so that a missing document and a missing viewer get different messages.
 */
#include "client/shell/Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "client/shell/ShellGlobals.h"
#include "runtime/forms/MessageBox.h"

QString helpFilePath() { return QDir(gAppPath).filePath(QStringLiteral("orvantahlp.chm")); }

void showHelp() {
    const QString path = helpFilePath();
    if (!QFileInfo(path).isFile()) {
        forms::msgBox(QStringLiteral("ヘルプファイルがありません（") + QDir::toNativeSeparators(path) +
                          QStringLiteral("）"),
                      forms::mb::OKOnly | forms::mb::Information);
        return;
    }
    // fromLocalFile turns the path into a file URL; a bare path could be misread as one.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        forms::msgBox(QStringLiteral("ヘルプファイルを開くプログラムがありません（") +
                          QDir::toNativeSeparators(path) + QStringLiteral("）  in  Help表示"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
}
