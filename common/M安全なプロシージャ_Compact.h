#pragma once

#include <QString>

// Compaction of whole data files and their password.

// Writes a compacted copy of the source to the target. A file at the target is replaced only once
// the copy is complete: on failure it stays as it was. Line: "sfCompactDatabase" and the error met.
QString sfCompactDatabase(const QString& source, const QString& target, const QString& password = {});

// Compacts the file in place, holding it exclusively from start to end (jet::compactInPlace): the file
// is at every moment either as it was or compacted, its AutoNumber counters reset, and nothing saved
// meanwhile can be lost. Nothing is written to the work path; a work file an older run left there
// is removed. A failed compaction (the file open in this or another program: error 3045) gives its
// "sfCompactDatabase" line chained with ("sfCompactDB", -1, "sfCompactDatabase の呼び出しでエラー"),
// the file as it was; a read-only file the line ("sfCompactDB", 70, "Permission denied").
QString sfCompactDB(const QString& path, const QString& workPath, const QString& password = {});

// Sets, changes or removes the password. " Passwordの設定Err in sfDBNewPassword()" when both are
// empty (the file is not opened); the "sfDBNewPassword" line when the file does not open. The data
// files have no password of their own: nothing in them changes.
QString sfDBNewPassword(const QString& path, const QString& oldPassword, const QString& newPassword);
