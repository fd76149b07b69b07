// The ledger (output kind 3) on slipgen's company beside the bare SQLite register of the same
// account on the same file: the account's live lines of the year with their running balance.
//   kind 3 for one account over the year, as the ledger inquiry runs it   <= 3x the bare register
//   the same for 10 accounts one after the other                          (printed for reference)
//   one run over all accounts beside the bare registers of all accounts   (printed for reference)
//   ledger_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench/BareSqlite.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/WorkFile.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "ledger_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

struct Account {
    int id = 0, order = 0, lines = 0;
};

// The accounts with their numbers of live lines, most lines first.
std::vector<Account> accounts(sqlite3* db) {
    std::vector<Account> found;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT a.主科目ID, a.主科目の順番, (SELECT count(*) FROM T_仕訳伝票明細 l WHERE l.削除 = 2 AND "
        "(l.借方主科目ID = a.主科目ID OR l.貸方主科目ID = a.主科目ID)) AS n FROM T_主科目 a ORDER BY n DESC",
        -1, &q, nullptr);
    while (sqlite3_step(q) == SQLITE_ROW)
        found.push_back({sqlite3_column_int(q, 0), sqlite3_column_int(q, 1), sqlite3_column_int(q, 2)});
    sqlite3_finalize(q);
    return found;
}

// The bare register: each side of the account's live lines of live slips in the year as a line of
// its own, with the running balance. A line with the account on both sides is two lines of the
// register, as it is two rows of the ledger.
double bareRegister(sqlite3* db, int id, int& rows) {
    QElapsedTimer clock;
    clock.start();
    const char* sql =
        "SELECT a.明細ID, a.日付, a.摘要, sum(a.金額) OVER (ORDER BY a.日付, a.ID, a.順番) FROM ("
        "SELECT l.明細ID, l.日付, l.ID, l.順番, l.摘要, l.借方税込金額 AS 金額 "
        "FROM T_仕訳伝票明細 l JOIN T_仕訳伝票 s ON s.ID = l.ID "
        "WHERE l.借方主科目ID = ?1 AND l.削除 = 2 AND s.削除 = 2 "
        "AND l.日付 BETWEEN '2019-04-01' AND '2020-03-31' "
        "UNION ALL SELECT l.明細ID, l.日付, l.ID, l.順番, l.摘要, -l.貸方税込金額 "
        "FROM T_仕訳伝票明細 l JOIN T_仕訳伝票 s ON s.ID = l.ID "
        "WHERE l.貸方主科目ID = ?1 AND l.削除 = 2 AND s.削除 = 2 "
        "AND l.日付 BETWEEN '2019-04-01' AND '2020-03-31') a";
    rows = bench::countRows(db, sql, [id](sqlite3_stmt* q) { sqlite3_bind_int(q, 1, id); });
    return msSince(clock);
}

// The bare registers of all accounts in one statement: each side of every live line of the year
// as a line of its account, with the running balance per account.
double bareAllRegisters(sqlite3* db, int& rows) {
    QElapsedTimer clock;
    clock.start();
    const char* sql =
        "SELECT a.主科目ID, a.明細ID, sum(a.金額) OVER (PARTITION BY a.主科目ID ORDER BY a.日付, a.ID, "
        "a.順番) FROM (SELECT l.借方主科目ID AS 主科目ID, l.明細ID, l.日付, l.ID, l.順番, l.借方税込金額 AS "
        "金額 "
        "FROM T_仕訳伝票明細 l WHERE l.借方主科目ID IS NOT NULL AND l.削除 = 2 AND l.日付 BETWEEN "
        "'2019-04-01' AND '2020-03-31' UNION ALL SELECT l.貸方主科目ID, l.明細ID, l.日付, l.ID, l.順番, "
        "-l.貸方税込金額 FROM T_仕訳伝票明細 l WHERE l.貸方主科目ID IS NOT NULL AND l.削除 = 2 AND l.日付 "
        "BETWEEN '2019-04-01' AND '2020-03-31') a JOIN T_仕訳伝票 s ON s.ID = a.ID WHERE s.削除 = 2";
    rows = bench::countRows(db, sql);
    return msSince(clock);
}

// The kind-3 run for the accounts from one order to another.
double ledger(int from, int to, int& rows) {
    udt帳面条件 = {};
    udt帳面条件.出力種別 = 3;
    udt帳面条件.日付From = vb::Variant::date(QDate(2019, 4, 1));
    udt帳面条件.日付To = vb::Variant::date(QDate(2020, 3, 31));
    udt帳面条件.貸借選択 = 1;
    udt帳面条件.税抜税込 = 2;
    udt帳面条件.主科目From = vb::Variant(from);
    udt帳面条件.主科目To = vb::Variant(to);
    QElapsedTimer clock;
    clock.start();
    CB伝票検索 engine;
    engine.条件データ(2);
    engine.帳面表示条件 = 3;
    const QString r = engine.sfデータ作成();
    const double ms = msSince(clock);
    if (!r.isEmpty()) fail("ledger", r);
    jet::Query q =
        gLocalConnection->database().query(u"SELECT Count(*) FROM T_帳面表示データ WHERE 行タイプ = 0"_qs);
    q.next();
    rows = vb::CLng(q.value(0));
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SlipGenOptions options;
    if (argc > 1) options.lines = QString::fromLocal8Bit(argv[1]).toInt();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"slipgen.mdb"_qs);
    const QString local = QDir(dir.path()).filePath(u"local.mdb"_qs);
    std::printf("ledger_bench: writing %d lines...\n", options.lines);
    generateSlips(path, options);
    jet::closeUnusedFiles();
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_qs + local);
    jet::markWorkFile(gLocalConnection->database());
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", path);
    jet::registerJetFunctions(db);
    const std::vector<Account> all = accounts(db);
    // The account with lines nearest 4,000.
    Account chosen = all.front();
    for (const Account& a : all)
        if (a.lines > 0 && std::abs(a.lines - 4000) < std::abs(chosen.lines - 4000)) chosen = a;

    int bareRows = 0, ledgerRows = 0;
    bareRegister(db, chosen.id, bareRows);  // warm the file's pages
    double bare = 1e9, run = 1e9;
    for (int i = 0; i < 3; ++i) {
        bare = std::min(bare, bareRegister(db, chosen.id, bareRows));
        run = std::min(run, ledger(chosen.order, chosen.order, ledgerRows));
    }
    std::printf(
        "account %d: %d lines; bare register %d rows %.1f ms; ledger %d rows %.1f ms; ratio %.2f (target <= "
        "3)\n",
        chosen.order, chosen.lines, bareRows, bare, ledgerRows, run, run / bare);
    double bare10 = 0, run10 = 0;
    for (size_t i = 0; i < 10 && i < all.size(); ++i) {
        int bareRows10 = 0, ledgerRows10 = 0;
        bare10 += bareRegister(db, all[i].id, bareRows10);
        run10 += ledger(all[i].order, all[i].order, ledgerRows10);
        if (bareRows10 != ledgerRows10)
            fail("register", QStringLiteral("account %1: bare %2 rows, ledger %3 rows")
                                 .arg(all[i].order)
                                 .arg(bareRows10)
                                 .arg(ledgerRows10));
    }
    std::printf("10 busiest accounts one after the other: bare %.1f ms; ledger %.1f ms; ratio %.2f\n", bare10,
                run10, run10 / bare10);
    int first = all.front().order, last = first;
    for (const Account& a : all) first = std::min(first, a.order), last = std::max(last, a.order);
    double bareAll = 1e9, runAll = 1e9;
    for (int i = 0; i < 3; ++i) {
        bareAll = std::min(bareAll, bareAllRegisters(db, bareRows));
        runAll = std::min(runAll, ledger(first, last, ledgerRows));
    }
    std::printf("all %zu accounts in one run: bare %d rows %.1f ms; ledger %d rows %.1f ms; ratio %.2f\n",
                all.size(), bareRows, bareAll, ledgerRows, runAll, runAll / bareAll);
    sqlite3_close_v2(db);
    gLocalConnection->close();
    return 0;
}
