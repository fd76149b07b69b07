/*
 * Builds the program's data files from SQL scripts held in the Qt resources. createDatabase makes
 * one file: it creates a .part database, lets fill run the scripts of its kind in one transaction,
 * closes it and renames it. ensureProgramFiles calls it for each wanted file that the folder lacks
 * and turns its exceptions into returned error lines.
 */
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "runtime/jet/Database.h"
#include "runtime/vb/Error.h"
#include "schema/CodesTables.h"
#include "schema/SqlScript.h"

namespace orvanta::schema {

namespace {

constexpr int32_t kFileError = -2147467259;

QString resourceText(const QString& name) {
    QFile file(QStringLiteral(":/orvanta/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(kFileError, QStringLiteral("スキーマ ") + name + QStringLiteral(" がありません"));
    return QString::fromUtf8(file.readAll());
}

// The scripts run in the order listed, so one that needs a table must follow the one that makes
// it.
QStringList scriptsOf(DataFile kind) {
    switch (kind) {
        case DataFile::Company:
            return {QStringLiteral("company.sql"), QStringLiteral("classification.sql"),
                    QStringLiteral("company_stock.sql")};
        case DataFile::Local:
            return {QStringLiteral("local.sql"), QStringLiteral("classification.sql"),
                    QStringLiteral("local_stock.sql")};
        case DataFile::Payables:
            return {QStringLiteral("payables.sql"), QStringLiteral("payables_stock.sql")};
        case DataFile::Codes:
            return {QStringLiteral("codes.sql"), QStringLiteral("codes_stock.sql")};
    }
    return {};
}

void runScript(jet::Database& db, const QString& name) {
    for (const QString& statement : splitJetScript(resourceText(name))) db.execute(statement);
}

// Doubles each single quote so that the value stays one SQL literal: O'Neil becomes 'O''Neil'.
QString sqlText(const QString& value) {
    QString quoted = value;
    return u'\'' + quoted.replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
}

void fill(jet::Database& db, DataFile kind, const CreateOptions& options) {
    jet::Transaction transaction(db);
    for (const QString& script : scriptsOf(kind)) runScript(db, script);
    if (kind == DataFile::Local) {
        const QString printer = options.printerName.isEmpty() ? kFallbackPrinter : options.printerName;
        // There is no WHERE clause, so every row of the table gets the printer. The scripts must
        // have run first, as they make the table.
        db.execute(QStringLiteral("UPDATE T_印刷の設定 SET T_印刷の設定.プリンタ名 = ") + sqlText(printer));
    }
    if (kind == DataFile::Codes && options.codes.present()) fillCodesTables(db, options.codes);
    // Runs after the rows are in, and also when the code lists are missing.
    if (kind == DataFile::Codes) runScript(db, QStringLiteral("codes_indexes.sql"));
    transaction.commit();
}

void removeIfPresent(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw vb::Error(kFileError, QStringLiteral("ファイルを削除できません: ") + path);
}

}  // namespace

void createDatabase(DataFile kind, const QString& path, const CreateOptions& options) {
    if (QFileInfo::exists(path))
        throw vb::Error(kFileError, QStringLiteral("ファイルが既にあります: ") + path);
    // Made under a temporary name, so that the file appears complete or not at all.
    const QString part = path + QStringLiteral(".part");
    // Clears what an interrupted run left behind. SQLite could take an old -wal file for part of
    // the new database.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        removeIfPresent(part + suffix);
    try {
        jet::Database db = jet::Database::create(part);
        fill(db, kind, options);
        db.close();
        jet::closeFile(part);  // the file complete in itself before it takes its name
    } catch (...) {
        // Unwinding has already destroyed db here. The file is closed before it is removed because
        // some platforms refuse to delete an open file.
        jet::closeFile(part);
        QFile::remove(part);
        throw;
    }
    // QFile::rename does not overwrite, so a file that has taken the name since the first check is
    // kept and the call fails.
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        throw vb::Error(kFileError, QStringLiteral("ファイルを作成できません: ") + path);
    }
}

QString ensureProgramFiles(const QString& folder, const ProgramFileOptions& options) {
    if (!QDir().mkpath(folder))
        return vb::errorLine(QStringLiteral("ensureProgramFiles"), kFileError,
                             QStringLiteral("フォルダを作成できません: ") + folder);
    CreateOptions create{options.printerName, CodesData::inFolder(options.codesFolder)};
    struct Wanted {
        QString file;
        DataFile kind;
    };
    QList<Wanted> wanted{{kSpareLocalFile, DataFile::Local}, {kTemplateFile, DataFile::Company}};
    // Without the code lists the codes database is left missing, so that a later start with the
    // lists in place makes it whole.
    if (create.codes.present()) wanted.append({kCodesFile, DataFile::Codes});
    QString result;
    const QDir dir(folder);
    for (const Wanted& w : wanted) {
        const QString path = dir.filePath(w.file);
        // Only the name is checked: a file that exists is left as it is, whatever it holds.
        if (QFileInfo::exists(path)) continue;
        try {
            createDatabase(w.kind, path, create);
        } catch (...) {
            // One failure adds its line to the result, and the loop goes on to the next file.
            const vb::Error e = vb::currentError();
            result +=
                vb::errorLine(QStringLiteral("ensureProgramFiles ") + w.file, e.number(), e.description());
        }
    }
    return result;
}

}  // namespace orvanta::schema
