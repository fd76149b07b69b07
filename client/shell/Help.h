#pragma once

#include <QString>

// The program's help document, kept in the program folder.
QString helpFilePath();
// Opens the help document with the viewer the desktop has for it. A missing document, or one no
// viewer opens, is told in a message box.
void showHelp();
