#include "client/shell/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>

#include "schema/Schema.h"

QString prepareProgramFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return QStringLiteral("フォルダを作成できません: ") + folder;
    // The data files hold the company's books: no one but the user may read them.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    orvanta::schema::ProgramFileOptions options;
    // The printer goes into a new spare database only; asking the print system costs every start.
    if (!QFileInfo::exists(QDir(folder).filePath(orvanta::schema::kSpareLocalFile)))
        options.printerName = QPrinterInfo::defaultPrinterName();
    return orvanta::schema::ensureProgramFiles(folder, options);
}
