#pragma once

#include <QString>

namespace version {

// The name of the copy kept beside a data file before it is adapted: the file's name with the
// version it had ("会社.mdb" at 1.02 gives "会社_V1.02.mdb" in the same folder).
QString copyPathFor(const QString& path, const QString& versionText);

// Writes the toolkit's compacted copy of the data file under that name; a copy of the same name
// (an earlier attempt at the same version) is replaced only once the new one is complete. Returns
// the empty text with the copy's path in `copyPath`, or the failure chain; the file is not touched.
QString sfKeepCopyBeside(const QString& path, const QString& password, const QString& versionText,
                         QString& copyPath);

// The line that tells where the copy of the file before its adaptation is.
QString copyNoticeLine(const QString& procedureName, const QString& copyPath);

}  // namespace version
