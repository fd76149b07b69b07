#pragma once

#include <QString>

struct sqlite3;

namespace jet {

class HeldWorkFile;

// Writes a compacted copy of the source file to the target path (VACUUM INTO a hidden work copy in the
// target's folder, AutoNumber counters reset to each table's largest key). A new target is the work
// copy renamed; an existing database at the target must be free (error 3045 while any program has it
// open) and receives the copy in one atomic write under an exclusive lock; any other file there is
// replaced by the rename. On any failure the source and the target stay as they were and the work
// copy is gone. Raises vb::Error. The password is accepted and protects nothing.
void compactDatabase(const QString& source, const QString& target, const QString& password = {});

// Writes a compacted copy of the source into the job's new (empty) work file, as compactDatabase
// does into its own work copy.
void compactInto(const QString& source, const HeldWorkFile& work);

// Compacts a file onto itself: ExclusiveFile(path).compact(). Nothing is written to the work path: a
// work file that an older run left there is removed, as are the hidden work copies of killed
// compactions in the file's folder.
void compactInPlace(const QString& path, const QString& workPath, const QString& password = {});

// Exclusive use of a data file, held from construction to destruction: the file's exclusive lock on a
// handle of its own, so no connection of this or any other program reads or writes the file
// meanwhile (one that tries waits for its busy timeout, then fails with the "in use" error). The
// constructor closes the program's kept handles of the file and refuses with error 3045 when a
// connection of the program or of another program has the file open.
class ExclusiveFile {
public:
    explicit ExclusiveFile(const QString& path);
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Compacts the file in place (SQLite's VACUUM, the compacted image built in memory) and then
    // resets each AutoNumber counter to its table's largest key in one transaction. A failure or a
    // killed program leaves the file as it was or compacted, never between.
    void compact();
    // Puts the content of the work file into the file in one atomic write (a failure or a killed
    // program leaves the file as it was), then removes the work file.
    void replaceWith(const QString& workPath);

private:
    QString path_;
    sqlite3* db_ = nullptr;
};

// Removes the hidden work copies in the folder that compactions of any program left behind when they
// were killed; a copy whose compaction is still running is kept. Runs before every compaction and
// when the program opens a data file.
void removeStaleWorkCopies(const QString& folder);

// Jet's password change. SQLite files have no password: the file must open; nothing changes.
void changePassword(const QString& path, const QString& oldPassword, const QString& newPassword);

// Called with the finished work copy just before it is written into an existing file (tests damage
// it there to make the last step fail); nullptr restores the default of doing nothing.
using WorkCopyHook = void (*)(const QString& workCopy);
void setBeforeReplaceForTesting(WorkCopyHook hook);

}  // namespace jet
