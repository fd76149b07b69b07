// The ledger print's page layout on slipgen's company beside the bare SQLite statements of the same
// result: the ledger run (output kind 6) of every main account over the year is built once, then
//   the print's layout of all its accounts (renumbering, opening rows, carried pairs)   <= 3x bare
//   bare: one UPDATE with row_number() and two INSERT ... SELECT with window sums
// each starting from the same copy of the engine's rows. Then the inquiry's 帳面 for the account of
// about 4,000 lines: from the click on 帳面 until the ledger window has shown and bound its first
// rows, beside the engine alone (the run 帳面 makes, same conditions) and the window's own load (the
// ledger window opened on the engine's rows, as the journal list is measured), measured in the same
// run, on a company of its own where one account has about 4,000 lines; the window should add no
// more than its own load to the engine. Each of the three ends its span by folding the local file's
// log back (a checkpoint of what it wrote), so each pays for its own writes and none for another's:
// left to SQLite, the log is folded by whichever run crosses its size limit, which in this cycle of
// runs is always the inquiry's, on the rows the runs before it wrote.
//   ledger_print_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/ProgramCompany.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/帳面ページ.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/CB仕訳帳.h"
#include "client/journal/C進捗表示.h"
#include "client/journal/frm仕訳帳.h"
#include "client/reports/Report帳面.h"
#include "client/reports/frm帳面問い合わせ.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/repeater/Records.h"
#include "runtime/vb/Convert.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "ledger_print_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The local file's log folded back into the file: the end of a timed span that wrote to it.
sqlite3* gLocalBare = nullptr;
void foldLocalLog() {
    if (sqlite3_wal_checkpoint_v2(gLocalBare, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
        SQLITE_OK)
        fail("checkpoint", QString::fromUtf8(sqlite3_errmsg(gLocalBare)));
}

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
    // As the print lays the pages out: by the height the report prints each row in.
    Report帳面 layout;
    sf帳面ページ割付全科目(6, udt帳面印刷条件.日付From, false, {},
                           [&layout](const 帳面行の文字& texts) { return layout.rowsOf(texts); });
    return msSince(clock);
}

// The display number of the main account whose live lines of live slips are nearest 4,000.
int accountNear4000(sqlite3* db, long long& lines) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT o, n FROM (SELECT a.主科目の順番 AS o, (SELECT count(*) FROM T_仕訳伝票明細 l "
        "WHERE l.削除 = 2 AND (l.借方主科目ID = a.主科目ID OR l.貸方主科目ID = a.主科目ID)) AS n "
        "FROM T_主科目 a) WHERE n > 0 ORDER BY abs(n - 4000) LIMIT 1",
        -1, &q, nullptr);
    if (sqlite3_step(q) != SQLITE_ROW) fail("account", QString::fromUtf8(sqlite3_errmsg(db)));
    const int order = sqlite3_column_int(q, 0);
    lines = sqlite3_column_int64(q, 1);
    sqlite3_finalize(q);
    return order;
}

// Closed windows are destroyed before the next item starts: each item pays for its own
// windows, none for the windows an earlier item left to be deleted.
void dropClosedWindows() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int shownRows(frm仕訳帳* window) {
    return window && window->business() && window->business()->rows() ? window->business()->rows()->count()
                                                                      : 0;
}

// 帳面 on the inquiry, the account typed into its main-account field: until the ledger window has
// shown its first rows. The condition record of the run is handed back for the engine alone.
double inquiryLedger(int order, int& rows, 検索条件DataType& conditions) {
    open帳面問い合わせ();
    frm帳面問い合わせ* inquiry = gfrm帳面問い合わせ();
    QApplication::processEvents();
    inquiry->activateWindow();
    inquiry->field(1)->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QString::number(order));
    // The typing's own work ends before the click, as it does between a person's keys and click:
    // each keystroke selects the main account's row and refills the sub-account list, and the lists
    // lay their rows out on a zero-time timer and then repaint: two passes of events.
    QApplication::processEvents();
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(inquiry->button(frm帳面問い合わせ::k帳面), Qt::LeftButton);
    frm仕訳帳* window = inquiry->ledger();
    if (!window) fail("inquiry", QStringLiteral("no ledger window"));
    QApplication::processEvents();
    foldLocalLog();
    const double ms = msSince(clock);
    rows = shownRows(window);
    if (!window->isVisible() || rows == 0) fail("inquiry", QStringLiteral("the ledger window shows no rows"));
    conditions = udt帳面条件;
    window->unload();
    inquiry->unload();
    dropClosedWindows();
    return ms;
}

// The engine alone on the conditions of the inquiry's run, as 帳面 calls it; with the inquiry's
// progress when asked (its bar, and the window "データ読込中" while the rows are copied).
double engineAlone(const 検索条件DataType& conditions, bool withProgress) {
    udt帳面条件 = conditions;
    QProgressBar bar;
    C進捗表示 progress(&bar);
    QElapsedTimer clock;
    clock.start();
    CB伝票検索 engine;
    if (withProgress) engine.setProgressBar(&progress);
    engine.条件データ(2);
    engine.帳面表示条件 = 3;
    if (const QString r = engine.sfデータ作成(); !r.isEmpty()) fail("engine", r);
    foldLocalLog();
    return msSince(clock);
}

// The ledger window opened on the rows the engine left: its own load until the first rows show.
double windowLoad(int& rows) {
    QElapsedTimer clock;
    clock.start();
    g仕訳帳呼出元 = 2;
    auto* window = new frm仕訳帳;
    window->setDestroyOnUnload(true);
    window->set仕訳帳条件データ(2);
    window->showForm();
    QApplication::processEvents();
    foldLocalLog();
    const double ms = msSince(clock);
    rows = shownRows(window);
    window->unload();
    dropClosedWindows();
    return ms;
}

// Bare SQLite reading the engine's rows in the window's order.
double bareRead(sqlite3* db) {
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM T_帳面表示データ ORDER BY 日付, 行タイプ, ID, 順番", -1, &q,
                       nullptr);
    long long bytes = 0;
    while (sqlite3_step(q) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(q); ++c) bytes += sqlite3_column_bytes(q, c);
    sqlite3_finalize(q);
    return bytes >= 0 ? msSince(clock) : 0;
}

// The inquiry's 帳面 beside the engine alone and the window's own load, best of three each.
// slipgen's lines fall on a few busy accounts: with this many lines its fourth account has about
// 4,000 (ledger_bench 17200 runs the engine on the same company).
constexpr int kLinesFor4000 = 17200;

void inquiryWindow(const QString& folder, sqlite3* local) {
    gLocalBare = local;
    const QString companyPath = QDir(folder).filePath(u"ledger4000.mdb"_qs);
    SlipGenOptions options;
    options.lines = kLinesFor4000;
    generateSlips(companyPath, options);
    jet::closeUnusedFiles();
    gDataBase.M_MDB_Dir_Kaimo = companyPath;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("sfSetCol", r);
    sqlite3* company = nullptr;
    if (sqlite3_open_v2(companyPath.toUtf8().constData(), &company, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        fail("open", companyPath);
    long long lines = 0;
    const int order = accountNear4000(company, lines);
    sqlite3_close_v2(company);
    検索条件DataType conditions;
    int windowRows = 0, loadRows = 0, engineRows = 0;
    double window = 1e18, engine = 1e18, withProgress = 1e18, load = 1e18, bare = 1e18;
    for (int i = 0; i < 3; ++i) {
        window = std::min(window, inquiryLedger(order, windowRows, conditions));
        withProgress = std::min(withProgress, engineAlone(conditions, true));
        engine = std::min(engine, engineAlone(conditions, false));
        engineRows = int(count(local, "SELECT count(*) FROM T_帳面表示データ WHERE 行タイプ = 0"));
        load = std::min(load, windowLoad(loadRows));
        bare = std::min(bare, bareRead(local));
    }
    std::printf(
        "inquiry 帳面, account %d (%lld lines, %d ledger lines, %d rows shown): window %.1f ms; engine alone "
        "%.1f ms; ratio window/engine %.2f; the window adds %.1f ms, its own load %.1f ms (%d rows; bare "
        "read %.1f ms); the engine with the inquiry's progress %.1f ms\n",
        order, lines, engineRows, windowRows, window, engine, window / engine, window - engine, load,
        loadRows, bare, withProgress);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    forms::setMessageBoxService(std::make_shared<bench::NoMessages>());
    installProxyFormBinding();
    registerBelmoroRows();
    SlipGenOptions options;
    if (argc > 1) options.lines = QString::fromLocal8Bit(argv[1]).toInt();
    QTemporaryDir dir;
    qputenv("ORVANTA_HOME", dir.path().toUtf8());  // the windows' text files
    const QString path = QDir(dir.path()).filePath(u"slipgen.mdb"_qs);
    const QString local = QDir(dir.path()).filePath(u"local.mdb"_qs);
    std::printf("ledger_print_bench: writing %d lines...\n", options.lines);
    generateSlips(path, options);
    jet::closeUnusedFiles();
    bench::openLocal(local);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("sfSetCol", r);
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
    inquiryWindow(dir.path(), db);
    sqlite3_close_v2(db);
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return 0;
}
