#pragma once

#include <QString>

#include "common/ProgramFolder.h"

// Makes the program folder (owner-only) and writes the shipped data files it lacks. Returns the
// error lines of what could not be written, or "".
QString prepareProgramFolder(const QString& folder);
