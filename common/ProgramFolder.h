#pragma once

#include <QString>

// The program folder: where the local settings database, the company template, the codes database and
// the settings files live. It is the per-user data folder, or the folder named by ORVANTA_HOME.
QString programFolder();
