#include "client/shell/ShellGlobals.h"

#include <QSettings>

QString gAppPath;
QString gLocalDBPath;
QString gConnectOK;
bool gLoginOK = false;
bool gLoginCancel = false;
bool gLoginOtherData = false;
QString g入力者名;

QString databasePasswordSetting() {
    QSettings settings;
    return settings.value(QStringLiteral("Kaimo/DBPassword"), QString()).toString();
}
