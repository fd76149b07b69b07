#include "runtime/jet/HeldWorkFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "runtime/jet/FileNames.h"
#include "runtime/jet/JetError.h"

namespace jet {

namespace {

constexpr std::array<const char*, 3> kSidecars{"-journal", "-wal", "-shm"};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool wholeMatch(const QRegularExpression& pattern, const QString& text) {
    const QRegularExpressionMatch m = pattern.match(text, 0, QRegularExpression::NormalMatch,
                                                    QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() && m.capturedLength() == text.size();
}

// The file name the sidecar belongs to, or "" when the name is no sidecar's.
QString ownerOfSidecar(const QString& name) {
    for (const char* suffix : kSidecars) {
        const QLatin1String s(suffix);
        if (name.endsWith(s)) return name.chopped(s.size());
    }
    return {};
}

}  // namespace

HeldWorkFile::HeldWorkFile(QString path) : path_(std::move(path)) {
    if (const QString why = unusablePath(path_, kSidecarNameBytes); !why.isEmpty())
        raise(err::kFailed, u"作業ファイル '"_qs + path_ + u"' を作成できません。("_qs + why + u')');
    const QByteArray name = QFile::encodeName(path_);
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd_ < 0) raise(err::kFailed, u"作業ファイル '"_qs + path_ + u"' を作成できません。"_qs);
    struct stat held {};
    struct stat named {};
    // A sweep of another program may have removed the file before the lock was taken; a file that is
    // no longer the one at the path is not used.
    if (::flock(fd_, LOCK_EX) != 0 || ::fstat(fd_, &held) != 0 || ::stat(name.constData(), &named) != 0 ||
        !sameFile(held, named)) {
        ::close(fd_);
        raise(err::kFailed, u"作業ファイル '"_qs + path_ + u"' を作成できません。"_qs);
    }
}

HeldWorkFile::~HeldWorkFile() {
    removeWithSidecars(path_);
    ::close(fd_);
}

QString workFilePath(const QString& becomes, const QString& suffix) {
    const QFileInfo info(becomes);
    const int room = kFileNameBytes - 2 - int(QFile::encodeName(suffix).size()) - kSidecarNameBytes;
    return info.absolutePath() + u"/."_qs + cutToBytes(info.fileName(), room) + u'.' + suffix;
}

void removeWithSidecars(const QString& path) {
    QFile::remove(path);
    for (const char* suffix : kSidecars) QFile::remove(path + QLatin1String(suffix));
}

// The lock is held while the names go, so that a job that has just made the file and waits for its
// lock finds the name gone and gives the file up.
void removeUnlessHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removeWithSidecars(path);
    ::close(fd);
}

void removeUnheldWorkFiles(const QString& folder, const QRegularExpression& names) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (wholeMatch(names, name)) {
            removeUnlessHeld(dir.filePath(name));
            continue;
        }
        const QString owner = ownerOfSidecar(name);
        if (!owner.isEmpty() && wholeMatch(names, owner) && !QFileInfo::exists(dir.filePath(owner)))
            QFile::remove(dir.filePath(name));
    }
}

}  // namespace jet
