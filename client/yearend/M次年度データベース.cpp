/*
 * Carries the open company into its next accounting year. The statements are run first, and the
 * table named by g決算書テーブル名 then supplies the opening balances for a new file, which is built under
 * a hidden work name, linked to its final name and entered in the local registry. Only then are
 * the statement tables dropped. An interrupted run leaves either a work file, which the next run
 * removes, or a complete unregistered file, which it registers. Settings and table names come from
 * globals, so the statements must belong to the company that is open.
 */
#include "client/yearend/M次年度データベース.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "client/yearend/FileHandle.h"
#include "common/M安全なプロシージャ_FileName.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Compaction.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/FileNames.h"
#include "runtime/jet/HeldWorkFile.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"
#include "schema/Schema.h"

namespace yearend {

namespace {

const QString kProcedure = QStringLiteral("sf次年度データベース作成2 ");
// The departments of the closing year's statements in department mode, by 順番.
const QString kFirstDepartment = QStringLiteral("1"), kLastDepartment = QStringLiteral("9999");
// The leading dot hides the work files and keeps them out of the Brelmar_Kaimo_No*.mdb search in
// registerLeftover.
const QString kWorkPrefix = QStringLiteral(".Brelmar_Kaimo_NextYear-");
constexpr int kHighestNumber = 10000;

// The closing year's tables the new file takes over whole (the template case).
const char* const kMasterTables[] = {"T_グループ", "T_会社情報",   "T_自動仕訳伝票", "T_自動仕訳伝票明細",
                                     "T_社員",     "T_主科目",     "T_主科目残高",   "T_税区分",
                                     "T_摘要",     "T_摘要登録",   "T_部門",         "T_部門間配賦",
                                     "T_副科目",   "T_副科目残高", "T_税率",         "T_システム科目"};

[[noreturn]] void fail(int code, const QString& text) { throw vb::Error(code, text); }

// ISO text such as 2025-03-31 sorts in date order, on which the comparison in
// refuseSidesWithoutDepartment relies.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

QDate dateOf(const vb::Variant& v) { return vb::toQDate(v); }

// The next 決算期 as typed: a whole number of 1 or more, else 0.
int termOf(const QString& typed) {
    // " 12 " gives 12; an empty text, "0", "-3" and "1.5" give 0.
    bool ok = false;
    const int term = typed.trimmed().toInt(&ok);
    return ok && term >= 1 ? term : 0;
}

// The registry row's number that names the file (canonical paths compared), or 0.
int registeredNumberOf(const QString& file) {
    // Canonical paths recognise one file under two spellings or through a link. The file must
    // exist, as a missing one has an empty canonical path; a registry row whose file is gone
    // therefore cannot match an existing file.
    const QString wanted = QFileInfo(file).canonicalFilePath();
    jet::Query q = gLocalConnection->database().queryNative(
        QStringLiteral("SELECT DataBaseNo, M_MDB_Dir_Kaimo FROM T_Brelmar_KaimoDataBase"));
    while (q.next()) {
        if (q.value(1).isNull()) continue;
        if (QFileInfo(vb::CStr(q.value(1))).canonicalFilePath() == wanted) return vb::CLng(q.value(0));
    }
    return 0;
}

bool numberTaken(int k) {
    jet::Query q = gLocalConnection->database().queryNative(
        QStringLiteral("SELECT Count(*) FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = ") +
        QString::number(k));
    q.next();
    return vb::CLng(q.value(0)) > 0;
}

int highestNumber() {
    jet::Query q = gLocalConnection->database().queryNative(
        QStringLiteral("SELECT Max(DataBaseNo) FROM T_Brelmar_KaimoDataBase"));
    q.next();
    // Max over an empty table is NULL, so the first number tried becomes 1.
    return q.value(0).isNull() ? 0 : vb::CLng(q.value(0));
}

// The work files of runs that were killed; those of runs still at work are held and stay.
void removeLeftoverWorkFiles(const QString& folder) {
    // The prefix is escaped because its dot would otherwise match any character.
    static const QRegularExpression names(QRegularExpression::escape(kWorkPrefix) +
                                          QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                         "[0-9a-f]{12}\\.mdb"));
    jet::removeUnheldWorkFiles(folder, names);
}

// The statement table's rows carried into the new file's opening balances.
void carryOpeningBalances(FileHandle& h, const QString& t, bool departments, int 前期ID, int 当期ID) {
    // The statement table is read from the attached closing file; the unqualified tables below are
    // those of the new file.
    const QString tt = QStringLiteral("closing.") + quoted(t);
    const QString balance = carriedBalance(QStringLiteral("t"));
    // Each mode fills only two of the four tables. The reset keeps last year's figures out of the
    // other two and out of 期末残高.
    for (const char* table : {"T_主科目", "T_副科目", "T_主科目残高", "T_副科目残高"})
        h.exec(QStringLiteral("UPDATE %1 SET 期首残高 = 0, 期末残高 = 0").arg(QString::fromUtf8(table)));
    const QString mainRows = QStringLiteral(" t.主科目の順番 < 10000 AND t.Type = 2 AND t.小科目分類 < 30 ");
    // The name is compared exactly, with both spaces in it.
    const QString subRows = QStringLiteral(
        " t.主科目の順番 < 10000 AND t.小科目分類 < 30 AND (t.Type = 1 OR (t.Type = 2 AND t.副科目名 <> '小  "
        "計')) ");
    if (departments) {
        // The statement table knows departments and accounts by 順番, the balance table by ID, so
        // T_部門 and T_主科目 translate between them. Sum over no rows is NULL, which COALESCE turns
        // into 0.
        h.exec(QStringLiteral(
                   "UPDATE T_主科目残高 SET 期首残高 = COALESCE((SELECT Sum(%3) FROM %1 t JOIN T_部門 d ON "
                   "t.部門の順番 = d.順番 JOIN T_主科目 m ON t.主科目の順番 = m.主科目の順番 WHERE d.ID = "
                   "T_主科目残高.部門ID AND m.主科目ID = T_主科目残高.主科目ID AND %2), 0)")
                   .arg(tt, mainRows, balance));
        // The same for sub-accounts, which are found by 主副コード instead of 順番.
        h.exec(QStringLiteral(
                   "UPDATE T_副科目残高 SET 期首残高 = COALESCE((SELECT Sum(%3) FROM %1 t JOIN T_部門 d ON "
                   "t.部門の順番 = d.順番 JOIN T_副科目 s ON t.主副コード = s.主副コード WHERE d.ID = "
                   "T_副科目残高.部門ID AND s.副科目ID = T_副科目残高.副科目ID AND %2), 0)")
                   .arg(tt, subRows, balance));
        // The closing year's unappropriated profit becomes the new year's profit brought forward,
        // department by department. It replaces the value and is not added to it: with 前期 500 and
        // 当期 800, 前期 becomes 800. A department without a 当期 row keeps what it has.
        h.exec(
            QStringLiteral(
                "UPDATE T_主科目残高 SET 期首残高 = COALESCE((SELECT u.期首残高 FROM T_主科目残高 u "
                "WHERE u.部門ID = T_主科目残高.部門ID AND u.主科目ID = ?2), 期首残高) WHERE 主科目ID = ?1"),
            {前期ID, 当期ID});
        // Must follow the update above, which still reads the 当期 balance.
        h.exec(QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = 0 WHERE 主科目ID = ?1"), {当期ID});
        return;
    }
    // The 当期 account is left out and so keeps the 0 set at the start; its balance goes to 前期ID
    // below.
    h.exec(QStringLiteral("UPDATE T_主科目 SET 期首残高 = COALESCE((SELECT Sum(%3) FROM %1 t WHERE "
                          "t.主科目の順番 = T_主科目.主科目の順番 AND %2), 0) WHERE 主科目ID <> ?1")
               .arg(tt, mainRows, balance),
           {当期ID});
    h.exec(QStringLiteral("UPDATE T_副科目 SET 期首残高 = COALESCE((SELECT Sum(%3) FROM %1 t WHERE "
                          "t.主副コード = T_副科目.主副コード AND %2), 0)")
               .arg(tt, subRows, balance));
    const QVariant unappropriated =
        h.value(QStringLiteral("SELECT t.残高 FROM %1 t JOIN T_主科目 m ON t.主科目の順番 = m.主科目の順番 "
                               "WHERE m.主科目ID = ?1 "
                               "AND t.Type = 2 AND t.主科目の順番 < 10000")
                    .arg(tt),
                {当期ID});
    // Replaces the amount the general update gave to 前期ID. When the statements have no such row,
    // that amount stays.
    if (unappropriated.isValid())
        h.exec(QStringLiteral("UPDATE T_主科目 SET 期首残高 = ?1 WHERE 主科目ID = ?2"),
               {unappropriated, 前期ID});
}

// The closing year's master tables, the columns both files know.
void copyMasters(FileHandle& h) {
    for (const char* name : kMasterTables) {
        const QString table = QString::fromUtf8(name);
        const QStringList target = h.columns(QStringLiteral("main"), table);
        const QStringList source = h.columns(QStringLiteral("closing"), table);
        QStringList common;
        // SQLite column names ignore case, so the comparison does too. A column that only the new
        // file has takes its default, and one that only the closing file has is dropped.
        for (const QString& c : target)
            if (source.contains(c, Qt::CaseInsensitive)) common << quoted(c);
        // No common column also means that the table is absent from one of the files. The error
        // rolls back the caller's transaction.
        if (common.isEmpty())
            fail(-4, QStringLiteral("sfCnCopyRecordsetData/") + table + QStringLiteral("の呼び出しでエラー"));
        const QString list = common.join(QStringLiteral(", "));
        // Rows the template brought along go first, so that they neither mix nor collide with the
        // company's own.
        h.exec(QStringLiteral("DELETE FROM main.") + quoted(table));
        h.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM closing.%1").arg(quoted(table), list));
    }
}

// The copy case: no slips, their counters from 1, no work tables of the closing year.
void emptySlips(FileHandle& h) {
    h.exec(QStringLiteral("DELETE FROM T_仕訳伝票明細"));
    h.exec(QStringLiteral("DELETE FROM T_仕訳伝票"));
    h.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name IN ('T_仕訳伝票明細', 'T_仕訳伝票')"));
    // The copy contains the statement tables as well. Only those in main are dropped;
    // carryOpeningBalances still reads the ones in closing.
    for (const QString& t : {g決算書テーブル名, g決算書仕訳データテーブル名})
        if (!t.isEmpty()) h.exec(QStringLiteral("DROP TABLE IF EXISTS main.") + quoted(t));
}

// What one run has decided, filled in step by step by sf次年度データベース作成2 and only read by the later
// stages. registerLeftover gets it before source, work, target and number are set. work and target
// share a folder, which publish needs.
struct Plan {
    QString closing;  // the open company file
    QString source;   // template or closing file
    bool templateCase = false;
    QString work, target;
    int number = 0;
    int 決算期 = 0;
    QDate start, end;
};

void buildWorkFile(const Plan& p, const jet::HeldWorkFile& work) {
    // The source is only read; all later changes go to the work file. p.work must be the path that
    // work holds.
    jet::compactInto(p.source, work);
    FileHandle h(p.work);
    h.attach(p.closing, QStringLiteral("closing"));
    {
        // The changes are committed together or not at all. The transaction has to end before the
        // DETACH, because SQLite does not detach a database that an open transaction has read.
        HandleTransaction tx(h);
        if (p.templateCase)
            copyMasters(h);
        else
            emptySlips(h);
        // Runs after the masters are in place: copyMasters would overwrite the new balances, and
        // the joins need the company's accounts and departments.
        carryOpeningBalances(h, g決算書テーブル名, g会社.部門設定 == 1, vb::CLng(g前期繰越利益ID),
                             vb::CLng(g当期未処分利益ID));
        // Also after copyMasters, which brings in the closing year's period with T_会社情報.
        h.exec(QStringLiteral("UPDATE T_会社情報 SET 会計期間開始日 = ?1, 会計期間終了日 = ?2, 決算期 = ?3"),
               {iso(p.start), iso(p.end), p.決算期});
        tx.commit();
    }
    h.exec(QStringLiteral("DETACH DATABASE closing"));
    if (h.integrity() != u"ok") fail(-3, QStringLiteral("CompactDatabaseX の呼び出しでエラー"));
    // publish links only the main file, so content still in the WAL has to be moved into it first.
    h.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// Renames the complete work file onto the free final name; a file there is never replaced.
void publish(const Plan& p) {
    jet::closeFile(p.work);
    flushToDisk(p.work);
    // link() fails when the name exists, where rename() would replace the file. This still holds
    // if another program took the name after it was found free.
    if (::link(QFile::encodeName(p.work).constData(), QFile::encodeName(p.target).constData()) != 0)
        fail(-4, QStringLiteral("ファイルを作成できません: ") + p.target);
    // The content lives on under the target name; only the work name goes.
    jet::removeWithSidecars(p.work);
    flushToDisk(QFileInfo(p.target).absolutePath());
}

// The registry row and the screen settings of the new number, in one local transaction.
void registerFile(const QString& path, int k, int 決算期, const QDate& start) {
    jet::Database& local = gLocalConnection->database();
    jet::Transaction tx(local);
    sqlite3* db = local.handle();
    QStringList columns, values;
    jet::Query cols =
        local.queryNative(QStringLiteral("SELECT name FROM pragma_table_info('T_Brelmar_KaimoDataBase')"));
    // The position in this list is the parameter number less one: 決算期 is at index 5 and takes ?6.
    // The order must match the values bound below, where ?8 is the current data source.
    const QStringList replaced{QStringLiteral("DataBaseNo"),      QStringLiteral("DataBaseType"),
                               QStringLiteral("M_MDB_Dir_Kaimo"), QStringLiteral("M_ConnectionString_Kaimo"),
                               QStringLiteral("会計期間開始日"),  QStringLiteral("決算期"),
                               QStringLiteral("BackUpPass")};
    while (cols.next()) {
        const QString c = vb::CStr(cols.value(0));
        columns << quoted(c);
        const int i = replaced.indexOf(c);
        // A column outside the list is copied from the current row, so columns added to the table
        // later are carried over without a change here.
        values << (i < 0 ? quoted(c) : u'?' + QString::number(i + 1));
    }
    execBound(
        db,
        QStringLiteral(
            "INSERT INTO T_Brelmar_KaimoDataBase (%1) SELECT %2 FROM T_Brelmar_KaimoDataBase WHERE "
            "DataBaseNo = ?8")
            .arg(columns.join(u','), values.join(u',')),
        {k, QStringLiteral("A"), path, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path,
         iso(start), 決算期, QString(), int(gDataBase.DataBaseNo)});
    // The new number starts with the screen settings of the current data source.
    for (const char* name : {"T_FormControl値", "T_Form位置"}) {
        const QString table = QString::fromUtf8(name);
        QStringList all;
        jet::Query q =
            local.queryNative(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
        while (q.next()) all << quoted(vb::CStr(q.value(0)));
        QStringList picked = all;
        // The anchors and quotes confine the replacement to the column named exactly DataBaseNo,
        // which takes the new number.
        picked.replaceInStrings(QRegularExpression(QStringLiteral("^\"DataBaseNo\"$")), QStringLiteral("?1"));
        const QString where =
            table == u"T_Form位置" ? QStringLiteral(" AND Coalesce(FormName, '') <> ''") : QString();
        execBound(db,
                  QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE DataBaseNo = ?2%4")
                      .arg(table, all.join(u','), picked.join(u','), where),
                  {k, int(gDataBase.DataBaseNo)});
    }
    tx.commit();
}

// A complete next-year file of this company that an interrupted run renamed into place but did not
// register: registered now. True when one was found.
bool registerLeftover(const QString& folder, const Plan& p, NextYearResult& result) {
    static const QRegularExpression numbered(QStringLiteral("^Brelmar_Kaimo_No(\\d+)_"));
    for (const QString& file :
         QDir(folder).entryList({QStringLiteral("Brelmar_Kaimo_No*.mdb")}, QDir::Files)) {
        const auto m = numbered.match(file);
        if (!m.hasMatch()) continue;
        const int k = m.captured(1).toInt();
        const QString path = QDir(folder).filePath(file);
        // The name is rebuilt from the number, company name and 決算期. A file of another company or
        // another year gives a different path and is passed over.
        if (filename::companyFilePath(folder, k, g会社.会社名, QString::number(p.決算期)) != path) continue;
        if (registeredNumberOf(path) != 0 || numberTaken(k)) continue;
        bool complete = false;
        // A file that cannot be opened or queried does not stop the run; it is logged and the
        // search goes on.
        try {
            FileHandle h(path);
            // The name alone is not enough: the content must be intact and hold the expected 決算期.
            complete = h.integrity() == u"ok" &&
                       h.value(QStringLiteral("SELECT 決算期 FROM T_会社情報")).toInt() == p.決算期;
        } catch (const vb::Error& e) {
            qWarning("a next-year file that does not open: %s", qPrintable(e.description()));
        }
        if (!complete) continue;
        registerFile(path, k, p.決算期, p.start);
        result.path = path;
        result.number = k;
        return true;
    }
    return false;
}

}  // namespace

// 29 February becomes 28 February when the next year has no such day: 2024-02-29 gives 2025-02-28.
QDate oneYearLater(const QDate& date) { return date.addYears(1); }

QString sf次年度データベース作成2(const NextYearRequest& request, NextYearResult& result) {
    Plan p;
    // Appended to the failure text as "Step=n": 1 checks, 2 leftovers, 3 number and name, 4
    // building, 5 publishing, 6 registering, 7 dropping the statement tables.
    int step = 1;
    try {
        p.closing = gDataBase.M_MDB_Dir_Kaimo;
        if (gDataBase.M_MDBorSQL_Kaimo != 0) return QStringLiteral("mdbのみ対応");
        // The name is empty until statements exist, and again after dropStatementTables, so a
        // second call ends here.
        if (g決算書テーブル名.isEmpty()) fail(-14, QStringLiteral("決算書のデータがありません"));
        // registerFile copies the current registry row, and without that row its INSERT would add
        // nothing and raise no error.
        if (!numberTaken(gDataBase.DataBaseNo)) fail(-1, QStringLiteral("sfCreateCollectionBySQL Err"));
        const QString folder = QFileInfo(p.closing).absolutePath();
        if (!p.closing.contains(u'/') || !QFileInfo(folder).isDir())
            fail(-4, QStringLiteral("接続先データベースPathエラー"));
        p.決算期 = termOf(request.決算期);
        if (p.決算期 == 0) fail(-4, QStringLiteral("決算期が不正です"));
        p.start = oneYearLater(dateOf(g会社.会計期間開始日));
        p.end = oneYearLater(dateOf(g会社.会計期間終了日));

        ++step;
        removeLeftoverWorkFiles(folder);
        // A leftover completes this run: it is registered, the statement tables are dropped as at
        // the normal end, and nothing new is built.
        if (registerLeftover(folder, p, result)) {
            dropStatementTables(p.closing);
            return QString();
        }

        ++step;
        p.number = highestNumber() + 1;
        p.target = filename::companyFilePath(folder, p.number, g会社.会社名, QString::number(p.決算期));
        // A file can exist without its number being registered, so both are checked. With 7 as the
        // highest number, 8 is tried first, then 9 if a file already has the name for 8.
        while (QFileInfo::exists(p.target) || numberTaken(p.number)) {
            if (p.number > kHighestNumber) return QStringLiteral("NewDBNo Erro");
            p.target = filename::companyFilePath(folder, ++p.number, g会社.会社名, QString::number(p.決算期));
        }
        if (const QString why = jet::unusablePath(p.target); !why.isEmpty()) fail(-4, why);

        ++step;
        const QString templateFile = QDir(request.programFolder).filePath(orvanta::schema::kTemplateFile);
        // With a template the new file starts from it and takes over the masters; otherwise it is
        // a copy of the closing file with the slips removed.
        p.templateCase = !request.programFolder.isEmpty() && QFileInfo(templateFile).isFile();
        p.source = p.templateCase ? templateFile : p.closing;
        // Placed in the target's folder because a hard link cannot cross file systems.
        p.work = QDir(folder).filePath(kWorkPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                       QStringLiteral(".mdb"));
        const jet::HeldWorkFile work(p.work);  // held while this run builds it; its name goes with the run
        buildWorkFile(p, work);

        ++step;
        publish(p);

        ++step;
        try {
            registerFile(p.target, p.number, p.決算期, p.start);
        } catch (...) {
            jet::closeFile(p.target);
            jet::removeWithSidecars(p.target);
            throw;
        }

        // Dropped only now, because every earlier failure leaves the balances available for a new
        // run.
        ++step;
        dropStatementTables(p.closing);
        result.path = p.target;
        result.number = p.number;
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(kProcedure, e.number(), e.description(), QString()) + QStringLiteral("Step=") +
               QString::number(step);
    }
}

void df条件設定(int16_t taxExcluded) {
    // Condition set 6 is the one runStatements hands to the engine. It is shared, so the limits
    // are set to null here to clear what an earlier use left.
    検索条件DataType& r = *df検索条件(6);
    r.部門ツリーキー.clear();
    for (vb::Variant* v :
         {&r.伝票番号From, &r.伝票番号To, &r.部門From, &r.部門To, &r.主科目From, &r.主科目To, &r.副科目From,
          &r.副科目To, &r.主副コードFrom, &r.主副コードTo, &r.金額From, &r.金額To})
        *v = vb::Variant::null();
    r.部門リスト.assign(1, vb::Variant());
    r.仕訳タイプ = 0;
    r.仕訳タイプTo = 0;
    r.日付From = g会社.会計期間開始日;
    r.日付To = g会社.会計期間終了日;
    // For 業者区分 2 the caller's tax choice is ignored.
    r.税抜税込 = g会社.業者区分 == 2 ? int16_t(3) : taxExcluded;
    // refuseSidesWithoutDepartment uses the same two limits, so its check covers the same
    // departments as the statements.
    if (g会社.部門設定 == 1) {
        r.部門From = vb::Variant(kFirstDepartment);
        r.部門To = vb::Variant(kLastDepartment);
    }
    r.出力種別 = 9;
}

QString refuseSidesWithoutDepartment() {
    // Balances are carried per department only in department mode; otherwise a line without one
    // needs no check.
    if (g会社.部門設定 != 1) return QString();
    return vb::trap(QStringLiteral("sf部門なし明細の確認 "), [&]() -> QString {
        const QString departments =
            QStringLiteral("(SELECT ID FROM T_部門 WHERE グループ = 0 AND 順番 BETWEEN %1 AND %2)")
                .arg(kFirstDepartment, kLastDepartment);
        // Each side is filtered on a scan of its own, so that only the few sides found meet their
        // slips and accounts. The date (ISO text) is compared byte by byte and kept off its index,
        // which would fetch nearly every line one by one.
        const auto side = [&](const QString& prefix, const QString& sign) {
            // The minus sign for 貸方 makes the total debit less credit. NULL is tested separately
            // because NULL NOT IN (...) is itself NULL and would let the line slip through the
            // filter.
            return QStringLiteral(
                       "SELECT d.ID, d.%1主科目ID AS 主科目ID, %2d.%1税込金額 AS 金額 FROM T_仕訳伝票明細 d "
                       "WHERE (d.%1部門ID IS NULL OR d.%1部門ID NOT IN %3) AND d.削除 = 2 AND +d.日付 < ?1 "
                       "COLLATE BINARY")
                .arg(prefix, sign, departments);
        };
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        // Amounts that cancel out within an account are not reported: 借方 500 and 貸方 500 total 0
        // and fall to the HAVING clause.
        jet::Query q = company.queryNative(
            QStringLiteral(
                "SELECT m.主科目名, TOTAL(x.金額) FROM (%1 UNION ALL %2) x INNER JOIN T_仕訳伝票 h "
                "ON h.ID = x.ID INNER JOIN T_主科目 m ON m.主科目ID = x.主科目ID WHERE h.削除 = 2 "
                "GROUP BY m.主科目の順番, m.主科目名 HAVING TOTAL(x.金額) <> 0 ORDER BY "
                "m.主科目の順番")
                .arg(side(QStringLiteral("借方"), QString()),
                     side(QStringLiteral("貸方"), QStringLiteral("-"))));
        // The limit is the day after the period ends. For an end of 2025-03-31 the test is below
        // "2025-04-01", which also takes a text with a time on the last day. There is no lower
        // limit. Both halves of the union share ?1.
        q.bind(1, vb::Variant(iso(dateOf(g会社.会計期間終了日).addDays(1))));
        QStringList accounts;
        while (q.next()) {
            const vb::Currency net = vb::CCur(q.value(1));
            // A net of -1200 is shown as 貸方 1,200円.
            accounts << QStringLiteral("%1 %2 %3円")
                            .arg(vb::CStr(q.value(0)),
                                 net > vb::Currency() ? QStringLiteral("借方") : QStringLiteral("貸方"),
                                 vb::Format(vb::Variant(net > vb::Currency() ? net : -net),
                                            QStringLiteral("#,##0")));
        }
        if (accounts.isEmpty()) return QString();
        return QStringLiteral(
                   "部門が入力されていない明細があるため、部門別に繰り越せません。\n%1\n"
                   "これらの明細に部門を入力してから、もう一度実行してください。")
            .arg(accounts.join(u'\n'));
    });
}

QString runStatements(int16_t taxExcluded) {
    // The conditions must be set before the engine is given set 6.
    df条件設定(taxExcluded);
    CB伝票検索 engine;
    engine.条件データ(6);
    engine.集計範囲の選択 = g会社.部門設定 == 1 ? 2 : 1;
    engine.setProgress(false);
    return engine.sfデータ作成();
}

QString sf年度繰越処理(const NextYearRequest& request, int16_t taxExcluded, NextYearResult& result) {
    // The 決算期 is one of the run's conditions: a box left empty or holding 0 is refused with them,
    // before the statements are run.
    if (termOf(request.決算期) == 0) return QStringLiteral("条件設定に不備があります");
    // Checked before the statements are run, so a refusal costs no engine run and leaves their
    // tables as they were.
    if (QString refused = refuseSidesWithoutDepartment(); !refused.isEmpty()) return refused;
    const QString statements = runStatements(taxExcluded);
    // Any text from the engine is a failure. The next step reads the tables it makes, so it must
    // not start.
    if (!statements.isEmpty()) return statements;
    return sf次年度データベース作成2(request, result);
}

QString carriedBalance(const QString& alias) {
    // Turns the sign when 貸借区分 ends in "-": 残高 300 is carried as -300. A NULL 貸借区分 falls to ELSE
    // and leaves the balance as it is.
    return QStringLiteral("(CASE WHEN substr(%1.貸借区分, -1) = '-' THEN -%1.残高 ELSE %1.残高 END)")
        .arg(alias);
}

void dropStatementTables(const QString& file) {
    // Pointers are used so that the globals themselves are cleared; a name kept after the drop
    // would let a later run read a table that no longer exists.
    for (QString* name : {&g決算書テーブル名, &g決算書仕訳データテーブル名}) {
        if (!name->isEmpty()) dfDeleteTable(file, *name, gDBPassword);
        name->clear();
    }
}

}  // namespace yearend
