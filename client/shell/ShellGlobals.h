#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The program-wide values the application shell writes at start-up and the screens read.

// The program folder (the local settings database, the template, the settings files).
extern QString gAppPath;
// The path of the local settings database once it has opened.
extern QString gLocalDBPath;
// "OK" once the company data file of the data source in use has opened in this run.
extern QString gConnectOK;

// The outcome of the last login: an operator was accepted, the login was abandoned, or the
// operator asked to try other data. The two last are never reset once set.
extern bool gLoginOK;
extern bool gLoginCancel;
extern bool gLoginOtherData;
// The name of the operator who logged in (the name only: no password is kept).
extern QString g入力者名;

// The database password handed to every connection comes from this setting (section "Kaimo" of the
// settings store); the data files are protected by their owner-only permissions, so its default
// is empty.
QString databasePasswordSetting();

// The ID of the operator who logged in and the company file whose operators verified it (0 and ""
// before the first login, and after a login that no operator list checked).
extern int32_t g入力者ID;
extern QString g入力者会社;
// The month locks of the open company: 期首, months 1 to 12, 決算月, 中間決算月 (1 = locked).
extern std::array<int16_t, 15> g月ロック;
