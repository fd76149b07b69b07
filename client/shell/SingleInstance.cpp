#include "client/shell/SingleInstance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString& folder) {
    QDir().mkpath(folder);
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("orvanta.lock")));
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) return;
    m_first = m_lock->error() != QLockFile::LockFailedError;
}
