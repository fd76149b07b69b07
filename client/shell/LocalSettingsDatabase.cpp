/*
 * Opens the local settings database at start-up, replaces it when it cannot serve, and writes its
 * settings tables out to files that a later start can load back. open probes the file: one with
 * registry rows is used as it is, one whose registry table is empty gets its rows from the files,
 * and a damaged or missing one gives way to a copy of the spare before the same reload. The
 * connection goes into gLocalConnection, which reloadSettingsFiles and saveSettingsFiles both use,
 * so saving needs a successful open first.
 */
#include "client/shell/LocalSettingsDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <filesystem>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "schema/Schema.h"

namespace local_settings {

namespace {

const QString kOpenName = QStringLiteral("sfGet情報PathOK ");
const QString kSaveName = QStringLiteral("sfSave_T_Brelmar_KaimoDataBase ");
const QString kRegistryTable = QStringLiteral("T_Brelmar_KaimoDataBase");
// Ten tries with a pause of 200 ms after each make about two seconds of waiting before the file
// counts as locked.
constexpr int kLockTries = 10;
constexpr int kLockPauseMs = 200;

// The order matters: reloadSettingsFiles pairs each entry with a step number by position.
const SettingsFile kFiles[] = {
    {QStringLiteral("T_Brelmar_KaimoDataBase"), QStringLiteral("T_Brelmar_KaimoDataBase.rec")},
    {QStringLiteral("T_FormControl値"), QStringLiteral("T_FormControlChiBrelmar_Kaimo.rec")},
    {QStringLiteral("T_Form位置"), QStringLiteral("T_FormIchiBrelmar_Kaimo.rec")},
    {QStringLiteral("T_印刷の設定"), QStringLiteral("T_PrinterBrelmar_Kaimo.rec")},
};

QString tableQuery(const QString& table) { return QStringLiteral("SELECT %1.* FROM %1;").arg(table); }

QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// The file is taken only when a look-up in the folder returns exactly its name.
bool presentExactly(const QString& folder, const QString& name) {
    // The name filter of entryList ignores letter case, while contains compares it, so a file
    // whose name differs only in case is not taken.
    return QDir(folder).entryList({name}, QDir::Files).contains(name);
}

enum class Health { Rows, Empty, Damaged, Locked };

bool isLock(int32_t number) { return number == jet::err::kLocked || number == jet::err::kFileInUse; }

// Opens the file and counts the registry rows. A lock held by another program is waited for a
// while; any other failure means the file cannot serve.
Health probe(const QString& path, const QString& password, std::shared_ptr<ado::Connection>& connection) {
    // A missing file counts as damaged, so that open puts a copy of the spare in its place.
    if (!QFileInfo::exists(path)) return Health::Damaged;
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        connection.reset();
        if (!sfGetConnect(connection, path, password).isEmpty()) return Health::Damaged;
        try {
            const auto rst =
                connection->execute(QStringLiteral("SELECT Count(*) AS N FROM %1;").arg(kRegistryTable));
            // Count(*) gives one row even for an empty table, so value(0) is there to read: 3
            // registry rows give Rows, 0 gives Empty.
            return vb::CLng(rst->value(0)) > 0 ? Health::Rows : Health::Empty;
        } catch (const vb::Error& e) {
            if (!isLock(e.number())) return Health::Damaged;
        }
        QThread::msleep(kLockPauseMs);
    }
    return Health::Locked;
}

// Drops the shared connection so that it no longer holds the file open when the file is renamed. A
// caller with a connection of its own must reset it first, or that one keeps the file in use.
void releaseLocal() {
    if (gLocalConnection && gLocalConnection->isOpen()) gLocalConnection->close();
    gLocalConnection.reset();
    jet::closeUnusedFiles();
}

// Moves the file and its journal files aside under a time-stamped name, so that nothing of a
// damaged settings database is lost.
void moveAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The journals move with the database because one left behind would lie beside the restored
    // copy as if it were its own. The suffix stays last, as in name.stamp.damaged-wal, so the
    // moved files still match each other.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString from = path + suffix;
        if (!QFileInfo::exists(from)) continue;
        std::error_code error;
        std::filesystem::rename(
            from.toStdString(),
            (path + QStringLiteral(".") + stamp + QStringLiteral(".damaged") + suffix).toStdString(), error);
        if (error)
            throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("ファイルを移動できません: ") + from);
    }
}

// Puts a copy of the spare database at the path: written beside it and renamed into place.
void restoreSpare(const QString& folder, const QString& path) {
    const QString spare = inFolder(folder, orvanta::schema::kSpareLocalFile);
    if (!QFileInfo::exists(spare))
        throw vb::Error(vb::err::kFileNotFound, QStringLiteral("予備のデータベースがありません: ") + spare);
    const QString work = path + QStringLiteral(".restoring");
    // QFile::copy does not overwrite, so a work file left by an interrupted restore has to go
    // first.
    QFile::remove(work);
    if (!QFile::copy(spare, work))
        throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("予備のデータベースを複写できません"));
    // The copy takes over the spare's permissions, and a read-only spare would otherwise give a
    // database that cannot be written.
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    std::error_code error;
    std::filesystem::rename(work.toStdString(), path.toStdString(), error);
    if (error)
        throw vb::Error(vb::err::kPathFileAccess, QStringLiteral("予備のデータベースを複写できません"));
}

// Replaces the rows of each settings table by those of its file, when the file is there.
QString reloadSettingsFiles(const QString& folder) {
    static const int steps[] = {-2, -3, -3, -4};
    int index = 0;
    for (const SettingsFile& entry : kFiles) {
        // The index moves on even when a file is absent, so the numbers stay paired: with only the
        // file of T_印刷の設定 present, its failure is still reported as -4.
        const int step = steps[index++];
        if (!presentExactly(folder, entry.file)) continue;
        auto fromFile = std::make_shared<ado::Recordset>();
        auto table = std::make_shared<ado::Recordset>();
        const QString copied = vb::trap(kOpenName, [&] {
            fromFile->open(inFolder(folder, entry.file), nullptr, ado::adOpenDynamic, ado::adLockOptimistic,
                           ado::adCmdFile);
            table->open(tableQuery(entry.table), gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
            return sfCopyRecordsetData(vb::Variant(fromFile), vb::Variant(table), vb::Variant());
        });
        if (fromFile->isOpen()) fromFile->close();
        // ADO refuses to close a recordset while an edit is pending, so after a copy that broke
        // off within a row the table is not closed here.
        if (table->isOpen() && table->editMode() == ado::adEditNone) table->close();
        if (!copied.isEmpty())
            return chainError(copied, kOpenName, step, QStringLiteral("sfCopyRecordset の呼び出しでエラー"));
    }
    return {};
}

void openCodes(const QString& folder, const QString& password) {
    const QString codes = inFolder(folder, orvanta::schema::kCodesFile);
    // The codes are not needed for open to succeed: on failure the user is told, gCodeConnection
    // is left empty and the start-up goes on.
    if (sfConnectOK(codes, password).isEmpty() && sfGetConnect(gCodeConnection, codes, password).isEmpty())
        return;
    gCodeConnection.reset();
    forms::msgBox(QStringLiteral("各種コード情報にアクセス出来ません"), forms::mb::OKOnly);
}

}  // namespace

const SettingsFile* settingsFiles(int& count) {
    count = static_cast<int>(std::size(kFiles));
    return kFiles;
}

QString open(const QString& folder, const QString& password, QString& localPath) {
    const QString path = inFolder(folder, orvanta::schema::kLocalFile);
    return vb::trap(kOpenName, [&]() -> QString {
        std::shared_ptr<ado::Connection> connection;
        const Health health = probe(path, password, connection);
        // A file that is merely in use must not be moved aside, so open fails here and leaves it
        // in place.
        if (health == Health::Locked) {
            releaseLocal();
            return dfSemCreate(kOpenName, jet::err::kLocked,
                               QStringLiteral("設定データベースが他のプログラムで使用中です"), QString());
        }
        bool reload = health == Health::Empty;
        if (health == Health::Damaged) {
            connection.reset();
            releaseLocal();
            moveAside(path);
            restoreSpare(folder, path);
            const QString reconnected = sfGetConnect(connection, path, password);
            if (!reconnected.isEmpty())
                return chainError(reconnected, kOpenName, -1,
                                  QStringLiteral("sfGetConnect の呼び出しでエラー"));
            reload = true;
        }
        // This comes before the reload, which opens its tables through gLocalConnection.
        gLocalConnection = connection;
        jet::markWorkFile(connection->database());
        localPath = path;
        if (reload) {
            const QString reloaded = reloadSettingsFiles(folder);
            if (!reloaded.isEmpty()) return reloaded;
        }
        openCodes(folder, password);
        return QString();
    });
}

QString saveSettingsFiles(const QString& folder) {
    return vb::trap(kSaveName, [&] {
        for (const SettingsFile& entry : kFiles) {
            const QString target = inFolder(folder, entry.file);
            // Writing beside the target and renaming keeps the previous file whole if the save
            // breaks off. Files renamed earlier in the loop keep their new contents.
            const QString work = target + QStringLiteral(".new");
            QFile::remove(work);
            auto rst = std::make_shared<ado::Recordset>();
            rst->open(tableQuery(entry.table), gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
            rst->save(work, ado::adPersistXML);
            rst->close();
            QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
            std::error_code error;
            std::filesystem::rename(work.toStdString(), target.toStdString(), error);
            if (error) {
                QFile::remove(work);
                throw vb::Error(vb::err::kPathFileAccess,
                                QStringLiteral("設定ファイルを書き込めません: ") + target);
            }
        }
        return QString();
    });
}

}  // namespace local_settings
