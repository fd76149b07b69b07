// The ledger print's page layout on slipgen's company beside the bare SQLite statements of the same
// result: the ledger run (output kind 6) of every main account over the year is built once, then
//   the print's layout of all its accounts (renumbering, opening rows, carried pairs)   <= 3x bare
//   bare: one UPDATE with row_number() and two INSERT ... SELECT with window sums
// each starting from the same copy of the engine's rows.
//   ledger_print_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/slipgen/SlipGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/帳面ページ.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "ledger_print_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        fail("sql", text);
    }
}

long long count(sqlite3* db, const char* sql) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) != SQLITE_OK)
        fail("count", QString::fromUtf8(sqlite3_errmsg(db)));
    long long n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
    sqlite3_finalize(q);
    return n;
}

// The engine's ledgers of every main account over the year, as the print runs them.
void runLedgers() {
    検索条件DataType& r = udt帳面印刷条件;
    r = {};
    r.出力種別 = 6;
    r.日付From = vb::Variant::date(QDate(2019, 4, 1));
    r.日付To = vb::Variant::date(QDate(2020, 3, 31));
    r.貸借選択 = 1;
    r.税抜税込 = 2;
    r.個別表示 = 2;
    r.部門リスト.assign(1, vb::Variant());
    r.主科目From = u"1"_qs;
    r.主科目To = u"9999"_qs;
    CB伝票検索 engine;
    engine.条件データ(5);
    engine.帳面表示条件 = 1;
    if (const QString result = engine.sfデータ作成(); !result.isEmpty()) fail("ledger run", result);
}

// Puts the engine's rows back as they were before a layout.
void restore(sqlite3* db) {
    exec(db,
         "BEGIN; DELETE FROM T_帳面表示データ; INSERT INTO T_帳面表示データ SELECT * FROM bench_copy; "
         "COMMIT;");
}

// The same layout in plain SQL: positions by row_number(), the opening rows, and the carried pairs
// after every 27th row that more rows follow, with the sums since the last month total.
double bare(sqlite3* db) {
    QElapsedTimer clock;
    clock.start();
    exec(db, "BEGIN;");
    exec(db,
         "UPDATE T_帳面表示データ SET 順番 = w.rn + 1 FROM (SELECT rowid AS r, row_number() OVER (PARTITION "
         "BY "
         "主科目の順番 ORDER BY 日付, 行タイプ, ID, 順番) AS rn FROM T_帳面表示データ) AS w WHERE "
         "T_帳面表示データ.rowid = w.r;");
    exec(
        db,
        "WITH r AS (SELECT 主科目の順番 AS k, 順番 AS o, 残高 AS b, 借方金額 AS d, 貸方金額 AS c, "
        "instr(相手主科目, '月 計') > 0 AS total, count(*) OVER (PARTITION BY 主科目の順番) AS n FROM "
        "T_帳面表示データ), g AS (SELECT *, coalesce(sum(total) OVER (PARTITION BY k ORDER BY o ROWS BETWEEN "
        "UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS grp FROM r), s AS (SELECT k, o, n, b, total, sum(d) "
        "OVER "
        "(PARTITION BY k, grp ORDER BY o) AS sd, sum(c) OVER (PARTITION BY k, grp ORDER BY o) AS sc FROM g) "
        "INSERT INTO T_帳面表示データ (順番, 相手主科目, 残高, 借方金額, 貸方金額, 主科目の順番, 主副コード) "
        "SELECT o + p.f, p.x, coalesce(b, 0), CASE WHEN total THEN 0 ELSE sd END, CASE WHEN total THEN 0 "
        "ELSE sc "
        "END, k, '' FROM s, (SELECT 0.5 AS f, '次項へ繰越' AS x UNION ALL SELECT 0.6, '前項より繰越') AS p "
        "WHERE (o - 1) % 27 = 0 AND o - 1 < n;");
    exec(db,
         "INSERT INTO T_帳面表示データ (順番, 日付, 相手主科目, 残高, 主科目の順番, 主副コード) SELECT 1, "
         "'2019-04-01', '繰越', 開始残高, 主科目の順番, '' FROM T_残高参照 WHERE 帳簿No = 6 AND 主科目の順番 "
         "IN "
         "(SELECT 主科目の順番 FROM T_帳面表示データ);");
    exec(db, "COMMIT;");
    return msSince(clock);
}

double program() {
    QElapsedTimer clock;
    clock.start();
    sf帳面ページ割付全科目(6, udt帳面印刷条件.日付From, false, {});
    return msSince(clock);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SlipGenOptions options;
    if (argc > 1) options.lines = QString::fromLocal8Bit(argv[1]).toInt();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"slipgen.mdb"_qs);
    const QString local = QDir(dir.path()).filePath(u"local.mdb"_qs);
    std::printf("ledger_print_bench: writing %d lines...\n", options.lines);
    generateSlips(path, options);
    jet::closeUnusedFiles();
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_qs + local);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);
    runLedgers();

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(local.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("open", local);
    sqlite3_busy_timeout(db, 5000);
    jet::registerJetFunctions(db);
    exec(db, "CREATE TABLE bench_copy AS SELECT * FROM T_帳面表示データ;");
    const long long rows = count(db, "SELECT count(*) FROM bench_copy");
    const long long accounts = count(db, "SELECT count(*) FROM T_残高参照 WHERE 帳簿No = 6");

    double best = 1e18, bestBare = 1e18;
    long long laidOut = 0, bareRows = 0;
    for (int i = 0; i < 3; ++i) {
        restore(db);
        best = std::min(best, program());
        laidOut = count(db, "SELECT count(*) FROM T_帳面表示データ");
        restore(db);
        bestBare = std::min(bestBare, bare(db));
        bareRows = count(db, "SELECT count(*) FROM T_帳面表示データ");
    }
    std::printf(
        "%lld accounts, %lld ledger rows; page layout %lld rows %.1f ms; bare SQLite %lld rows %.1f ms; "
        "ratio "
        "%.2f (target <= 3)\n",
        accounts, rows, laidOut, best, bareRows, bestBare, best / bestBare);
    sqlite3_close_v2(db);
    gLocalConnection->close();
    return 0;
}
