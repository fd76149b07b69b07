#include "client/shell/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>

#include "schema/Schema.h"

QString prepareProgramFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return QStringLiteral("フォルダを作成できません: ") + folder;
    // The data files hold the company's books: no one but the user may read them.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    orvanta::schema::ProgramFileOptions options;
    options.printerName = QPrinterInfo::defaultPrinterName();
    return orvanta::schema::ensureProgramFiles(folder, options);
}
