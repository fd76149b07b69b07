#pragma once

#include <QString>

// The program folder: where the local settings database, the company template, the codes database and
// the settings files live. It is the per-user data folder, or the folder named by ORVANTA_HOME.
QString programFolder();

// Makes the program folder (owner-only) and writes the shipped data files it lacks. Returns the
// error lines of what could not be written, or "".
QString prepareProgramFolder(const QString& folder);
