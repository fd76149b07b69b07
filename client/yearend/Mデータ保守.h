#pragma once

#include <QString>

// Clearing the open company's slips and balances, the backup copy of its file and compaction.
namespace yearend {

// Deletes every slip (lines and headers, their counters started again) and/or sets every opening
// and closing balance of the four balance tables to 0, all in one transaction of the file: the
// file is either as before or fully cleared. The empty text, or the failure text.
QString sf初期化(const QString& file, bool slips, bool balances);

// Whether the copy name needs the extension question: its last three characters are not "mdb".
bool needsExtensionQuestion(const QString& name);

// Why a backup cannot be written at the path, in the system's words (a NUL, a name or path the file
// system does not take, no such folder), or "" when it can.
QString backupPathProblem(const QString& copy);

// Copies the file by VACUUM INTO a hidden work file beside the copy's name, held while the backup
// runs, written to disk and then renamed onto that name (a file there is replaced whole, never
// half-written; the caller asks first); then stores the name as the data source's BackUpPass.
// Before it starts it removes the work files that killed backups left in that folder (those of
// backups still running stay). A path with a problem (backupPathProblem) is refused before anything
// is written. The empty text, or the failure text: nothing is stored and no file at the name changes.
QString sfバックアップ(const QString& file, const QString& copy, int dataBaseNo);

// The remembered copy name of the data source ("" when none).
QString backupPath(int dataBaseNo);

// Compacts the file in place through "Brelmar_Kaimo_Temp.mdb" in its folder, holding it
// exclusively (a file in use elsewhere is refused and left as it was). "パスエラー" for a path
// without a folder.
QString sf最適化(const QString& file);

}  // namespace yearend
