#pragma once

#include <QString>

#include "client/version/IOpenCompany.h"

// The company data file's layout version and its step-by-step adaptation to the program's layout.
// Both return the result string: empty for success, else the error lines, the innermost first.

// Reads カイモ.対応バージョン of the company file into FileVersion, normalised (VersionNumber.h);
// Null, a missing row and values below 1.00 count as 1.00. The file is not written. A file newer
// than the program opens (stored above 1.399) is refused with the line (-3) naming its stored
// version; FileVersion then reads 1.40. On any other failure FileVersion keeps its value.
QString sfSetUDT_FileVersion(version::IOpenCompany& company);

// Runs the steps 1.03, 1.04, 1.15, 1.19, 1.28, 1.34 and 1.35 in this order, each while FileVersion is
// below the step's own version. Before the first step runs, a compacted copy of the file is kept
// beside it under the name with the version it had. Each step runs in one transaction and writes
// its version at its end, so a failing step leaves the file as the last completed step left it; the
// driver then stops and returns the step's text, " | ", its own line (-1, "sfVersion適合_V0115 Err"
// ...) and a line naming the copy. A file at 1.35 or above runs nothing; one above 1.39 is refused
// (-2, the version named) and not touched.
QString sfVersion適合(version::IOpenCompany& company);
