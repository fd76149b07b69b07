/*
 * Holds the storage behind the shell's program-wide values, all empty, false or zero at first, and
 * reads the database password from the settings store.
 */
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
int32_t g入力者ID = 0;
QString g入力者会社;
std::array<int16_t, 15> g月ロック{};
