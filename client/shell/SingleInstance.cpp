/*
 * Settles in the constructor whether this process is the first copy, by trying a lock file in the
 * folder without waiting.
 */
#include "client/shell/SingleInstance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString& folder) {
    QDir().mkpath(folder);
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("orvanta.lock")));
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return;
    first_ = lock_->error() != QLockFile::LockFailedError;
}
