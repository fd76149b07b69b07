/*
 * Looks after an existing company file: clears it, copies it to a backup or compacts it. The three
 * jobs are independent and report by text, empty on success. The backup is built under a temporary
 * name, and its final path is kept in the local registry table, from which backupPath reads it
 * back.
 */
#include "client/yearend/Mデータ保守.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cstdio>

#include "client/context/ProgramGlobals.h"
#include "client/yearend/FileHandle.h"
#include "common/M安全なプロシージャ_Compact.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/FileNames.h"
#include "runtime/jet/HeldWorkFile.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace yearend {

QString sf初期化(const QString& file, bool slips, bool balances) {
    if (!slips && !balances) return QString();
    return vb::trap(QStringLiteral("sf初期化 "), [&]() -> QString {
        jet::Database db = jet::Database::open(file, gDBPassword);
        jet::Transaction tx(db);
        if (slips) {
            // The lines go before their headers, so that no line is left without its header at any
            // point.
            db.executeNative(QStringLiteral("DELETE FROM T_仕訳伝票明細"));
            db.executeNative(QStringLiteral("DELETE FROM T_仕訳伝票"));
            // SQLite keeps AUTOINCREMENT counters when rows are deleted; without this the next
            // slip would continue from the old highest ID instead of starting at 1.
            db.executeNative(
                QStringLiteral("DELETE FROM sqlite_sequence WHERE name IN ('T_仕訳伝票明細', 'T_仕訳伝票')"));
        }
        if (balances) {
            // The two 残高 tables hold the balances per department, the other two those per account,
            // so both levels are reset together.
            for (const char* table : {"T_主科目", "T_副科目", "T_主科目残高", "T_副科目残高"})
                db.executeNative(
                    QStringLiteral("UPDATE %1 SET 期首残高 = 0, 期末残高 = 0").arg(QString::fromUtf8(table)));
        }
        tx.commit();
        return QString();
    });
}

namespace {

// The hidden copies backups write beside their copy: ".name.backup-" and a UUID.
const QRegularExpression& backupWorkNames() {
    // QUuid prints lowercase hex in groups of 8-4-4-4-12 digits, which the pattern follows. It
    // must change together with the "backup-" name built in sfバックアップ.
    static const QRegularExpression names(
        QStringLiteral("\\..+\\.backup-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    return names;
}

}  // namespace

// The comparison is case-sensitive: "a.mdb" passes, "a.MDB" leads to the question.
bool needsExtensionQuestion(const QString& name) { return !name.endsWith(QStringLiteral("mdb")); }

QString backupPath(int dataBaseNo) {
    return vb::trapValue<QString>(QString(), [&] {
        jet::Query q = gLocalConnection->database().queryNative(
            QStringLiteral("SELECT BackUpPass FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = ") +
            QString::number(dataBaseNo));
        return q.next() && !q.value(0).isNull() ? vb::CStr(q.value(0)) : QString();
    });
}

QString backupPathProblem(const QString& copy) {
    if (const QString why = jet::unusablePath(copy); !why.isEmpty()) return why;
    const QFileInfo target(copy);
    // An existing folder is refused too, because a file cannot be renamed over it.
    if (copy.trimmed().isEmpty() || target.isDir() || !target.absoluteDir().exists())
        return QStringLiteral("パスが見つかりません。");
    return {};
}

QString sfバックアップ(const QString& file, const QString& copy, int dataBaseNo) {
    return vb::trap(QStringLiteral("sfコピー "), [&]() -> QString {
        if (const QString why = backupPathProblem(copy); !why.isEmpty()) throw vb::Error(76, why);
        const QFileInfo target(copy);
        // Canonical paths also catch a link to the source. A copy that does not exist yet has an
        // empty canonical path and so never equals the source.
        if (QFileInfo(file).canonicalFilePath() == target.canonicalFilePath())
            throw vb::Error(70, QStringLiteral("コピー元と同じファイルには書き込めません。"));
        jet::removeUnheldWorkFiles(target.absolutePath(), backupWorkNames());
        // The work file lies in the copy's own folder, since rename works only within one file
        // system.
        const jet::HeldWorkFile work(jet::workFilePath(
            target.absoluteFilePath(),
            QStringLiteral("backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces)));
        {
            // The handle is closed at the end of this block, before the work file is flushed and
            // renamed. VACUUM INTO writes a complete database, including what is still in the
            // source's WAL.
            FileHandle h(file);
            h.exec(QStringLiteral("VACUUM INTO ?1"), {work.path()});
        }
        // Flushed before the rename, or a power failure could leave the final name pointing at
        // content that never reached the disk.
        flushToDisk(work.path());
        jet::closeFile(target.absoluteFilePath());
        if (std::rename(QFile::encodeName(work.path()).constData(),
                        QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            throw vb::Error(70, QStringLiteral("'") + copy + QStringLiteral("' に書き込めません。"));
        // Sidecars left here would belong to the replaced file, and SQLite must not pair them with
        // the new one.
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(target.absoluteFilePath() + QString::fromLatin1(suffix));
        flushToDisk(target.absolutePath());
        // Stored last, so that BackUpPass changes only after the copy is in place.
        execBound(gLocalConnection->database().handle(),
                  QStringLiteral("UPDATE T_Brelmar_KaimoDataBase SET BackUpPass = ?1 WHERE DataBaseNo = ?2"),
                  {copy, dataBaseNo});
        return QString();
    });
}

QString sf最適化(const QString& file) {
    // "/data/a.mdb" is compacted through "/data/Brelmar_Kaimo_Temp.mdb".
    const int slash = file.lastIndexOf(u'/');
    if (file.isEmpty() || slash < 0) return QStringLiteral("パスエラー");
    return sfCompactDB(file, file.left(slash + 1) + QStringLiteral("Brelmar_Kaimo_Temp.mdb"), gDBPassword);
}

}  // namespace yearend
