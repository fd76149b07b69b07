#pragma once

#include <QString>

// Compaction of whole data files and their password. The file must not be open anywhere.

// Writes a compacted copy of the source to the target. A file at the target is replaced only once
// the copy is complete: on failure it stays as it was. Line: "sfCompactDatabase" and the error met.
QString sfCompactDatabase(const QString& source, const QString& target, const QString& password = {});

// Compacts the file through the work file: the compacted copy is written as the work file (one left
// over is replaced) and then renamed onto the file in one step, so the file is at every moment either
// the original or the compacted copy. A failed compaction gives its line chained with ("sfCompactDB",
// -1, "sfCompactDatabase の呼び出しでエラー"), the file untouched; a failed swap (the file read-only
// or open in the program) the "sfCompactDB" line, the file untouched and the copy left in the work file.
QString sfCompactDB(const QString& path, const QString& workPath, const QString& password = {});

// Sets, changes or removes the password. " Passwordの設定Err in sfDBNewPassword()" when both are
// empty (the file is not opened); the "sfDBNewPassword" line when the file does not open. The data
// files have no password of their own: nothing in them changes.
QString sfDBNewPassword(const QString& path, const QString& oldPassword, const QString& newPassword);
