#pragma once

#include <QString>

namespace jet {

// Writes a compacted copy of the source file to the target path (VACUUM INTO a temporary file in the
// target's folder, AutoNumber counters reset to each table's largest key, then an atomic rename onto
// the target). A file at the target is replaced only when the copy is complete: on any failure the
// source and the target stay as they were and the temporary file is gone. Raises vb::Error.
// The password is accepted and protects nothing (SQLite files have none).
void compactDatabase(const QString& source, const QString& target, const QString& password = {});

// Compacts a file onto itself through the work file: the compacted copy is written as the work file,
// then renamed onto the file. The file must not be open in the program (error 3045). When the last
// step fails the file is still the uncompacted original and the work file holds the compacted copy.
void compactInPlace(const QString& path, const QString& workPath, const QString& password = {});

// Puts a finished copy in place of the file (an atomic rename): refused with error 3045 while the file
// is open in the program; on any failure both files stay as they were.
void replaceWithCopy(const QString& path, const QString& copyPath);

// Jet's password change. SQLite files have no password: the file must open; nothing changes.
void changePassword(const QString& path, const QString& oldPassword, const QString& newPassword);

// Replaces the rename that puts a finished copy in place (tests make it fail); nullptr restores it.
using FileReplacer = bool (*)(const QString& from, const QString& to);
void setFileReplacerForTesting(FileReplacer replacer);

}  // namespace jet
