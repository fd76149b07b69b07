#include "runtime/jet/Compaction.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "runtime/jet/Database.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/jet/SharedConnection.h"

namespace jet {

namespace {

// rename(2) replaces the target atomically; QFile::rename would refuse an existing target.
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

FileReplacer& replacer() {
    static FileReplacer current = &replaceFile;
    return current;
}

void removeWithSidecars(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + u"-wal"_qs);
    QFile::remove(path + u"-shm"_qs);
}

[[noreturn]] void inUse(const QString& path) {
    raise(err::kFileInUse, u"'"_qs + path + u"' を使用できません。ファイルは既に使用されています。"_qs);
}

// An empty file in the folder for VACUUM INTO to fill (owner-only, as every data file).
QString reserveTemporary(const QString& target) {
    const QFileInfo info(target);
    QTemporaryFile file(info.absolutePath() + u"/."_qs + info.fileName() + u".compact-XXXXXX"_qs);
    file.setAutoRemove(false);
    if (!file.open())
        raise(err::kFailed, u"'"_qs + target + u"' のフォルダに作業ファイルを作成できません。("_qs +
                                file.errorString() + u')');
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.fileName();
}

// Jet's compaction started each AutoNumber again after the table's largest key.
void resetCounters(const QString& path) {
    Database db = Database::open(path);
    QStringList tables;
    Query q = db.queryNative(u"SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'"_qs);
    if (!q.next()) return;
    q = db.queryNative(u"SELECT name FROM sqlite_sequence"_qs);
    while (q.next()) tables.append(q.value(0).asString());
    q = Query();
    Transaction tx(db);
    for (const QString& t : tables) {
        db.executeNative(u"UPDATE sqlite_sequence SET seq = (SELECT coalesce(max(rowid), 0) FROM "_qs +
                         quoteName(t) + u") WHERE name = '"_qs + QString(t).replace(u'\'', u"''"_qs) + u'\'');
    }
    tx.commit();
}

// A target that exists must be free: not open in the program, and its write-ahead log (if a
// crash left one) folded back into it by opening and closing it once.
void checkTargetFree(const QString& target) {
    const QFileInfo info(target);
    if (!info.exists()) return;
    if (SharedConnection::isOpen(info.canonicalFilePath())) inUse(target);
    if (QFile::exists(target + u"-wal"_qs)) {
        Database::open(target).close();
        if (QFile::exists(target + u"-wal"_qs)) inUse(target);
    }
}

}  // namespace

void compactDatabase(const QString& source, const QString& target, const QString& /*password*/) {
    if (target.isEmpty()) raise(err::kFailed, u"ファイル名が指定されていません。"_qs);
    Database db = Database::open(source);
    if (QFileInfo(target).exists() && QFileInfo(target).canonicalFilePath() == db.path()) inUse(target);
    const QString temporary = reserveTemporary(target);
    try {
        Query vacuum = db.queryNative(u"VACUUM INTO ?1"_qs);
        vacuum.bind(1, temporary);
        vacuum.next();
        vacuum = Query();
        db.close();
        resetCounters(temporary);
        checkTargetFree(target);
        if (!replacer()(temporary, target))
            raise(err::kFailed, u"'"_qs + target + u"' を置き換えられません。"_qs);
    } catch (...) {
        removeWithSidecars(temporary);
        throw;
    }
}

void compactInPlace(const QString& path, const QString& workPath, const QString& password) {
    const QFileInfo info(path);
    if (info.exists() && SharedConnection::isOpen(info.canonicalFilePath())) inUse(path);
    compactDatabase(path, workPath, password);
    replaceWithCopy(path, workPath);
}

void replaceWithCopy(const QString& path, const QString& copyPath) {
    checkTargetFree(path);
    if (!replacer()(copyPath, path)) raise(err::kFailed, u"'"_qs + path + u"' を置き換えられません。"_qs);
}

void changePassword(const QString& path, const QString& /*oldPassword*/, const QString& /*newPassword*/) {
    Database::open(path).close();
}

void setFileReplacerForTesting(FileReplacer r) { replacer() = r ? r : &replaceFile; }

}  // namespace jet
