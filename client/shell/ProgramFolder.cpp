#include "client/shell/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "schema/Schema.h"

QString programFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ORVANTA_HOME");
    if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString prepareProgramFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return QStringLiteral("フォルダを作成できません: ") + folder;
    // The data files hold the company's books: no one but the user may read them.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    orvanta::schema::ProgramFileOptions options;
    options.printerName = QPrinterInfo::defaultPrinterName();
    return orvanta::schema::ensureProgramFiles(folder, options);
}
