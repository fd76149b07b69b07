/*
 * The environment is read again on each call, and the path is returned without creating the
 * folder.
 */
#include "common/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

QString programFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ORVANTA_HOME");
    if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
