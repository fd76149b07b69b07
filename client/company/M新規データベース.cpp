/*
 * Creates the data file of a new company and enters it in the local registry. The template is
 * compacted into a work file with a unique name, which is filled with the company, its first
 * operator and its accounts, and only then renamed to its final name. After that come the registry
 * row and copies of the settings of the company in use. A guard object records what exists so far
 * and removes it unless the last step is reached, so the order of the steps and the updates of the
 * guard belong together.
 */
#include "client/company/M新規データベース.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Compact.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/FileNames.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "schema/Schema.h"

namespace newcompany {

namespace {

const QString kProcedure = QStringLiteral("sf新規データベース作成 ");
const QString kNoTemplate = QStringLiteral("元となるシステムファイルがありません");
constexpr int kHighestNumber = 10000;

// One list names the columns of both the target and the source, so each name must exist in both
// tables. The separator has to be a comma and one blank, because qualified splits on exactly that.
const char* kMainColumns =
    "主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, 借方欄名, 貸方欄名, 会計事務所コード, "
    "副科目設定, "
    "副科目集計, 副科目表示, 借方税区分, 貸方税区分, 税処理, 端数計算, 期首残高, 期末残高, 事業区分, "
    "Enabled, "
    "編集中, 非表示科目, 分類ID";
const char* kSubColumns =
    "副科目ID, 順番, コード, 主科目ID, 副科目名, ふりがな, 会計事務所コード, 期首残高, 期末残高, 借方税区分, "
    "貸方税区分, 税処理, 端数計算, 事業区分, Enabled, グループ, 主副コード";

// Puts the table name before each column: "副科目ID, 順番" for T_副科目Type1 becomes "T_副科目Type1.副科目ID,
// T_副科目Type1.順番".
QString qualified(const QString& table, const char* columns) {
    QStringList parts = QString::fromUtf8(columns).split(QStringLiteral(", "));
    for (QString& part : parts) part = table + u'.' + part;
    return parts.join(QStringLiteral(", "));
}

QString copyStatement(const QString& target, const QString& source, const char* columns) {
    return QStringLiteral("INSERT INTO ") + target + QStringLiteral(" ( ") + QString::fromUtf8(columns) +
           QStringLiteral(" ) SELECT ") + qualified(source, columns) + QStringLiteral(" FROM ") + source +
           u';';
}

// Year first keeps day and month from being swapped under regional settings: 1 April 2024 becomes
// #2024/04/01#.
QString dateLiteral(const QDate& date) { return u'#' + date.toString(QStringLiteral("yyyy/MM/dd")) + u'#'; }

// Leaves the creation from any depth; the catch in sf新規データベース作成 turns the step and text into the
// result string.
void fail(int step, const QString& text) { throw vb::Error(step, text); }

// Runs the statements on the work file; the first failure ends the creation.
void execute(const QString& file, const QStringList& statements) {
    for (const QString& sql : statements) {
        // Statements that already ran are not undone here. That is enough because the work file as
        // a whole is thrown away on failure.
        const QString r = sfCnExecute(sql, 0, file, gDBPassword);
        if (!r.isEmpty()) fail(-15, r.trimmed());
    }
}

// Count(*) returns a row even when nothing matches, so the value can be read without testing for
// an empty recordset.
bool numberTaken(int k) {
    return vb::CLng(gLocalConnection
                        ->execute(QStringLiteral(
                                      "SELECT Count(*) FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = ") +
                                  QString::number(k))
                        ->value(0)) > 0;
}

// The rows of the company file: its company row, first operator, accounts and system links.
void fill(const QString& file, const Request& request, const QDate& start) {
    // The period is twelve months less a day: a start of 2024/04/01 ends on 2025/03/31. It relies
    // on start being the first of a month.
    const QDate end = start.addMonths(12).addDays(-1);
    const QString period = QString::number(vb::CLng(vb::Val(request.決算期)));
    // Each table is emptied before it is filled, so rows that came with the template do not
    // remain. The INSERT values match their columns by position; for the operator this gives
    // number 1, ID 1 and all three rights, and 削除 becomes 2, which counts as in use because only 1
    // marks a deletion.
    execute(
        file,
        {QStringLiteral("DELETE T_会社情報.* FROM T_会社情報;"),
         QStringLiteral("INSERT INTO T_会社情報 ( 会社名, 会計期間開始日, 会計期間終了日, 決算期 ) SELECT ") +
             dfSQLValue(request.会社名) + QStringLiteral(" AS 式1, ") + dateLiteral(start) +
             QStringLiteral(" AS 式2, ") + dateLiteral(end) + QStringLiteral(" AS 式3, ") + period +
             QStringLiteral(" AS 式4;"),
         QStringLiteral("DELETE T_社員.* FROM T_社員;"),
         QStringLiteral(
             "INSERT INTO T_社員 ( 氏名, パスワード, 順番, 権限管理, 権限入力, 権限資料, 入力者, 変更日, "
             "ID, 社員コード, 削除 ) SELECT ") +
             dfSQLValue(request.入力者名) + QStringLiteral(" AS 式1, ") +
             dfSQLValue(request.入力者パスワード) +
             QStringLiteral(" AS 式2, 1 AS 式3, 1 AS 式4, 1 AS 式5, 1 AS 式6, 1 AS 式7, "
                            "Format(Now(),'yyyy/mm/dd') AS 式8, 1 AS 式9, 1 AS 式10, 2 AS 式11;"),
         QStringLiteral("DELETE T_主科目.* FROM T_主科目;"),
         copyStatement(
             QStringLiteral("T_主科目"),
             request.科目体系 == 1 ? QStringLiteral("T_主科目Type2") : QStringLiteral("T_主科目Type1"),
             kMainColumns),
         QStringLiteral("DELETE T_副科目.* FROM T_副科目;")});
    // Sub-accounts are copied only together with the Type1 main accounts. With 科目体系 1 the main
    // accounts come from Type2 and T_副科目 stays empty.
    if (request.科目体系 != 1)
        execute(file,
                {copyStatement(QStringLiteral("T_副科目"), QStringLiteral("T_副科目Type1"), kSubColumns)});

    vb::CollectionPtr links;
    const QString read = sfCreateCollectionBySQL(
        QStringLiteral(
            "SELECT T_システム科目.主科目ID, T_システム科目.勘定科目, T_主科目.小科目分類, T_主科目.主科目ID "
            "FROM T_システム科目 INNER JOIN T_主科目 ON (T_システム科目.勘定科目 = T_主科目.主科目名) AND "
            "(T_システム科目.分類ID = T_主科目.小科目分類);"),
        0, file, QString(), links, gDBPassword);
    if (!read.isEmpty()) fail(-16, read.trimmed());
    // The system links must point at the main accounts just copied, so they are matched again by
    // account name and classification. If the link for 現金 in classification 1 finds main account
    // 12, its 主科目ID becomes 12. A link without a matching account keeps the ID it had.
    for (int i = 1; i <= links->count(); ++i) {
        const vb::Variant& row = links->item(i);
        execute(file, {QStringLiteral("UPDATE T_システム科目 SET T_システム科目.主科目ID =") +
                       vb::CStr(row(3)) + QStringLiteral(" WHERE (((T_システム科目.勘定科目)=") +
                       dfSQLValue(row(1)) + QStringLiteral(") AND ((T_システム科目.分類ID)=") +
                       vb::CStr(row(2)) + QStringLiteral("));")});
    }
}

// Copies the saved rows of the company in use in one local table to the new number.
void copySettings(const QString& table, int k) {
    const QString from =
        QStringLiteral("SELECT * FROM %1 WHERE DataBaseNo = %2").arg(table).arg(gDataBase.DataBaseNo);
    std::shared_ptr<ado::Recordset> rows = gLocalConnection->execute(from);
    auto target = std::make_shared<ado::Recordset>();
    // Registry numbers start at 1, so this condition is meant to match no row: the recordset
    // provides the columns and is used only for adding.
    target->open(QStringLiteral("SELECT * FROM %1 WHERE DataBaseNo = -32768").arg(table), gLocalConnection,
                 ado::adOpenKeyset, ado::adLockOptimistic);
    for (; !rows->eof(); rows->moveNext()) {
        target->addNew();
        for (int f = 0; f < rows->fields().count(); ++f) {
            const vb::Variant value = rows->value(f);
            // A Null is not written, which leaves the field as addNew made it.
            if (!value.isNull()) target->setValue(rows->fields().item(f).name(), value);
        }
        // Has to follow the loop, which has just copied the old company's number into the same
        // field.
        target->setValue(QStringLiteral("DataBaseNo"), int16_t(k));
        target->update();
    }
    target->close();
}

// What a creation has made so far, removed again unless the creation completes.
struct Made {
    QString workFile;
    QString finalFile;
    int registered = -1;
    bool complete = false;

    // Runs on every way out of the creation. The settings rows go before the registry row they
    // belong to, and each delete has its own catch, so one failure neither stops the others nor
    // lets an error escape from the destructor.
    ~Made() {
        if (complete) return;
        if (registered >= 0) {
            for (const char* table : {"T_FormControl値", "T_Form位置", "T_Brelmar_KaimoDataBase"}) {
                try {
                    gLocalConnection->execute(QStringLiteral("DELETE FROM %1 WHERE DataBaseNo = %2")
                                                  .arg(QString::fromUtf8(table))
                                                  .arg(registered));
                } catch (const vb::Error& e) {
                    qWarning("removing a half-made registry row: %s", qPrintable(e.description()));
                }
            }
        }
        // Files still held open could resist removal, so they are released first. The -wal and
        // -shm names are the side files SQLite keeps next to a database.
        jet::closeUnusedFiles();
        for (const QString& file : {workFile, finalFile}) {
            if (file.isEmpty()) continue;
            for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file + QString::fromLatin1(suffix));
        }
    }
};

}  // namespace

// Max over an empty table gives one row holding Null, which becomes 0, so the first company gets
// 1; after a highest number of 7 the next is 8. An error gives -1, which the caller recognises as
// below 1.
int nextRegistryNumber() {
    return vb::trapValue<int>(-1, [] {
        const vb::Variant highest =
            gLocalConnection->execute(QStringLiteral("SELECT Max(DataBaseNo) FROM T_Brelmar_KaimoDataBase"))
                ->value(0);
        return int(vb::CLng(dfNullToZero(highest))) + 1;
    });
}

QString sf新規データベース作成(const Request& request, const QString& programFolder, QString& path,
                               int& number) {
    // Declared outside the try, so its cleanup runs after the catch has built the message and also
    // covers the early returns.
    Made made;
    // Raised before each stage and added to the message of a caught error: a failure while filling
    // the work file reports Step=5, one while copying settings Step=8.
    int step = 1;
    try {
        // The day is dropped, so a start date of 15 April is treated as 1 April.
        const QDate start(request.開始日.year(), request.開始日.month(), 1);
        const int n = nextRegistryNumber();
        if (n < 1) fail(-1, QStringLiteral("T_Brelmar_KaimoDataBaseが読めません"));

        ++step;
        const QString folder = programFolder + QStringLiteral("/mdb");
        if (const QString why = jet::unusablePath(companyFilePath(folder, n, request.会社名, request.決算期));
            !why.isEmpty())
            fail(-2, why);
        if (!QDir().mkpath(folder)) fail(-2, QStringLiteral("フォルダを作成できません: ") + folder);
        const QString templateFile = programFolder + u'/' + orvanta::schema::kTemplateFile;
        if (!QFileInfo(templateFile).isFile()) return kNoTemplate;

        ++step;
        int k = n;
        QString target = companyFilePath(folder, k, request.会社名, request.決算期);
        // A number is skipped if its file exists or the registry already has it, since a file can
        // remain without a row and a row without a file. The path is rebuilt for each new number.
        while (QFileInfo::exists(target) || numberTaken(k)) {
            if (k > kHighestNumber)
                return dfSemCreate(kProcedure, -3, QStringLiteral("NewDBNo Erro"), QString());
            target = companyFilePath(folder, ++k, request.会社名, request.決算期);
        }
        // The company name is part of the file name, so a path separator in it could place the
        // file outside the mdb folder. Comparing the resulting folder catches that before anything
        // is created.
        if (QFileInfo(target).absolutePath() != QFileInfo(folder).absoluteFilePath())
            fail(-3, QStringLiteral("ファイル名が不正です"));

        ++step;
        // The path is given to the guard before the file exists, so even a partly written copy is
        // removed.
        made.workFile = folder + QStringLiteral("/.new-") +
                        QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".mdb");
        const QString compacted = sfCompactDatabase(templateFile, made.workFile, gDBPassword);
        if (!compacted.isEmpty()) return kNoTemplate;
        vb::CollectionPtr version;
        // Reading a table from the fresh copy shows that it opens with gDBPassword and has the
        // expected content before it is filled.
        if (!sfCreateCollectionBySQL(QStringLiteral("SELECT * FROM カイモ;"), 0, made.workFile, QString(),
                                     version, gDBPassword)
                 .isEmpty())
            return kNoTemplate;

        ++step;
        fill(made.workFile, request, start);

        ++step;
        jet::closeUnusedFiles();
        // QFile::rename does not overwrite, so a file that appeared under this name after the
        // search makes it fail instead of being replaced.
        if (!QFile::rename(made.workFile, target))
            fail(-5, QStringLiteral("ファイルを作成できません: ") + target);
        made.workFile.clear();
        // Recorded only after the rename succeeded; otherwise the cleanup could delete a file that
        // this run did not create.
        made.finalFile = target;

        ++step;
        gLocalConnection->execute(
            QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, 会社名, 会計期間開始日, 決算期, "
                           "DataBaseType, M_MDB_Dir_Kaimo, M_ConnectionString_Kaimo) VALUES (") +
            QString::number(k) + QStringLiteral(", ") + dfSQLValue(request.会社名.trimmed()) +
            QStringLiteral(", ") + dateLiteral(start) + QStringLiteral(", ") +
            QString::number(vb::CLng(vb::Val(request.決算期))) + QStringLiteral(", 'A', ") +
            dfSQLValue(target) + QStringLiteral(", ") +
            dfSQLValue(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + target) +
            QStringLiteral(");"));
        // Set after the INSERT has gone through, so the cleanup never deletes registry rows for a
        // number this run failed to enter.
        made.registered = k;

        ++step;
        copySettings(QStringLiteral("T_FormControl値"), k);
        copySettings(QStringLiteral("T_Form位置"), k);

        // From here on the guard leaves everything in place. The output arguments are assigned
        // only now, so on failure the caller's path and number are unchanged.
        made.complete = true;
        path = target;
        number = k;
        return QString();
    } catch (const vb::Error& e) {
        return dfSemCreate(kProcedure, e.number(), e.description(), QString()) + QStringLiteral("Step=") +
               QString::number(step);
    }
}

}  // namespace newcompany
