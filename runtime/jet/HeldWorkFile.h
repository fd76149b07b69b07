#pragma once

#include <QRegularExpression>
#include <QString>

namespace jet {

// A hidden file a job writes before its result is complete (a compaction's copy, a backup's copy, the
// next year's file). It is made new at the path (never over a file), owner-only, and held by a lock
// (flock) from its creation until the object goes: a running job holds its work file, a killed one
// holds nothing, which is how a later run of the job tells the two apart. Destruction removes the
// file and its SQLite sidecars; a file the job has already renamed into place is not there any more.
// The SQLite handles on the file are closed before the object goes (closing the lock's descriptor
// would otherwise end the process's SQLite locks on the file).
class HeldWorkFile {
public:
    // Raises vb::Error when the file cannot be made or was taken away before its lock was held.
    explicit HeldWorkFile(QString path);
    ~HeldWorkFile();
    HeldWorkFile(const HeldWorkFile&) = delete;
    HeldWorkFile& operator=(const HeldWorkFile&) = delete;

    const QString& path() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};

// The path of a work file beside the file it becomes: "." + that file's name + "." + suffix, the name
// cut (cutToBytes) so that the work file and its sidecars fit the file system whatever the name.
QString workFilePath(const QString& becomes, const QString& suffix);

// Removes the file and its "-journal", "-wal" and "-shm" sidecars.
void removeWithSidecars(const QString& path);

// Removes the work file with its sidecars unless a running job holds it.
void removeUnlessHeld(const QString& path);

// Removes the work files in the folder whose whole names match `names` and that no
// running job holds, with their sidecars, and the sidecars of such names whose file is gone. Files of
// other names, links and folders stay.
void removeUnheldWorkFiles(const QString& folder, const QRegularExpression& names);

}  // namespace jet
