#pragma once

#include <QString>

// The local settings database of the program folder and its four settings files: opening it at
// start-up (restoring the spare copy when it is damaged, reloading the settings files when it was
// restored or its data-source table is empty) and writing the settings files at shut-down.

namespace local_settings {

// The settings files, in the order both directions process them.
struct SettingsFile {
    QString table;
    QString file;
};
const SettingsFile* settingsFiles(int& count);

// Opens the local database of the folder into gLocalConnection and the codes database into
// gCodeConnection (a codes database that does not open is told once in a message box). A file that
// does not open or lacks the data-source table is moved aside under its name with a time stamp and
// the spare copy put in its place; a file held by another program is waited for a moment and then
// reported, never replaced. `localPath` receives the database's path once it has opened.
// Result string ("sfGet情報PathOK ").
QString open(const QString& folder, const QString& password, QString& localPath);

// Writes the four settings tables of gLocalConnection to their files in the folder. Each file is
// written under a temporary name and renamed over the old one, so a failure keeps the previous file
// whole. Result string ("sfSave_T_Brelmar_KaimoDataBase ").
QString saveSettingsFiles(const QString& folder);

}  // namespace local_settings
